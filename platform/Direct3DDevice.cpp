/*
 * Turns the device's calls into a recorded scene. Clear and DrawPrimitive each build SceneCommands
 * holding their own copy of what they need (state, clip, texture stamps, a range of the scene's
 * vertices) and hand them to Record; EndScene then has the scene drawn. The Set calls only change
 * mState or the bound texture, so they touch later draws and not the ones already recorded.
 * Recording and drawing share the scene under mSceneMutex, and a texture's own mutex is taken
 * inside it. Texture pixels are brought to 0xAARRGGBB words on demand, with stamps telling when
 * the made words are out of date.
 */
#include "platform/Direct3D.h"
#include "platform/Direct3DRaster.h"
#include "platform/Direct3DScene.h"
#include "platform/Direct3DShade.h"
#include "platform/Direct3DSurfaceNotes.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/DirectDrawInternal.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <vector>

namespace platform::dd {

// Takes one format bit at a time, not a mask of several: a value that matches no case falls
// through to the empty format at the end.
PixelFormat TextureFormat(TextureFormatBits format)
{
    switch (format) {
    case kTextureFormatA8R8G8B8:
        return {DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    case kTextureFormatA4R4G4B4:
        return {DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
    case kTextureFormatR5G6B5:
        return {DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
    case kTextureFormatP8:
        return MakePixelFormat(Layout::P8);
    case kTextureFormatOther:
        // Five bits a channel and a single alpha bit at the top, so a texel of this format is
        // either wholly clear or wholly opaque.
        return {DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    }
    return {};
}

// The year set here is above zero, so wherever this adapter is the configured one DriverFileYear
// answers 2010 without looking at a file.
DeviceIdentifier SoftwareAdapter()
{
    DeviceIdentifier id;
    id.szDriver = "brakken-soft3d.drv";
    id.szDescription = "Brakken software 3-D device";
    id.guidDeviceIdentifier
        = Guid{{0x42, 0x72, 0x61, 0x6B, 0x6B, 0x65, 0x6E, 0x20, 0x53, 0x6F, 0x66, 0x74, 0x20, 0x33, 0x44, 0x01}};
    id.driverYear = 2010;
    return id;
}

namespace {

std::string DescribeTexture(const Surface* texture) { return texture ? "texture" : "none"; }

const char* PrimitiveName(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList:
        return "points";
    case PrimitiveType::LineList:
        return "lines";
    case PrimitiveType::LineStrip:
        return "linestrip";
    case PrimitiveType::TriangleList:
        return "trilist";
    case PrimitiveType::TriangleStrip:
        return "tristrip";
    case PrimitiveType::TriangleFan:
        return "trifan";
    }
    return "?";
}

// A texture's pixels as 0xAARRGGBB words: 32-bit rows as they are (or made opaque), 16-bit
// ones through a table of every value, palette indices through their entries.
void ConvertTexels(const uint8_t* pixels, int pitch, int width, int height, const PixelFormat& format,
    const Palette* palette, uint32_t* out)
{
    // Filled only for palette textures; for 16-bit ones `table` points at SixteenBitArgb's words
    // instead, and for the other formats it stays null, which is what sends their rows to the
    // codec below.
    uint32_t entries[256];
    const uint32_t* table = nullptr;
    if (format.dwFlags & DDPF_PALETTEINDEXED8) {
        // All 256 entries are made, as a pixel byte can hold any index. Without a palette every
        // index reads as opaque black.
        for (int i = 0; i < 256; ++i)
            entries[i] = palette ? palette->Argb(static_cast<uint8_t>(i)) : 0xFF000000u;
        table = entries;
    } else if (format.dwRGBBitCount == 16) {
        table = SixteenBitArgb(format);
    }
    // Only rows that already have this exact layout may be copied whole; other 32-bit layouts go
    // through the codec.
    const bool argb32 = IsArgb8888(format);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        uint32_t* to = out + static_cast<size_t>(y) * width;
        if (argb32) {
            // Copies the width, not the pitch: the output rows are packed, so any gap at the end
            // of a source row is dropped.
            std::memcpy(to, row, static_cast<size_t>(width) * 4);
        } else if (format.dwFlags & DDPF_PALETTEINDEXED8) {
            for (int x = 0; x < width; ++x)
                to[x] = table[row[x]];
        } else if (table) {
            for (int x = 0; x < width; ++x) {
                uint16_t v;
                // Copied out bytewise because a row is a plain byte pointer, with no promise of
                // 16-bit alignment.
                std::memcpy(&v, row + x * 2, 2);
                to[x] = table[v];
            }
        } else {
            const int bytes = BytesPerPixel(format);
            const PixelCodec codec(format);
            for (int x = 0; x < width; ++x) {
                uint32_t raw = 0;
                // `raw` starts at zero and takes at most four bytes, so a three-byte pixel leaves
                // its remaining byte zero and the read never passes the pixel's end.
                std::memcpy(&raw, row + x * bytes, static_cast<size_t>(std::min(bytes, 4)));
                to[x] = codec.ToArgb(raw);
            }
        }
    }
}

} // namespace

// The result is nulled before the other checks, so a caller that ignores a failure holds null and
// not a stale pointer.
Result DirectDraw::QueryInterface(InterfaceId id, Direct3D** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (Result r = EnterCall("QueryInterface", "direct3d"); Failed(r))
        return r;
    // Both must hold: the interface asked for is Direct3D7, and the object asked is itself a
    // DirectDraw7 one.
    if (id != InterfaceId::Direct3D7 || mInterface != InterfaceId::DirectDraw7)
        return DDERR_NOINTERFACE;
    *out = new Direct3D();
    return DD_OK;
}

// The device kind is ignored. The target must have been made with the 3-D device capability, and
// the new device keeps its own reference to it.
Result Direct3D::CreateDevice(DeviceKind, Surface* target, Device3D** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (Result r = EnterCall("CreateDevice"); Failed(r))
        return r;
    if (!target)
        return DDERR_INVALIDPARAMS;
    if (!(target->Caps() & DDSCAPS_3DDEVICE))
        return DDERR_INVALIDCAPS;
    *out = new Device3D(target);
    return DD_OK;
}

// The reference taken here is given back by the destructor, or by SetRenderTarget when the target
// is exchanged. The viewport starts as the whole target, so drawing works before any SetViewport.
Device3D::Device3D(Surface* target)
    : mTarget(target), mScene(std::make_unique<SceneFrame>()), mLast(std::make_unique<SceneFrame>())
{
    mTarget->AddRef();
    WatchWrites(*mTarget);
    RegisterDevice(this);
    mState.viewport.dwWidth = static_cast<uint32_t>(target->Width());
    mState.viewport.dwHeight = static_cast<uint32_t>(target->Height());
}

// The device is unregistered before anything is torn down, and the recorded and kept commands go
// before the texture and target references, since those commands name surfaces.
Device3D::~Device3D()
{
    UnregisterDevice(this);
    {
        std::lock_guard<std::mutex> scene(mSceneMutex);
        ReleaseRecorded();
        DropKept();
    }
    if (mTexture)
        mTexture->Release();
    mTarget->Release();
}

Result Device3D::GetCaps(DeviceDesc7* desc)
{
    if (Result r = EnterCall("GetCaps"); Failed(r))
        return r;
    if (!desc)
        return DDERR_INVALIDPARAMS;
    const Device3DConfig config = GetDevice3DConfig();
    *desc = DeviceDesc7();
    desc->dwMinTextureWidth = config.minTextureWidth;
    desc->dwMinTextureHeight = config.minTextureHeight;
    desc->dwMaxTextureWidth = config.maxTextureWidth;
    desc->dwMaxTextureHeight = config.maxTextureHeight;
    desc->dwMaxTextureAspectRatio = config.maxTextureAspect;
    desc->dpcTriCaps.dwTextureCaps = config.paletteAlpha ? D3DPTEXTURECAPS_ALPHAPALETTE : 0;
    // Copied after the texture capabilities are set, so lines report the same palette-alpha answer
    // as triangles; moved up, it would copy a zero.
    desc->dpcLineCaps = desc->dpcTriCaps;
    return DD_OK;
}

// Offers the configured formats in the fixed order of the list below. A callback that cancels ends
// the listing early, and the call still succeeds.
Result Device3D::EnumTextureFormats(EnumFormatsCallback callback, void* context)
{
    if (Result r = EnterCall("EnumTextureFormats"); Failed(r))
        return r;
    if (!callback)
        return DDERR_INVALIDPARAMS;
    const uint32_t offered = GetDevice3DConfig().textureFormats;
    for (TextureFormatBits bit :
        {kTextureFormatA8R8G8B8, kTextureFormatA4R4G4B4, kTextureFormatR5G6B5, kTextureFormatP8, kTextureFormatOther}) {
        if (!(offered & bit))
            continue;
        // A fresh copy for each call, so a callback that writes to it cannot alter the formats
        // offered after it.
        PixelFormat format = TextureFormat(bit);
        if (callback(&format, context) == D3DENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

// The viewport is left as it was; ViewportClip cuts it to the new target's size at each draw or
// clear.
Result Device3D::SetRenderTarget(Surface* target, uint32_t)
{
    if (Result r = EnterCall("SetRenderTarget"); Failed(r))
        return r;
    if (!target)
        return DDERR_INVALIDPARAMS;
    if (!(target->Caps() & DDSCAPS_3DDEVICE))
        return DDERR_INVALIDCAPS;
    if (target == mTarget)
        return DD_OK;
    // What was recorded for the old target is drawn there; the new one holds no scene of ours.
    FinishPending();
    std::lock_guard<std::mutex> scene(mSceneMutex);
    mLastValid = false;
    // The kept commands are cut to the old target.
    DropKept();
    WatchWrites(*target);
    // The new target is referenced before the old one is released, and mTarget changes hands under
    // the scene mutex.
    target->AddRef();
    mTarget->Release();
    mTarget = target;
    return DD_OK;
}

// The caller receives a reference of its own and must release it.
Result Device3D::GetRenderTarget(Surface** target)
{
    if (!target)
        return DDERR_INVALIDPARAMS;
    mTarget->AddRef();
    *target = mTarget;
    return DD_OK;
}

Result Device3D::BeginScene()
{
    if (Result r = EnterCall("BeginScene"); Failed(r))
        return r;
    if (mInScene)
        return D3DERR_SCENE_IN_SCENE;
    std::lock_guard<std::mutex> scene(mSceneMutex);
    mInScene = true;
    return DD_OK;
}

// The scene mutex stays held through DrawScene, so nothing can be recorded into the scene while it
// is drawn.
Result Device3D::EndScene()
{
    if (Result r = EnterCall("EndScene"); Failed(r))
        return r;
    if (!mInScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    std::lock_guard<std::mutex> scene(mSceneMutex);
    mInScene = false;
    DrawScene();
    return DD_OK;
}

namespace {

// The part of the target inside the viewport.
RasterClip ViewportClip(const Viewport7& viewport, int width, int height)
{
    // A viewport wholly off the target gives an empty clip: dwX 700 and dwWidth 100 on a width of
    // 640 make left and right both 640.
    RasterClip clip;
    clip.left = std::min(static_cast<int>(viewport.dwX), width);
    clip.top = std::min(static_cast<int>(viewport.dwY), height);
    // Added in 64 bits, because a 32-bit sum could wrap: dwX 10 with dwWidth 0xFFFFFFFF would come
    // to 9, where this gives the target's width.
    clip.right = static_cast<int>(std::min<uint64_t>(uint64_t(viewport.dwX) + viewport.dwWidth, uint64_t(width)));
    clip.bottom = static_cast<int>(std::min<uint64_t>(uint64_t(viewport.dwY) + viewport.dwHeight, uint64_t(height)));
    return clip;
}

} // namespace

// Only the colour target is cleared; depth and stencil values are ignored, and a call without the
// target flag succeeds and does nothing.
Result Device3D::Clear(uint32_t count, const D3DRect* rects, uint32_t flags, uint32_t color, float, uint32_t)
{
    if (Result r = EnterCall("Clear"); Failed(r))
        return r;
    if (count > 0 && !rects)
        return DDERR_INVALIDPARAMS;
    if (!(flags & D3DCLEAR_TARGET))
        return DD_OK;
    if (mTarget->IsLocked())
        return DDERR_SURFACEBUSY;
    std::lock_guard<std::mutex> scene(mSceneMutex);
    if (!mInScene) {
        // Outside a scene the clear is done at once, and the next scene has nothing to go by.
        mImmediate = true;
        mLastValid = false;
    }
    const RasterClip whole = ViewportClip(mState.viewport, mTarget->mWidth, mTarget->mHeight);
    // A count of zero still makes one pass, which fills the whole viewport; otherwise there is one
    // command for each rectangle, cut to the viewport.
    for (uint32_t i = 0; i < std::max(count, 1u); ++i) {
        SceneCommand fill;
        fill.fill = true;
        fill.color = color;
        fill.clip = count == 0 ? whole : Intersect({rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}, whole);
        fill.bounds = fill.clip;
        // A fill replaces every pixel of its clip, so the area it hides is the same as the area it
        // touches.
        fill.cover = fill.clip;
        Record(fill);
    }
    // Put back before the lock is released, so that draws of the next scene are recorded again and
    // not done at once.
    if (!mInScene)
        mImmediate = false;
    return DD_OK;
}

Result Device3D::SetViewport(const Viewport7* viewport)
{
    if (Result r = EnterCall("SetViewport"); Failed(r))
        return r;
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    // Stored unchecked; it is cut to the target when a command is made. Commands already recorded
    // keep the clip they were given.
    mState.viewport = *viewport;
    return DD_OK;
}

// The log text is built only when the call log is on, which spares the string work on a call made
// very often.
Result Device3D::SetRenderState(RenderState state, uint32_t value)
{
    if (Result r = EnterCall("SetRenderState",
            CallLogEnabled() ? std::to_string(static_cast<uint32_t>(state)) + " " + std::to_string(value) : "");
        Failed(r))
        return r;
    switch (state) {
    case RenderState::AlphaBlendEnable:
        mState.alphaBlend = value != 0;
        break;
    case RenderState::SrcBlend:
        mState.srcBlend = value;
        break;
    case RenderState::DestBlend:
        mState.destBlend = value;
        break;
    case RenderState::CullMode:
        mState.cullMode = value;
        break;
    case RenderState::Lighting:
        mState.lighting = value != 0;
        break;
    case RenderState::DitherEnable:
        mState.dither = value != 0;
        break;
    case RenderState::SpecularEnable:
        mState.specular = value != 0;
        break;
    case RenderState::ZWriteEnable:
        mState.zWrite = value != 0;
        break;
    case RenderState::ZEnable:
        mState.zTest = value != 0;
        break;
    // Accepted so that callers succeed, but the value is not kept.
    case RenderState::ZFunc:
        break;
    default:
        return DDERR_INVALIDPARAMS;
    }
    return DD_OK;
}

Result Device3D::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value)
{
    if (Result r = EnterCall("SetTextureStageState",
            !CallLogEnabled() ? std::string()
                              : std::to_string(stage) + " " + std::to_string(static_cast<uint32_t>(state)) + " "
                    + std::to_string(value));
        Failed(r))
        return r;
    // There is a single texture stage; any other number is refused before the state is looked at.
    if (stage != 0)
        return DDERR_INVALIDPARAMS;
    switch (state) {
    case TextureStageState::ColorOp:
        mState.colorOp = value;
        break;
    case TextureStageState::AlphaOp:
        mState.alphaOp = value;
        break;
    case TextureStageState::AddressU:
        mState.addressU = value;
        break;
    case TextureStageState::AddressV:
        mState.addressV = value;
        break;
    case TextureStageState::MagFilter:
        mState.magFilter = value;
        break;
    case TextureStageState::MinFilter:
        mState.minFilter = value;
        break;
    case TextureStageState::MipFilter:
        mState.mipFilter = value;
        break;
    default:
        return DDERR_INVALIDPARAMS;
    }
    return DD_OK;
}

// A null texture unbinds the current one. The device holds one reference to whatever is bound.
Result Device3D::SetTexture(uint32_t stage, Surface* texture)
{
    if (Result r = EnterCall("SetTexture", CallLogEnabled() ? DescribeTexture(texture) : std::string()); Failed(r))
        return r;
    if (stage != 0 || (texture && !(texture->Caps() & DDSCAPS_TEXTURE)))
        return DDERR_INVALIDPARAMS;
    if (texture == mTexture)
        return DD_OK;
    if (texture)
        texture->AddRef();
    if (mTexture)
        mTexture->Release();
    mTexture = texture;
    return DD_OK;
}

// Tells the caller where to sample: true means the surface's own pixels, false means mTexels,
// which is up to date on return. A 32-bit texture 64 wide with a pitch of 256 is used in place;
// with a pitch of 272 it is packed into mTexels.
bool Device3D::RefreshTexels(Surface& t)
{
    // The palette's stamp is compared as well as the pixels', so changing only the colours of a
    // palette texture still rebuilds its texels.
    const uint64_t paletteStamp = t.mPalette ? t.mPalette->Stamp() : 0;
    // 0xAARRGGBB rows without gaps are sampled where they are.
    const bool asStored = IsArgb8888(t.mFormat) && t.mPitch == t.mWidth * 4;
    // (Stamps start at 1: a texture never sampled has none of its texels made.)
    if (!asStored && (t.mTexelsStamp != t.mStamp || t.mTexelsPaletteStamp != paletteStamp)) {
        t.mTexels.resize(static_cast<size_t>(t.mWidth) * t.mHeight);
        ConvertTexels(t.mPixels.data(), t.mPitch, t.mWidth, t.mHeight, t.mFormat, t.mPalette, t.mTexels.data());
        t.mTexelsStamp = t.mStamp;
        t.mTexelsPaletteStamp = paletteStamp;
    }
    return asStored;
}

// Looks into a texture's opacity outside any draw. A locked texture is passed over, since its
// pixels may be in the middle of being written, and so is the render target.
void Device3D::PrepareTexture(Surface* texture)
{
    if (texture == nullptr || texture == mTarget)
        return;
    std::lock_guard<std::mutex> lock(texture->mMutex);
    if (!texture->mLocked)
        OpaqueTexels(*texture, texture->mPalette ? texture->mPalette->Stamp() : 0);
}

// Copies the configuration only when its generation has moved, as this is asked on each draw. The
// generation is read first: should a change slip in between, the older number is stored and the
// next call copies again.
const Device3DConfig& Device3D::Faults()
{
    const uint64_t generation = DisplayConfigGeneration();
    if (generation != mConfigGeneration) {
        mConfig = GetDevice3DConfig();
        mConfigGeneration = generation;
    }
    return mConfig;
}

// Every check that can refuse the call comes before the vertices are appended, so a failed draw
// leaves the recorded scene as it was. The vertices are copied, and the caller may reuse its
// buffer at once.
Result Device3D::DrawPrimitive(
    PrimitiveType type, uint32_t vertexFormat, const void* vertices, uint32_t count, uint32_t)
{
    if (Result r = EnterCall("DrawPrimitive",
            CallLogEnabled() ? std::string(PrimitiveName(type)) + " " + std::to_string(count) : std::string());
        Failed(r))
        return r;
    if (vertexFormat != D3DFVF_TLVERTEX)
        return D3DERR_INVALIDVERTEXTYPE;
    if (!vertices && count > 0)
        return DDERR_INVALIDPARAMS;
    if (!mInScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    const TLVertex* v = static_cast<const TLVertex*>(vertices);

    std::lock_guard<std::mutex> scene(mSceneMutex);
    SceneCommand command;
    command.type = type;
    command.state = mState;
    command.faults = Faults();
    command.clip = ViewportClip(mState.viewport, mTarget->mWidth, mTarget->mHeight);
    // A target bound as its own texture is not sampled: the command goes on without a texture.
    if (mTexture && mTexture != mTarget) {
        std::lock_guard<std::mutex> lock(mTexture->mMutex);
        if (mTexture->mLocked)
            return DDERR_SURFACEBUSY;
        command.texture = mTexture;
        // The stamps record which state of the pixels and palette this draw was made with.
        command.textureStamp = mTexture->mStamp;
        command.paletteStamp = mTexture->mPalette ? mTexture->mPalette->Stamp() : 0;
    }
    if (mTarget->IsLocked())
        return DDERR_SURFACEBUSY;
    // Points are refused, as is any value outside the enumeration, including zero.
    if (type == PrimitiveType::PointList
        || static_cast<uint32_t>(type) > static_cast<uint32_t>(PrimitiveType::TriangleFan)
        || static_cast<uint32_t>(type) == 0)
        return D3DERR_INVALIDPRIMITIVETYPE;
    // An index and not a pointer, because the vertex array may move as later draws add to it.
    command.first = static_cast<uint32_t>(mScene->vertices.size());
    command.count = count;
    mScene->vertices.insert(mScene->vertices.end(), v, v + count);
    command.bounds = PrimitiveBounds(v, count, command.clip, command.faults);

    // Whether the pixels it writes depend on the ones below: not when it replaces them, nor when
    // it blends a source that is opaque everywhere over them.
    RasterSetup setup;
    setup.state = mState;
    setup.faults = command.faults;
    const BlendKind kind = BlendKindOf(setup);
    // (Every vertex looked at, without a branch on each: a batch of sprites is hundreds.)
    uint32_t diffuseAlphas = 0xFF000000u;
    for (uint32_t i = 0; i < count; ++i)
        diffuseAlphas &= v[i].color;
    const bool diffuseOpaque = diffuseAlphas == 0xFF000000u;
    // Whether the texels are all opaque is asked only when a scene is drawn by its damage (a pass
    // over a texture rewritten since): until then such a blend counts as reading the target.
    bool sourceOpaque = diffuseOpaque;
    if (command.texture) {
        const uint32_t alphaOp = EffectiveOps(setup).alpha;
        // SELECTARG2 takes the alpha from the vertices alone, so the texels have no say and the
        // answer is known now.
        sourceOpaque = alphaOp == D3DTOP_SELECTARG2 && diffuseOpaque;
        // Here the texels decide. Under MODULATE a vertex alpha below 255 already rules out an
        // opaque result, so the question is left open only when the vertices are opaque.
        command.opacityPending = kind == BlendKind::AlphaInvAlpha && alphaOp != D3DTOP_SELECTARG2
            && (alphaOp != D3DTOP_MODULATE || diffuseOpaque);
    }
    // With a source alpha of 255 the blend weighs the target by 255 - 255 = 0 and gives the source
    // itself, the same as replacing. Additive and multiplying blends always count as reading the
    // target.
    command.readsTarget = !(kind == BlendKind::Replace || (kind == BlendKind::AlphaInvAlpha && sourceOpaque));
    // A blend whose texels are not known to be opaque yet has its cover made once they are (most
    // such pictures have some that are not).
    if (!command.readsTarget)
        command.cover = OpaqueCover(command, mScene->vertices.data());
    Record(command);
    return DD_OK;
}

// Answers from the display configuration's adapter; only adapter 0 exists.
Result Direct3D8::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier8* out)
{
    if (Result r = EnterCall("GetAdapterIdentifier"); Failed(r))
        return r;
    if (!out || adapter != 0)
        return DDERR_INVALIDPARAMS;
    const DeviceIdentifier id = GetDisplayConfig().adapter;
    out->Driver = id.szDriver;
    out->Description = id.szDescription;
    out->DeviceIdentifier = id.guidDeviceIdentifier;
    return DD_OK;
}

// Gives null for a failed call or any other SDK version, so the caller must test the result.
Direct3D8* Direct3DCreate8(uint32_t sdkVersion)
{
    if (Failed(EnterCall("Direct3DCreate8")) || sdkVersion != 220)
        return nullptr;
    return new Direct3D8();
}

// Null stands for a system without Direct3D 8, and must be checked before calling through it.
Direct3DCreate8Fn LookUpDirect3DCreate8() { return GetDevice3DConfig().direct3D8Present ? &Direct3DCreate8 : nullptr; }

std::string SystemFolder() { return "/usr/lib"; }

// A configured year above zero wins and `path` is never opened. Otherwise the year is that of the
// file's last change in local time; if the file cannot be examined, the result is false and `year`
// is untouched.
bool DriverFileYear(const std::string& path, int& year)
{
    const DeviceIdentifier adapter = GetDisplayConfig().adapter;
    if (adapter.driverYear > 0) {
        year = adapter.driverYear;
        return true;
    }
    struct stat info { };
    if (stat(path.c_str(), &info) != 0)
        return false;
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    // tm_year counts from 1900, so 110 becomes 2010.
    year = local.tm_year + 1900;
    return true;
}

} // namespace platform::dd
