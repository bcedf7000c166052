/*
 * Keeps the 3-D device behind the drawing operations: it creates the device, opens scenes on
 * demand, remembers the blend and filter state, and holds the textures made from memory images.
 * Init takes the display's objects and InitDevice makes the device and fills the process-wide
 * gD3DDeviceLimits. Drawing goes through PreDraw, which opens a scene when none is open and resets
 * the state, so remembered state holds only within that scene. PrepareImageTexture builds an
 * image's textures when they are absent or out of date and enters the image in mTextureImages,
 * from which Cleanup frees them before it releases the device.
 */
#include "engine/graphics/D3DInterface.h"

#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/toolbox/CriticalSection.h"
#include "engine/toolbox/DirectXErrors.h"

#include <algorithm>

namespace Engine {

using namespace platform::dd;

// The last failure as "call: error text", shared by all interfaces and emptied when Init starts.
std::string gD3DErrorText;

// Runs the change on the set of images with textures, under the display's lock when there is a
// display. The change runs with the lock held, so it should only touch the set and leave slower
// work to the caller.
template <typename Change>
void D3DInterface::ChangeTextureImages(Change change)
{
    if (mDisplay) {
        CriticalSectionLock lock(mDisplay->mCritSect);
        change(mTextureImages);
    } else {
        change(mTextureImages);
    }
}

D3DInterface::D3DInterface()
{
    // Until a device reports its own limits, only square 64 by 64 textures are allowed. The limits
    // are global, so making another interface resets them for all.
    gD3DDeviceLimits.mMaxTextureWidth = gD3DDeviceLimits.mMaxTextureHeight = 64;
    gD3DDeviceLimits.mMinTextureWidth = gD3DDeviceLimits.mMinTextureHeight = 64;
    gD3DDeviceLimits.mMaxTextureAspectRatio = 1;
}

D3DInterface::~D3DInterface() { Cleanup(); }

// Returns true on failure, so callers write `if (CheckDXError(...)) return false`. The error is
// recorded but nothing is thrown.
bool D3DInterface::CheckDXError(Result result, const char* name)
{
    if (!Failed(result))
        return false;
    gD3DErrorText = std::string(name) + ": " + GetDirectXErrorText(static_cast<uint32_t>(result));
    // A frame of failing calls writes the setting once, not once a call.
    if (gD3DErrorText != mLastRuntimeError) {
        // Only the latest text is remembered, so two errors that alternate are written each time.
        mLastRuntimeError = gD3DErrorText;
        DisplaySeam::Of(mDisplay ? mDisplay->mApp : nullptr).RegistryWriteString("Test3D\\RuntimeError", gD3DErrorText);
    }
    return true;
}

// The display must not be null. On false, whatever was already obtained stays in the members until
// Cleanup releases it.
bool D3DInterface::Init(DDInterface* display)
{
    gD3DErrorText.clear();
    mDisplay = display;
    mDD7 = display->mDD7;
    mHWnd = display->mHWnd;
    // The code passed is a failure, so this records the error and returns false.
    if (!display->mDrawSurface)
        return !CheckDXError(DDERR_NOTINITIALIZED, "Query DrawSurface");
    if (CheckDXError(display->mDrawSurface->QueryInterface(InterfaceId::Surface7, &mDrawSurface), "Query DrawSurface"))
        return false;
    return InitDevice();
}

bool D3DInterface::InitDevice()
{
    // Without a DirectDraw 7 object a failure code takes the call's place, so both cases share one
    // error path.
    if (CheckDXError(mDD7 ? mDD7->QueryInterface(InterfaceId::Direct3D7, &mD3D) : DDERR_NOINTERFACE,
            "QueryInterface IID_IDirect3D7"))
        return false;
    if (CheckDXError(
            mD3D->CreateDevice(DeviceKind::HAL, mDrawSurface, &mD3DDevice), "CreateDevice IID_IDirect3DHALDevice"))
        return false;
    DeviceDesc7 desc;
    if (CheckDXError(mD3DDevice->GetCaps(&desc), ""))
        return false;

    D3DDeviceLimits& limits = gD3DDeviceLimits;
    limits.mLinearFilter = false;
    // A maximum width of 0 is taken as a device that reports no sizes, and the 64 by 64 limits are
    // used again.
    if (desc.dwMaxTextureWidth == 0) {
        limits.mMaxTextureWidth = limits.mMaxTextureHeight = 64;
        limits.mMinTextureWidth = limits.mMinTextureHeight = 64;
        limits.mMaxTextureAspectRatio = 1;
    } else {
        // Sizes are capped at 1024, so a device offering 4096 gets 1024, and a minimum of 0 is
        // raised to 1. The unsigned minimum is taken before the cast, so a huge value cannot turn
        // negative.
        limits.mMaxTextureWidth = static_cast<int>(std::min<uint32_t>(desc.dwMaxTextureWidth, 1024));
        limits.mMaxTextureHeight = static_cast<int>(std::min<uint32_t>(desc.dwMaxTextureHeight, 1024));
        limits.mMinTextureWidth = std::max(static_cast<int>(std::min<uint32_t>(desc.dwMinTextureWidth, 1024)), 1);
        limits.mMinTextureHeight = std::max(static_cast<int>(std::min<uint32_t>(desc.dwMinTextureHeight, 1024)), 1);
        // A ratio of 0 counts as no limit, for which 65536 stands: more than any two sizes up to
        // 1024 can reach.
        limits.mMaxTextureAspectRatio = desc.dwMaxTextureAspectRatio == 0
            ? 65536
            : static_cast<int>(std::min<uint32_t>(desc.dwMaxTextureAspectRatio, 65536));
    }

    uint32_t formats = 0;
    if (CheckDXError(mD3DDevice->EnumTextureFormats(&AddTextureFormatCode, &formats), "EnumTextureFormats"))
        return false;
    // Palette textures are given up when the device cannot take alpha from a palette, since the
    // images' transparency would be lost.
    if (!(desc.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE))
        formats &= ~static_cast<uint32_t>(kTexturePalette8);
    limits.mSupportedFormats = formats;

    // Has to come before the clear below, which fills the viewport.
    UpdateViewport();
    // The target is made anew for the device and holds zeros, which a format without alpha shows
    // as the black the clear would fill it with: filling it again would only hold the first frame
    // back.
    const platform::dd::PixelFormat& format = mDrawSurface->Format();
    // A palette format is excluded because its zeros are indices, which may show as any colour.
    if (mDrawSurface->Unwritten() && format.dwRGBAlphaBitMask == 0 && !(format.dwFlags & DDPF_PALETTEINDEXED8))
        return true;
    return !CheckDXError(mD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), "Clear");
}

