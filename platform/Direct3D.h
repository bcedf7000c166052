#pragma once
// A Direct3D 7-shaped device that draws in software into the layer's surfaces, beside the
// DirectDraw-shaped display. Its arithmetic is exactly defined, so a 3-D frame is a testable
// picture:
// - pixel centres lie on integers; vertex positions are snapped to 1/16 pixel; a pixel belongs to
//   a triangle when its centre is inside, or on a top or left edge;
// - u, v and the diffuse colour are interpolated affinely (rhw is always 1) from plane equations
//   evaluated at pixel centres, in float;
// - point sampling takes texel floor(u * W) (clamped); linear sampling weighs the four texels
//   around (u * W - 0.5, v * H - 0.5) with 8-bit fractions and rounds once;
// - modulation is (t * d + 127) / 255 per channel; blending is
//   min(255, (s * fs + d * fd + 127) / 255) per channel;
// - a line steps along its major axis between its rounded end points and leaves the last pixel out.
// Every operation is counted, logged and can be made to fail (platform/DirectDrawEnvironment.h).
//
// A scene is drawn when it ends (or as soon as something reads or changes a surface it draws
// with): after a scene drawn on the same target, only where the two scenes differ.
#include "platform/Direct3DTypes.h"
#include "platform/DirectDraw.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::dd {

// The device kinds CreateDevice knows; this layer has one, the software device, answering to the
// hardware device's name.
enum class DeviceKind { HAL };

class Device3D;
struct KeptCommands;
struct SceneCommand;
struct SceneFrame;
struct RasterClip;
class SceneBackdrop;
struct SceneCut;

class Direct3D final : public RefCounted {
public:
    // The device on `target`, which must have been made with 3-D device capabilities.
    Result CreateDevice(DeviceKind kind, Surface* target, Device3D** out);

private:
    friend class DirectDraw;
    Direct3D() = default;
    ~Direct3D() override = default;
};

// The state that drawing reads; kept by the device.
struct DeviceState {
    bool alphaBlend = false;
    uint32_t srcBlend = D3DBLEND_ONE;
    uint32_t destBlend = D3DBLEND_ZERO;
    uint32_t cullMode = D3DCULL_CCW;
    bool lighting = true;
    bool dither = false;
    bool specular = false;
    bool zWrite = true;
    bool zTest = true;
    uint32_t colorOp = D3DTOP_MODULATE;
    uint32_t alphaOp = D3DTOP_SELECTARG1;
    uint32_t addressU = D3DTADDRESS_WRAP;
    uint32_t addressV = D3DTADDRESS_WRAP;
    uint32_t magFilter = D3DTFG_POINT;
    uint32_t minFilter = D3DTFG_POINT;
    uint32_t mipFilter = D3DTFP_NONE;
    Viewport7 viewport;
};

class Device3D final : public RefCounted {
public:
    Result GetCaps(DeviceDesc7* desc);
    // Calls `callback` once for each texture format the device offers, until it answers
    // D3DENUMRET_CANCEL.
    using EnumFormatsCallback = Result (*)(PixelFormat* format, void* context);
    Result EnumTextureFormats(EnumFormatsCallback callback, void* context);
    Result SetRenderTarget(Surface* target, uint32_t flags);
    Result GetRenderTarget(Surface** target);
    Result BeginScene();
    Result EndScene();
    Result Clear(uint32_t count, const D3DRect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil);
    Result SetViewport(const Viewport7* viewport);
    Result SetRenderState(RenderState state, uint32_t value);
    Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value);
    // The stage-0 texture (a surface made with texture capabilities), or none.
    Result SetTexture(uint32_t stage, Surface* texture);
    Result DrawPrimitive(
        PrimitiveType type, uint32_t vertexFormat, const void* vertices, uint32_t count, uint32_t flags);

    // Layer helpers (no Direct3D counterpart).
    const DeviceState& State() const { return mState; }
    // Makes the texture's sampling form now, and finds whether all its texels are opaque, as the
    // first scene drawing it would.
    void PrepareTexture(Surface* texture);
    bool InScene() const { return mInScene; }
    // How many times a command was rasterised, once for each rectangle it was drawn within: a
    // scene like the one before adds none.
    uint64_t RasterisedCommands() const { return mRasterised; }

    // A caller that draws the same thing scene after scene (the still bottom of a game field) may
    // have the commands it recorded kept and record them again in a later scene, instead of
    // making every call anew. The copy is let go when a few scenes pass without its use.
    struct SceneMark {
        uint64_t scene = 0; // which scene under way
        size_t commands = 0; // how many commands it held
    };
    // Where the scene under way stands; false when none is under way or it is drawn as it goes
    // (its commands are not kept).
    bool MarkScene(SceneMark& mark);
    // Keeps a copy of the commands recorded since `mark` in the same scene, in place of the copy
    // kept before; the stamp that names it, or 0 (and nothing kept) when it cannot.
    uint64_t KeepCommands(const SceneMark& mark);
    // Records the copy named `stamp` again at the end of the scene under way, as the calls that
    // made it would; false (nothing recorded) when that copy is no longer kept or cannot be drawn
    // as it was (the device's faults changed, or a texture or the target is locked).
    bool RepeatKept(uint64_t stamp);

