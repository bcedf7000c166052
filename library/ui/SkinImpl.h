#pragma once
// The skin's private part, shared by the files that make up the skin.
#include "library/ui/Skin.h"

#include <map>
#include <mutex>
#include <string>

namespace tovak::ui {

struct Skin::Impl_ {
    bool common = false;
    std::map<std::string, std::wstring> attributes; // key to value, from the skin file
    std::map<std::string, std::wstring> texts; // from the language file
    std::string suffix;
    Engine::ResourceManager* resources = nullptr; // not owned
    // Why the resources file could not be read, naming it; empty when it was.
    std::string resources_file_error;
    // By file name as asked; the level-loading thread loads pictures too, under the lock.
    std::mutex image_cache_lock;
    std::map<std::string, ImagePtr> image_cache;
};

} // namespace tovak::ui