void D3DInterface::UpdateViewport()
{
    if (!mD3DDevice || !mDisplay)
        return;
    mViewport = Viewport7{
        0, 0, static_cast<uint32_t>(mDisplay->mWidth), static_cast<uint32_t>(mDisplay->mHeight), 0.0f, 1.0f};
    CheckDXError(mD3DDevice->SetViewport(&mViewport), "SetViewport");
}

// Ends an open scene, frees the images' textures while the device still exists, and then releases
// the device, the Direct3D object and the surface, in the reverse of the order they were obtained.
void D3DInterface::Cleanup()
{
    if (mSceneBegun) {
        if (mD3DDevice)
            mD3DDevice->EndScene();
        mSceneBegun = false;
        gD3DErrorText.clear();
    }
    {
        std::set<MemoryImage*> images;
        // The set is emptied by a swap under the lock and the textures are deleted after it is let
        // go, so the lock is held only briefly.
        ChangeTextureImages([&images](std::set<MemoryImage*>& held) { images.swap(held); });
        for (MemoryImage* image : images) {
            delete image->mD3DData;
            image->mD3DData = nullptr;
        }
    }
    ReleaseReference(mD3DDevice);
    ReleaseReference(mD3D);
    ReleaseReference(mDrawSurface);
}

// Must succeed before anything is drawn; false means the caller should skip the drawing. The first
// call after EndScene opens the scene and sets the whole state, and later calls return early.
bool D3DInterface::PreDraw()
{
    if (!mD3DDevice || !mDrawSurface)
        return false;
    // Tested before the open scene is, so drawing also stops when the window is minimized partway
    // through a scene.
    if (DisplaySeam::Of(mDisplay ? mDisplay->mApp : nullptr).IsMinimized())
        return false;
    if (mSceneBegun)
        return true;
    if (Failed(mD3DDevice->SetRenderTarget(mDrawSurface, 0))) {
        // No scene is opened, so the next draw tries the render target again. The flag shows the
        // failure to the rest of the program.
        gD3DDeviceLimits.mRenderTargetFailed = true;
        return false;
    }
    gD3DDeviceLimits.mRenderTargetFailed = false;
    mD3DDevice->BeginScene();
    Device3D& d = *mD3DDevice;
    d.SetRenderState(RenderState::AlphaBlendEnable, 1);
    d.SetRenderState(RenderState::SrcBlend, D3DBLEND_SRCALPHA);
    d.SetRenderState(RenderState::DestBlend, D3DBLEND_INVSRCALPHA);
    // The vertices arrive already lit and all at depth 0, so lighting and depth are off and later
    // draws cover earlier ones. Culling is off because a mirrored quad has its corners in the
    // opposite order.
    d.SetRenderState(RenderState::Lighting, 0);
    d.SetTextureStageState(0, TextureStageState::MinFilter, D3DTFG_POINT);
    d.SetTextureStageState(0, TextureStageState::MagFilter, D3DTFG_POINT);
    d.SetTextureStageState(0, TextureStageState::MipFilter, D3DTFP_NONE);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, D3DTOP_MODULATE);
    d.SetTextureStageState(0, TextureStageState::AddressU, D3DTADDRESS_CLAMP);
    d.SetTextureStageState(0, TextureStageState::AddressV, D3DTADDRESS_CLAMP);
    d.SetRenderState(RenderState::DitherEnable, 0);
    d.SetRenderState(RenderState::SpecularEnable, 0);
    d.SetRenderState(RenderState::ZWriteEnable, 0);
    d.SetRenderState(RenderState::ZEnable, 0);
    d.SetRenderState(RenderState::CullMode, D3DCULL_NONE);
    mSceneBegun = true;
    // The value -1 matches no mode, so the first SetDrawMode of a scene does reach the device. The
    // filter flag matches the point filters set above.
    mBlendMode = -1;
    gD3DDeviceLimits.mLinearFilter = false;
    return true;
}