private:
    friend class Direct3D;
    friend void FinishPendingDrawing(const Surface& surface);
    friend void FinishDrawingWithPalette(const Palette& palette);
    explicit Device3D(Surface* target);
    ~Device3D() override;
    // The texels as 0xAARRGGBB and their runs, remade only after the texture or its palette
    // changed (the caller holds the texture's lock). True when the stored rows are sampled where
    // they are: 0xAARRGGBB rows without gaps, of which only the runs are made.
    static bool RefreshTexels(Surface& texture);
    // Whether every texel of the texture is opaque (the caller holds the texture's lock).
    static bool OpaqueTexels(Surface& texture, uint64_t paletteStamp);

    // Settles whether the recorded commands that blend a texture read the target.
    void SettleOpacity();
    // Keeps a command of the scene, or draws it at once where the scene is drawn as it goes.
    void Record(SceneCommand& command);
    // Draws the part of the command within `within` onto the target. A list may come with the
    // reach of each of its triangles (see TriangleReaches), by which its sprites outside `within`
    // are passed by without their bounds worked out again. `aboveKept`: it lies above the kept
    // pixels of a still bottom (what DrawnPrimitivesLog is told of).
    void Rasterise(const SceneCommand& command, const TLVertex* vertices, const RasterClip& within,
        const RasterClip* triangleReach = nullptr, bool aboveKept = false);
    // Logs what the device drew on its target, for the readers that copy the target on.
    void NoteDrawn(const RasterClip& drawn);
    void NoteDrawn(const std::vector<RasterClip>& drawn);
    // Draws the scene recorded so far, and the rest of it as it comes: something reads or
    // changes a surface it draws with before it ends.
    void FinishPending();
    // The same when the pending scene draws with or onto a surface of `palette`.
    void FinishPendingWith(const Palette& palette);
    // Draws the ended scene where it differs from the one before, or whole.
    void DrawScene();
    // Lets the kept pixels of a scene's settled commands go where `cut` (what SceneDamage found)
    // says they no longer are, or keeps them for another count of commands.
    void ChooseBackdrop(const SceneCut& cut, bool whole);
    // Draws the scene within the rectangles `damage`, copying back the kept pixels of the
    // commands below where they are good when `restore`.
    void DrawDamage(const std::vector<RasterClip>& damage, bool restore);
    // Gives back the textures of the recorded commands.
    void ReleaseRecorded();
    // The device's faults as the display's configuration has them now (the caller holds the
    // scene's lock).
    const Device3DConfig& Faults();
    // Lets the kept copy go (the caller holds the scene's lock).
    void DropKept();
    // Counts the scenes the kept copy went unused, and lets it go after a few.
    void AgeKept();

    Surface* mTarget; // owned reference
    Surface* mTexture = nullptr; // owned reference
    bool mInScene = false;
    DeviceState mState;
    std::mutex mSceneMutex; // over the scenes and the flags below
    std::unique_ptr<SceneFrame> mScene; // the commands of the scene under way
    std::unique_ptr<SceneFrame> mLast; // the last scene drawn, as the target holds it
    bool mLastValid = false; // false: the next scene is drawn whole
    // The pixels of the last scenes' settled commands, where they were drawn.
    std::unique_ptr<SceneBackdrop> mBackdrop; // none before the first
    // The scenes in a row whose settled commands were fewer than those kept; those lately whose
    // settled commands were more, the fewest of the more, and those among them that changed at
    // or below the kept ones.
    int mBackdropShorter = 0, mBackdropLonger = 0, mBackdropAtKept = 0;
    size_t mBackdropLongerLeast = SIZE_MAX;

    bool mImmediate = false; // the scene under way is drawn as it comes
    uint64_t mRasterised = 0;
    // Counts the scenes begun anew (a scene drawn, or drawn as it goes): what a mark names.
    uint64_t mSceneSerial = 1;
    // The commands kept to be recorded again; none before the first keep.
    std::unique_ptr<KeptCommands> mKept;
    // Each kept texture as it is now.
    struct KeptTexture {
        uint64_t stamp = 0;
        uint64_t paletteStamp = 0;
        bool opaque = false;
    };
    std::vector<KeptTexture> mKeptStamps;
    // The configuration's device part as of its generation `mConfigGeneration` (0: never read).
    Device3DConfig mConfig;
    uint64_t mConfigGeneration = 0;
};

// The Direct3D 8 object, used only to identify the display adapter.
class Direct3D8 final : public RefCounted {
public:
    uint32_t GetAdapterCount() const { return 1; }
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier8* out);

private:
    friend Direct3D8* Direct3DCreate8(uint32_t);
    Direct3D8() = default;
    ~Direct3D8() override = default;
};

// The Direct3D 8 library's creator; null when the SDK version is not 220 or the call is made to fail.
Direct3D8* Direct3DCreate8(uint32_t sdkVersion);
using Direct3DCreate8Fn = Direct3D8* (*)(uint32_t);
// Null when the configuration says the Direct3D 8 library is missing.
Direct3DCreate8Fn LookUpDirect3DCreate8();

// The folder that holds the display driver files.
std::string SystemFolder();
// The year the driver file `path` was last written; false when it cannot be opened. The headless
// configuration answers the adapter's configured year for any path.
bool DriverFileYear(const std::string& path, int& year);

} // namespace platform::dd
