#pragma once
// A scene of the software device kept as a list of drawing commands, and where two such lists
// differ. The device draws a scene when it ends, and after a scene it can compare with, only where
// the two differ: a pixel no changed command touches comes out of the scene as it went in.
#include "platform/Direct3DRaster.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::dd {

class Surface;

inline bool IsEmpty(const RasterClip& r) { return r.left >= r.right || r.top >= r.bottom; }
inline RasterClip Intersect(const RasterClip& a, const RasterClip& b)
{
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
        a.bottom < b.bottom ? a.bottom : b.bottom};
}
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
    // which is not known yet: `readsTarget` holds, and `cover` is empty until they are found to
    // be (then OpaqueCover).
    bool opacityPending = false;
    // `readsTarget` was settled from its texture's texels as they were then: a copy made of it
    // settles it again.
    bool opacityFromTexture = false;
};

struct SceneFrame;

// The textures of a kept copy's commands, held while the copy or a scene that refers to it is
// drawn with them.
struct KeptTextures {
    std::vector<Surface*> surfaces; // owned references
    KeptTextures() = default;
    KeptTextures(const KeptTextures&) = delete;
    KeptTextures& operator=(const KeptTextures&) = delete;
    ~KeptTextures();
};

// Commands of a scene that are a copy the device kept (recorded again, or kept from it): two
// scenes' runs of the same copy, its textures unchanged in between, hold the same commands.
struct KeptRun {
    size_t first = 0; // among all the scene's commands
    size_t count = 0;
    uint64_t stamp = 0; // the copy's
    uint64_t version = 0; // counts the changes of the copy's texture stamps
    // Set when the run is not in the frame's own list but is `block`'s commands, which come
    // before the frame's own command `at`: a copy recorded again costs the same however long.
    std::shared_ptr<const SceneFrame> block;
    std::shared_ptr<KeptTextures> textures; // what `block` draws with, until the scene is drawn
    size_t at = 0;
};

struct SceneFrame {
    std::vector<SceneCommand> commands; // its own
    std::vector<TLVertex> vertices; // its own commands' pool
    std::vector<KeptRun> keptRuns; // in the order they were recorded
    size_t referenced = 0; // the commands of the runs with a block
    // What its commands mark as damage and cover, drawn first in a scene, as SceneDamage found
    // for a target of `width` x `height` (0: not yet): a block is looked at once, not every scene.
    struct Summary {
        int width = 0, height = 0;
        std::vector<RasterClip> marked;
        std::vector<RasterClip> covers;
    };
    mutable Summary summary;

    // All its commands, the blocks' among its own.
    size_t Size() const { return commands.size() + referenced; }
    bool Empty() const { return Size() == 0; }
    // `visit(command, pool)` for each command in order, with the vertex pool `command.first`
    // indexes.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        size_t own = 0;
        for (const KeptRun& run : keptRuns) {
            if (!run.block)
                continue;
            for (; own < run.at; ++own)
                visit(commands[own], vertices.data());
            for (const SceneCommand& c : run.block->commands)
                visit(c, run.block->vertices.data());
        }
        for (; own < commands.size(); ++own)
            visit(commands[own], vertices.data());
    }
    void Clear()
    {
        commands.clear();
        vertices.clear();
        keptRuns.clear();
        referenced = 0;
        summary = {};
    }
};

// Commands the device keeps to record again in later scenes (see Device3D::KeepCommands).
struct KeptCommands {
    SceneFrame frame; // as recorded; its commands' textures are held by `textures`
    // What scenes refer to: `frame` with the textures' stamps and opacity as of `version`; none
    // until the copy is first recorded again, or after its textures changed.
    std::shared_ptr<const SceneFrame> shown;
    std::shared_ptr<KeptTextures> textures; // the distinct textures of the commands
    std::vector<uint32_t> textureOf; // each command's among `textures` (unused without one)
    // Each texture's stamps as `frame` has them.
    struct Stamps {
        uint64_t stamp = 0;
        uint64_t paletteStamp = 0;
    };
    std::vector<Stamps> stamps;
    Device3DConfig faults; // those of every command that draws
    uint64_t stamp = 0; // names the copy; 0: none kept
    uint64_t version = 0; // counts the changes of its commands' texture stamps
    int idle = 0; // the scenes ended since it was last used
};

// Whether two commands (each with the vertex pool it indexes) write the same pixels given the
// same target.
bool SameCommand(const SceneCommand& ca, const TLVertex* va, const SceneCommand& cb, const TLVertex* vb);
bool SameState(const DeviceState& a, const DeviceState& b);
bool SameFaults(const Device3DConfig& a, const Device3DConfig& b);

// floor(x) and ceil(x) of a finite coordinate as whole pixels, kept within ten million pixels of
// the origin: converted as ints, without a rounding call each (every sprite's reach takes four).
inline int PixelFloor(float x)
{
    const float kept = x < -1.0e7f ? -1.0e7f : x > 1.0e7f ? 1.0e7f : x;
    const int whole = static_cast<int>(kept); // towards zero, exactly: |kept| < 2^24
    return whole - (kept < static_cast<float>(whole) ? 1 : 0);
}
inline int PixelCeil(float x)
{
    const float kept = x < -1.0e7f ? -1.0e7f : x > 1.0e7f ? 1.0e7f : x;
    const int whole = static_cast<int>(kept);
    return whole + (kept > static_cast<float>(whole) ? 1 : 0);
}