void D3DInterface::EndScene()
{
    if (mSceneBegun && mD3DDevice)
        mD3DDevice->EndScene();
    mSceneBegun = false;
}

bool D3DInterface::MarkScene(Device3D::SceneMark& mark) { return PreDraw() && mD3DDevice->MarkScene(mark); }

// Does not open a scene as its two neighbours do: a mark belongs to an open scene, and without one
// the answer is 0.
uint64_t D3DInterface::KeepCommands(const Device3D::SceneMark& mark)
{
    return mSceneBegun && mD3DDevice ? mD3DDevice->KeepCommands(mark) : 0;
}

bool D3DInterface::RepeatKept(uint64_t stamp) { return PreDraw() && mD3DDevice->RepeatKept(stamp); }

// Skips the device calls when the mode is already set. Call it after PreDraw, which makes sure
// there is a device and forgets the old mode.
void D3DInterface::SetDrawMode(int drawMode)
{
    if (drawMode == mBlendMode)
        return;
    uint32_t src, dest;
    switch (drawMode) {
    case 0:
        src = D3DBLEND_SRCALPHA;
        dest = D3DBLEND_INVSRCALPHA;
        break;
    case 1:
        src = D3DBLEND_SRCALPHA;
        dest = D3DBLEND_ONE;
        break;
    // Multiplies what is there by the source colour: a source of 128 over 200 gives about 100.
    // Source alpha plays no part.
    case 2:
        src = D3DBLEND_ZERO;
        dest = D3DBLEND_SRCCOLOR;
        break;
    // An unknown mode leaves the blending of the last draw in force.
    default:
        return;
    }
    const bool set = !Failed(mD3DDevice->SetRenderState(RenderState::SrcBlend, src))
        && !Failed(mD3DDevice->SetRenderState(RenderState::DestBlend, dest));
    // After a failure the device's state is uncertain, so -1 makes the next call send both values
    // again.
    mBlendMode = set ? drawMode : -1;
}

// The current filter is remembered in the global limits and not in the interface, and PreDraw
// resets it to point filtering with each scene.
void D3DInterface::SetLinearFilter(Device3D* device, bool linear)
{
    if (linear == gD3DDeviceLimits.mLinearFilter)
        return;
    const char* name = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    const uint32_t filter = linear ? D3DTFG_LINEAR : D3DTFG_POINT;
    CheckDXError(device->SetTextureStageState(0, TextureStageState::MinFilter, filter), name);
    CheckDXError(device->SetTextureStageState(0, TextureStageState::MagFilter, filter), name);
    CheckDXError(
        device->SetTextureStageState(0, TextureStageState::MipFilter, linear ? D3DTFP_POINT : D3DTFP_NONE), name);
    gD3DDeviceLimits.mLinearFilter = linear;
}

