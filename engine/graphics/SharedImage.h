#pragma once
// Images shared by name: the application keeps one entry per (path, variant) with the image and
// a count of the handles on it; a handle refers to such an entry, or to a plain image of its own.
#include <atomic>
#include <memory>

namespace Engine {

class DDImage;
class Image;

struct SharedImageEntry {
    std::unique_ptr<DDImage> mImage;
    std::atomic<int> mRefCount{0};
    // Raised when the last handle goes, so the owner purges unused entries (the owner's flag).
    std::atomic<bool>* mOwnerDirty = nullptr;
};

class SharedImageHandle {
public:
    SharedImageHandle() = default;
    explicit SharedImageHandle(SharedImageEntry* entry);
    // The copy shares the entry and sees the plain image, which it does not own.
    SharedImageHandle(const SharedImageHandle& other);
    SharedImageHandle& operator=(const SharedImageHandle& other);
    ~SharedImageHandle();

    // Drops the plain image when owned, and the reference on the entry; the last reference marks
    // the application's shared images for purging.
    void Release();
    void SetEntry(SharedImageEntry* entry);
    // A plain image, owned by the handle.
    void SetUnshared(Image* image);

    Image* GetImage() const;
    DDImage* GetDDImage() const;
    SharedImageEntry* GetEntry() const { return mSharedImage; }

private:
    SharedImageEntry* mSharedImage = nullptr;
    Image* mUnsharedImage = nullptr;
    bool mOwnsUnshared = false;
};

} // namespace Engine
