// Loading a group's resources, at once or one at a time: images through the application's
// shared-image store (with their alpha from separate pictures), sounds into the sound manager's
// slots, and system, image and copied fonts.
#include "engine/graphics/DDImage.h"
#include "engine/resources/FontData.h"
#include "engine/resources/ImageFont.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/ResourceHost.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/SysFont.h"
#include "engine/toolbox/Formatting.h"
#include "engine/toolbox/SystemChecks.h"

#include <memory>

namespace Engine {

namespace {

// Decides what LoadNextResource skips. A type other than image or sound is taken as a font, so a
// new type needs its own case here.
bool IsLoaded(const ResourceManager::BaseRes* res)
{
    switch (res->mType) {
    case ResourceManager::ResType_Image:
        return static_cast<const ResourceManager::ImageRes*>(res)->mImage.GetImage() != nullptr;
    case ResourceManager::ResType_Sound:
        return static_cast<const ResourceManager::SoundRes*>(res)->mSoundId != -1;
    default:
        return static_cast<const ResourceManager::FontRes*>(res)->mFont != nullptr;
    }
}

// Copies the low (blue) byte of each alpha pixel into the alpha byte of the image's pixel at
// (left + x, top + y).
void MergeAlpha(const ImageLib::Image& alpha, uint32_t* bits, int pitch, int left, int top)
{
    // Nothing is clipped: the caller must check that the alpha picture fits at (left, top). pitch
    // counts pixels, not bytes. For example, 0xFF112233 merged with an alpha pixel 0xFF202020
    // becomes 0x20112233.
    for (int y = 0; y < alpha.mHeight; ++y) {
        const uint32_t* from = alpha.mBits + static_cast<size_t>(y) * alpha.mWidth;
        uint32_t* to = bits + static_cast<size_t>(top + y) * pitch + left;
        for (int x = 0; x < alpha.mWidth; ++x)
            to[x] = (to[x] & 0x00FFFFFFu) | ((from[x] & 0xFFu) << 24);
    }
}

} // namespace

void ResourceManager::StartLoadResources(const std::string& group)
{
    ClearError();
    mCurResGroup = group;
    // An unknown group name creates an empty list, which then loads as nothing to do, without an
    // error.
    mCurResGroupList = &mResGroupMap[group];
    mCurResGroupListItr = 0;
}

// Loads at most one resource per call. False means either that the group is done or that a load
// failed; mHasFailed tells them apart.
bool ResourceManager::LoadNextResource()
{
    if (mHasFailed || mCurResGroupList == nullptr)
        return false;
    while (mCurResGroupListItr < mCurResGroupList->size()) {
        BaseRes* res = (*mCurResGroupList)[mCurResGroupListItr++];
        if (res->mFromProgram || IsLoaded(res))
            continue;
        switch (res->mType) {
        case ResType_Image:
            return LoadImageResource(static_cast<ImageRes*>(res));
        case ResType_Sound:
            return LoadSoundResource(static_cast<SoundRes*>(res));
        default:
            return LoadFontResource(static_cast<FontRes*>(res));
        }
    }
    return false;
}

// Each loader calls this as its last step after success; here it does nothing.
void ResourceManager::ResourceLoaded(BaseRes*) { }

bool ResourceManager::LoadResources(const std::string& group)
{
    ClearError();
    StartLoadResources(group);
    while (LoadNextResource()) { }
    if (mHasFailed)
        return false;
    // Recorded only when the whole group went through without a failure.
    mLoadedGroups.insert(group);
    return true;
}

bool ResourceManager::LoadImageResource(ImageRes* res)
{
    bool isNew = false;
    // The colour is a global, so it is set just around this one load and then put back to
    // 0xFFFFFF, not to its former value, before the alpha pictures are loaded.
    ImageLib::gAlphaComposeColor = static_cast<int>(res->mAlphaColor);
    SharedImageHandle handle = mApp->HostGetSharedImage(res->mPath, res->mVariant, &isNew);
    ImageLib::gAlphaComposeColor = 0xFFFFFF;

    DDImage* image = handle.GetDDImage();
    if (image == nullptr)
        return Fail(FormatToString("Failed to load image: %s", res->mPath.c_str()));

    // A picture shared with an earlier resource has its alpha merged already.
    if (isNew) {
        if (!res->mAlphaImage.empty() && !LoadAlphaImage(res, image))
            return false;
        if (!res->mAlphaGridImage.empty() && !LoadAlphaGridImage(res, image))
            return false;
    }

    image->UpdateAlphaFlags();
    // Assigned only after the alpha steps, so a failure above leaves the resource unloaded.
    res->mImage = handle;

    // These settings live on the shared image: its rows and columns follow the last resource
    // loaded from it, while the mD3DFlags bits are only added here, not cleared.
    image->mPurgeBits = res->mPurgeBits;
    if (res->mDDSurface) {
        image->UpdateAlphaFlags();
        // A surface is asked for only without alpha, and then the bits are dropped even if the
        // resource's mPurgeBits was off.
        if (!image->mHasAlpha) {
            image->mWantsSurface = true;
            image->mPurgeBits = true;
        }
    }
    if (res->mPalletize) {
        if (image->mSurface != nullptr)
            image->mWantPal = true;
        else
            image->ConvertToPalette();
    }
    if (res->mMinimizeSubdivisions)
        image->mD3DFlags |= 1;
    if (res->mA4R4G4B4)
        image->mD3DFlags |= 4;
    if (res->mA8R8G8B8)
        image->mD3DFlags |= 8;

    if (res->mAnimInfo.mAnimType != 0) {
        // A shared picture may already carry animation data from an earlier resource, so the old
        // copy is freed before the new one replaces it.
        delete image->mAnimInfo;
        image->mAnimInfo = new ImageAnimInfo(res->mAnimInfo);
    }
    image->mNumRows = res->mRows;
    image->mNumCols = res->mCols;

    if (image->mPurgeBits)
        image->DropBits();
    ResourceLoaded(res);
    return true;
}

bool ResourceManager::LoadAlphaImage(ImageRes* res, DDImage* image)
{
    std::unique_ptr<ImageLib::Image> alpha(ImageLib::GetImage(res->mAlphaImage, true));
    if (alpha == nullptr)
        return Fail(FormatToString("Failed to load image: %s", res->mAlphaImage.c_str()));
    // An exact match is required, as MergeAlpha would otherwise write outside the image or leave
    // pixels unmerged.
    if (alpha->mWidth != image->mWidth || alpha->mHeight != image->mHeight)
        return Fail(
            FormatToString("AlphaImage size mismatch between %s and %s", res->mPath.c_str(), res->mAlphaImage.c_str()));
    uint32_t* bits = image->GetBits();
    if (bits == nullptr)
        return Fail(FormatToString("Failed to load image: %s", res->mPath.c_str()));
    MergeAlpha(*alpha, bits, image->mWidth, 0, 0);
    // Tells the image that its pixels were written through the pointer.
    image->OnBitsChanged();
    return true;
}

bool ResourceManager::LoadAlphaGridImage(ImageRes* res, DDImage* image)
{
    std::unique_ptr<ImageLib::Image> alpha(ImageLib::GetImage(res->mAlphaGridImage, true));
    if (alpha == nullptr)
        return Fail(FormatToString("Failed to load image: %s", res->mAlphaGridImage.c_str()));
    // Zero rows or columns count as one. An image of 100 by 60 with 4 columns and 2 rows has cells
    // of 25 by 30, so the alpha picture must be 25 by 30, and the cell at row 1, column 2 starts
    // at (50, 30).
    const int rows = res->mRows > 0 ? res->mRows : 1;
    const int cols = res->mCols > 0 ? res->mCols : 1;
    const int celWidth = image->mWidth / cols;
    const int celHeight = image->mHeight / rows;
    if (alpha->mWidth != celWidth || alpha->mHeight != celHeight)
        return Fail(FormatToString(
            "GridAlphaImage size mismatch between %s and %s", res->mPath.c_str(), res->mAlphaGridImage.c_str()));
    uint32_t* bits = image->GetBits();
    if (bits == nullptr)
        return Fail(FormatToString("Failed to load image: %s", res->mPath.c_str()));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            MergeAlpha(*alpha, bits, image->mWidth, col * celWidth, row * celHeight);
    image->OnBitsChanged();
    return true;
}

bool ResourceManager::LoadSoundResource(SoundRes* res)
{
    const int soundId = mApp->HostGetFreeSoundId();
    if (soundId < 0)
        return Fail("Out of free sound ids");
    if (!mApp->HostLoadSound(soundId, res->mPath)) {
        // A load that failed half-way may leave the slot partly filled.
        mApp->HostReleaseSound(soundId);
        return Fail(FormatToString("Failed to load sound: %s", res->mPath.c_str()));
    }
    // A negative volume or a pan of 0 means that the resource sets none, and the slot is left
    // alone.
    if (res->mVolume >= 0.0)
        mApp->HostSetBaseVolume(soundId, res->mVolume);
    if (res->mPanning != 0)
        mApp->HostSetBasePan(soundId, res->mPanning);
    res->mSoundId = soundId;
    ResourceLoaded(res);
    return true;
}

bool ResourceManager::LoadFontResource(FontRes* res)
{
    Font* font = nullptr;
    ImageFont* imageFont = nullptr;
    // Four sources, tried in this order: a system font, an image file combined with mPath, a font
    // made from mPath alone, and a copy of another font for "!ref:" paths. imageFont is set only
    // for the middle two, which alone get the check and the tags below.
    if (res->mSysFont) {
        const bool bold = res->mBold && !IsWindows9x();
        font = new SysFont(res->mPath, res->mSize, bold, res->mItalic, res->mUnderline);
    } else if (!res->mImagePath.empty()) {
        DDImage* image = mApp->HostLoadImage(res->mImagePath, true);
        if (image == nullptr)
            return Fail(FormatToString("Failed to load image: %s", res->mImagePath.c_str()));
        res->mImage = image;
        font = imageFont = new ImageFont(image, res->mPath);
    } else if (res->mPath.compare(0, 5, "!ref:") != 0) {
        font = imageFont = new ImageFont(mApp, res->mPath);
    } else {
        const std::string refId = res->mPath.substr(5);
        const auto found = mFontMap.find(refId);
        const FontRes* ref = found != mFontMap.end() ? static_cast<const FontRes*>(found->second.get()) : nullptr;
        // The font referred to must be loaded already; it is not loaded on demand. "!ref:Title"
        // looks up "Title".
        if (ref == nullptr || ref->mFont == nullptr)
            return Fail("Ref font not found: " + refId);
        font = ref->mFont->Duplicate();
    }

    if (imageFont != nullptr) {
        if (!imageFont->mFontData->mInitialized) {
            delete imageFont;
            res->mImage = nullptr;
            return Fail(FormatToString("Failed to load font: %s", res->mPath.c_str()));
        }
        if (!res->mTags.empty()) {
            size_t start = 0;
            while ((start = res->mTags.find_first_not_of(", \r\n\t", start)) != std::string::npos) {
                const size_t end = res->mTags.find_first_of(", \r\n\t", start);
                // For "a, b" the first tag runs from 0 to 1 and the second starts at 3; there end
                // is npos, so substr takes the rest and the next search ends the loop.
                imageFont->AddTag(res->mTags.substr(start, end - start));
                start = end;
            }
            imageFont->PrepareLayers();
        }
    }

    // Set only on success, so a failed font still counts as not loaded.
    res->mFont = font;
    ResourceLoaded(res);
    return true;
}

} // namespace Engine
