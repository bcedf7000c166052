#pragma once
// The skin's private part, shared by the files that make up the skin.
#include "library/ui/Skin.h"

#include <map>
#include <string>

namespace tovak::ui {

struct Skin::Impl_ {
    bool common = false;
    std::map<std::string, std::wstring> attributes; // key to value, from the skin file
    std::map<std::string, std::wstring> texts; // from the language file
    std::string suffix;
    Engine::ResourceManager* resources = nullptr; // not owned
    std::map<std::string, ImagePtr> image_cache; // by file name as asked
};

} // namespace tovak::ui
