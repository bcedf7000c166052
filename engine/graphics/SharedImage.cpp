/*
 * Counts the handles on a shared entry and manages a handle's optional plain image. Both setters
 * and assignment go through Release first, so a handle never holds an entry and a plain image
 * together. Entries are not freed here: the last release only raises the owner's flag.
 */
#include "engine/graphics/SharedImage.h"

#include "engine/graphics/DDImage.h"

namespace Engine {

SharedImageHandle::SharedImageHandle(SharedImageEntry* entry) : mSharedImage(entry)
{
    if (mSharedImage != nullptr)
        ++mSharedImage->mRefCount;
}

SharedImageHandle::SharedImageHandle(const SharedImageHandle& other)
    : mSharedImage(other.mSharedImage), mUnsharedImage(other.mUnsharedImage)
{
    if (mSharedImage != nullptr)
        ++mSharedImage->mRefCount;
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& other)
{
    // Without this test, Release would delete an owned plain image, and a sole handle's count
    // would touch 0 and raise the flag.
    if (this == &other)
        return *this;
    SharedImageEntry* entry = other.mSharedImage;
    Release();
    mSharedImage = entry;
    if (mSharedImage != nullptr)
        ++mSharedImage->mRefCount;
    return *this;
}

SharedImageHandle::~SharedImageHandle() { Release(); }

void SharedImageHandle::Release()
{
    if (mOwnsUnshared)
        delete mUnsharedImage;
    mUnsharedImage = nullptr;
    mOwnsUnshared = false;
    if (mSharedImage != nullptr) {
        // Going from 2 to 1 leaves the flag alone; only 1 to 0 raises it.
        if (--mSharedImage->mRefCount == 0 && mSharedImage->mOwnerDirty != nullptr)
            *mSharedImage->mOwnerDirty = true;
        mSharedImage = nullptr;
    }
}

void SharedImageHandle::SetEntry(SharedImageEntry* entry)
{
    Release();
    mSharedImage = entry;
    if (mSharedImage != nullptr)
        ++mSharedImage->mRefCount;
}

void SharedImageHandle::SetUnshared(Image* image)
{
    Release();
    mUnsharedImage = image;
    mOwnsUnshared = true;
}

Image* SharedImageHandle::GetImage() const
{
    if (mUnsharedImage != nullptr)
        return mUnsharedImage;
    return mSharedImage != nullptr ? mSharedImage->mImage.get() : nullptr;
}

DDImage* SharedImageHandle::GetDDImage() const
{
    // Null for a handle on a plain image, which is known only as an Image.
    return mSharedImage != nullptr ? mSharedImage->mImage.get() : nullptr;
}

} // namespace Engine
