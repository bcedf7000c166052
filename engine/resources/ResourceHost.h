#pragma once
// What the fonts and resources need of the application, in one small interface that the
// application implements: its error box, its shared images, image files, copies of images in the
// display's form, the image application the fonts' own images register with and its sound slots. The newest host made
// is the one code without an explicit host (a system font made with no application) reaches.
#include "engine/graphics/SharedImage.h"

#include <string>

namespace Engine {

class ApplicationSeam;
class DDImage;
class Image;

class ResourceHost {
public:
    ResourceHost();
    virtual ~ResourceHost();
    ResourceHost(const ResourceHost&) = delete;
    ResourceHost& operator=(const ResourceHost&) = delete;

    // The application's error box.
    virtual void HostShowError(const std::string& text) = 0;
    // The shared image for (path, variant); an empty handle when the file does not load.
    virtual SharedImageHandle HostGetSharedImage(const std::string& path, const std::string& variant, bool* isNew) = 0;
    // A copy of the image in the display's form; null without a display.
    virtual DDImage* HostCopyImage(Image* image) = 0;
    // The display exists (copies can be made).
    virtual bool HostHasDisplay() = 0;
    // What memory images made for the fonts register with.
    virtual ApplicationSeam* HostImageApplication() = 0;
    // An image file loaded on its own (not shared), pixels kept when `commitBits`; null when the
    // file does not load.
    virtual DDImage* HostLoadImage(const std::string& path, bool commitBits) = 0;
    // The display draws with 3-D hardware.
    virtual bool HostUsesHardware3D() = 0;

    // The sound manager's slots: the lowest free one (-1 when none, or without a sound manager),
    // loading a file (given without extension) into one, its base volume and pan, and freeing it.
    virtual int HostGetFreeSoundId() = 0;
    virtual bool HostLoadSound(int soundId, const std::string& path) = 0;
    virtual void HostSetBaseVolume(int soundId, double volume) = 0;
    virtual void HostSetBasePan(int soundId, int pan) = 0;
    virtual void HostReleaseSound(int soundId) = 0;

    // The newest host alive, or null.
    static ResourceHost* Current();
};

} // namespace Engine