// True means that the image has textures matching its present bits, size and flags. Calling it for
// an unchanged image costs only the comparisons.
bool D3DInterface::PrepareImageTexture(MemoryImage* image)
{
    if (!image || image->mWidth <= 0 || image->mHeight <= 0 || !mD3DDevice)
        return false;
    bool created = false;
    ImageTextures* textures = image->mD3DData;
    if (!textures) {
        textures = new ImageTextures();
        textures->mDropBitsAfterUpload = image->mPurgeBits;
        image->mD3DData = textures;
        ChangeTextureImages([image](std::set<MemoryImage*>& images) { images.insert(image); });
        created = true;
    }
    // The generation count tells changed pixels from unchanged ones, so code that writes the bits
    // must raise it or the old texture stays in use. A format of none makes a failed build run
    // again on the next call.
    if (textures->mFormat == kTextureNone || textures->mWidth != image->mWidth || textures->mHeight != image->mHeight
        || textures->mBitsGeneration != image->mBitsChangedCount || textures->mFlags != image->mD3DFlags)
        textures->Build(image, mD3DDevice, mDD7, this);
    if (created && textures->mDropBitsAfterUpload)
        image->DropBits();
    return textures->mFormat != kTextureNone;
}

bool D3DInterface::PrepareImageForDrawing(MemoryImage* image)
{
    if (!PrepareImageTexture(image))
        return false;
    for (const TexturePiece& piece : image->mD3DData->mPieces)
        mD3DDevice->PrepareTexture(piece.mTexture);
    return true;
}

// An image must leave the set before it is destroyed, because Cleanup writes through each pointer
// it finds there.
void D3DInterface::RemoveImageTexture(MemoryImage* image)
{
    if (!image || !image->mD3DData)
        return;
    delete image->mD3DData;
    image->mD3DData = nullptr;
    ChangeTextureImages([image](std::set<MemoryImage*>& images) { images.erase(image); });
}

// Reads the textures back into the image's existing buffer. It refuses when the bits have changed
// since the upload, as older pixels would then overwrite newer ones. A failed lock partway returns
// false with the earlier pieces already copied.
bool D3DInterface::RecoverBits(MemoryImage* image)
{
    ImageTextures* textures = image ? image->mD3DData : nullptr;
    if (!textures || textures->mFormat == kTextureNone || textures->mBitsGeneration != image->mBitsChangedCount
        || !image->mBits)
        return false;
    PaletteEntry palette[256] = {};
    if (textures->mFormat == kTexturePalette8 && textures->mPalette)
        textures->mPalette->GetEntries(0, 0, 256, palette);
    for (int row = 0; row < textures->mRows; ++row)
        for (int column = 0; column < textures->mColumns; ++column) {
            const TexturePiece& piece = textures->mPieces[static_cast<size_t>(row * textures->mColumns + column)];
            const int x = column * textures->mPieceWidth, y = row * textures->mPieceHeight;
            SurfaceDesc2 desc;
            // DirectDraw requires the structure's size to be filled in before Lock.
            desc.dwSize = 124;
            if (!piece.mTexture
                || CheckDXError(
                    piece.mTexture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), "Lock Texture"))
                return false;
            // A texture may reach past the image's edge. With an image 300 wide and pieces 256
            // wide, a second piece of 64 starts at x 256 and only 44 pixels are copied.
            const int width = std::min(piece.mWidth, image->mWidth - x);
            const int height = std::min(piece.mHeight, image->mHeight - y);
            // Texture rows are lPitch bytes apart, which can be more than their pixels need, while
            // image rows follow each other at mWidth pixels.
            for (int r = 0; r < height; ++r)
                TexelsToPixels(static_cast<const uint8_t*>(desc.lpSurface) + static_cast<size_t>(r) * desc.lPitch,
                    image->mBits + static_cast<size_t>(y + r) * image->mWidth + x, width, textures->mFormat, palette);
            CheckDXError(piece.mTexture->Unlock(nullptr), "Texture Unlock");
        }
    return true;
}

// Null, an image that is not a MemoryImage and one whose textures cannot be built all give null,
// so callers need a single test.
ImageTextures* D3DInterface::TexturesFor(Image* image)
{
    MemoryImage* memory = dynamic_cast<MemoryImage*>(image);
    if (!memory || !PrepareImageTexture(memory))
        return nullptr;
    return memory->mD3DData;
}

} // namespace Engine
