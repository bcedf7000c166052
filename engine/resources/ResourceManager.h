#pragma once
// The application's resource manager: images, fonts and sounds by id and group, read from the
// resource manifest. Made empty, bound to its application, which owns and deletes it.

namespace Engine {

class AppBase;

class ResourceManager {
public:
    explicit ResourceManager(AppBase* app);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    AppBase* mApp;
};

} // namespace Engine
