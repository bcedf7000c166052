// The application's side of the fonts' and resources' interface: each call forwards to the
// application's own service.
#include "engine/app/AppBase.h"

namespace Engine {

void AppBase::HostShowError(const std::string& text) { ShowError(text); }

SharedImageHandle AppBase::HostGetSharedImage(const std::string& path, const std::string& variant, bool* isNew)
{
    return GetSharedImage(path, variant, isNew);
}

DDImage* AppBase::HostCopyImage(Image* image) { return CopyImage(image); }

bool AppBase::HostHasDisplay() { return mDDInterface != nullptr; }

ApplicationSeam* AppBase::HostImageApplication() { return this; }

} // namespace Engine
