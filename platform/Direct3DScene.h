#pragma once
// A scene of the software device kept as a list of drawing commands, and where two such lists
// differ. The device draws a scene when it ends, and after a scene it can compare with, only where
// the two differ: a pixel no changed command touches comes out of the scene as it went in.
#include "platform/Direct3DRaster.h"

#include <cstdint>
#include <vector>

namespace platform::dd {

class Surface;

inline bool IsEmpty(const RasterClip& r) { return r.left >= r.right || r.top >= r.bottom; }
RasterClip Intersect(const RasterClip& a, const RasterClip& b);
inline bool Contains(const RasterClip& outer, const RasterClip& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

struct SceneCommand {
    bool fill = false; // a Clear of `clip` with `color`; else a primitive
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t first = 0; // its vertices in the scene's pool
    uint32_t count = 0;
    uint32_t color = 0;
    DeviceState state;
    RasterClip clip; // the viewport's part of the target, or the cleared rectangle
    Surface* texture = nullptr; // owned reference until the scene is drawn
    // What the texels were made of: the texture's pixels and palette stamps.
    uint64_t textureStamp = 0;
    uint64_t paletteStamp = 0;
    Device3DConfig faults; // the device's faults when it was recorded
    RasterClip bounds; // every pixel it may write
    // Its pixels depend on the ones below it (a blend that keeps some of the destination).
    bool readsTarget = false;
    // A rectangle whose every pixel it writes whatever lay below; empty when it has none.
    RasterClip cover;
    // Blending its texture over the target, it reads the target unless every texel is opaque,
    // which is not known yet: `readsTarget` holds and `cover` applies only once they are.
    bool opacityPending = false;
};

// Commands of a scene that are a copy the device kept (recorded again, or kept from it): two
// scenes' runs of the same copy, its textures unchanged in between, hold the same commands.
struct KeptRun {
    size_t first = 0;
    size_t count = 0;
    uint64_t stamp = 0; // the copy's
    uint64_t version = 0; // counts the changes of the copy's texture stamps
};

struct SceneFrame {
    std::vector<SceneCommand> commands;
    std::vector<TLVertex> vertices;
    std::vector<KeptRun> keptRuns;

    void Clear()
    {
        commands.clear();
        vertices.clear();
        keptRuns.clear();
    }
};

// Commands the device keeps to record again in later scenes (see Device3D::KeepCommands).
struct KeptCommands {
    SceneFrame frame; // its commands' textures are held by `textures`
    std::vector<Surface*> textures; // the distinct textures of the commands, owned references
    std::vector<uint32_t> textureOf; // each command's among `textures` (unused without one)
    Device3DConfig faults; // those of every command that draws
    uint64_t stamp = 0; // names the copy; 0: none kept
    uint64_t version = 0; // counts the changes of its commands' texture stamps
    int idle = 0; // the scenes ended since it was last used
};

// Whether two commands (each of its own frame) write the same pixels given the same target.
bool SameCommand(const SceneFrame& a, const SceneCommand& ca, const SceneFrame& b, const SceneCommand& cb);
bool SameState(const DeviceState& a, const DeviceState& b);
bool SameFaults(const Device3DConfig& a, const Device3DConfig& b);

// Every pixel the primitive may write within `clip` (a pixel's margin around its vertices).
RasterClip PrimitiveBounds(const TLVertex* v, uint32_t count, const RasterClip& clip, const Device3DConfig& faults);
// The pixels a four-vertex strip or fan covers wholly when it is an axis-aligned rectangle;
// empty otherwise.
RasterClip QuadRectangle(const TLVertex* v, bool fan, const RasterClip& clip);

// Where `current` must be drawn, `previous` having been drawn on the target before and the
// rectangles `written` having been written since from outside the device: where a command was
// added, removed or changed, where a command blends onto pixels no earlier command of its scene
// set wholly, and `written`. Rectangles of whole tiles (clipped to the target), apart from each
// other.
std::vector<RasterClip> SceneDamage(const SceneFrame& previous, const SceneFrame& current,
    const std::vector<RasterClip>& written, int width, int height);

} // namespace platform::dd