// Every pixel the primitive may write within `clip` (a pixel's margin around its vertices).
RasterClip PrimitiveBounds(const TLVertex* v, uint32_t count, const RasterClip& clip, const Device3DConfig& faults);
// Every pixel each of `triangles` triangles of a list may write wherever it lies: two neighbours'
// PrimitiveBounds within a clip are the clip's part of the union of their reaches.
void TriangleReaches(const TLVertex* v, uint32_t triangles, const Device3DConfig& faults, RasterClip* reach);
inline RasterClip Union(const RasterClip& a, const RasterClip& b)
{
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
        a.bottom > b.bottom ? a.bottom : b.bottom};
}
// Draws a primitive of `count` vertices within `setup.clip` as the device draws a command it
// recorded, `bounds` holding every pixel it may write: lists of sprites and rectangles by their
// own kernels, the rest a triangle or line at a time. A list reaching past the clip passes by its
// pairs of triangles outside it, found by their reaches when `triangleReach` is given (see
// TriangleReaches).
void RasterPrimitive(const RasterSetup& setup, PrimitiveType type, const TLVertex* v, uint32_t count,
    const RasterClip& bounds, const RasterClip* triangleReach = nullptr);
// The pixels a four-vertex strip or fan covers wholly when it is an axis-aligned rectangle;
// empty otherwise.
RasterClip QuadRectangle(const TLVertex* v, bool fan, const RasterClip& clip);
// The cover of a primitive that does not read the target (its vertices in `pool`): the rectangle
// of a four-vertex strip or fan drawn without culling or a broken clip edge, else empty.
RasterClip OpaqueCover(const SceneCommand& c, const TLVertex* pool);

// Where `current` must be drawn, `previous` having been drawn on the target before and the
// rectangles `written` having been written since from outside the device: where a command was
// added, removed or changed, where a command blends onto pixels no earlier command of its scene
// set wholly, and `written`. Rectangles of whole tiles (clipped to the target), apart from each
// other.
//
// `cut`, when given, tells about the scene's first `cut->at` commands (see SceneCut).
struct SceneCut;
std::vector<RasterClip> SceneDamage(const SceneFrame& previous, const SceneFrame& current,
    const std::vector<RasterClip>& written, int width, int height, SceneCut* cut = nullptr);

// A scene's first commands, which make the same pixels whatever the target held before them: by
// their end every tile is set wholly, and none of them blends onto a tile not set yet.
struct SceneCut {
    size_t at = 0; // how many (asked), of the previous scene
    // How many of this scene's first commands stand for the previous scene's first `at`: where
    // commands were added or taken away among those, another count.
    size_t atNow = 0;
    // This scene's first `atNow` are such, and outside `changedBelow` they give the pixels the
    // previous scene's first `at` gave.
    bool holds = false;
    // The first `at` are the previous scene's first `at`.
    bool unchanged = false;
    // How many first commands are the previous scene's first ones and are such (0: none).
    size_t settled = 0;
    // Where `holds` and not `unchanged`: the bounds of each command among the first ones of one
    // scene the other has not (changed, added or taken away).
    std::vector<RasterClip> changedBelow;
    // Asked with no first commands (`at` 0): a scene that blends onto more than half of a target
    // it did not set itself is drawn whole, and its damage is then the whole target, found
    // without comparing it with the previous scene.
    bool wholePastHalf = false;
};

// The pixels a scene's settled commands leave on the target, kept tile by tile where they were
// drawn: where a later scene with the same settled commands differs, they are copied back instead
// of drawn again, and only the commands after them are drawn over them.
class SceneBackdrop {
public:
    static constexpr int kTile = 16;

    // Keeps the pixels of the first `commands` of a scene on a target of this shape; anything
    // else kept before is let go.
    void Use(size_t commands, int width, int height, int pitch, int bytesPerPixel);
    void Drop() { mCommands = 0; }
    // How many commands the kept pixels are of; 0: none kept.
    size_t Commands() const { return mCommands; }
    // Whether every pixel of `r` is kept.
    bool Holds(const RasterClip& r) const;
    // Lets the kept pixels of every tile `r` reaches go.
    void Forget(const RasterClip& r);
    // The pixels kept are those of a scene's first `commands` now: commands were added or taken
    // away among them.
    void Follow(size_t commands)
    {
        if (mCommands > 0)
            mCommands = commands;
    }
    // Copies the kept pixels of `r` onto the target's rows.
    void Restore(const RasterClip& r, uint8_t* target) const;
    // Keeps the target's pixels of `r`, a rectangle of whole tiles (as far as the target reaches).
    void Keep(const RasterClip& r, const uint8_t* target);

private:
    size_t mCommands = 0;
    int mWidth = 0, mHeight = 0, mPitch = 0, mBytes = 0, mColumns = 0;
    std::vector<uint8_t> mPixels; // rows of the target's pitch
    std::vector<uint8_t> mKept; // a flag for each tile
};

} // namespace platform::dd
