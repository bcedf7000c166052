#pragma once
// The skin's private part, shared by the files that make up the skin.
#include "library/ui/Skin.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Engine {
class XMLParser;
}

namespace tovak::ui {

struct Skin::Impl_ {
    // A file's items: the file is read when the skin is made, its items put into the map at the
    // first lookup (the start shows its first frame before it needs the skin's layout).
    struct LazyMap {
        std::unique_ptr<Engine::XMLParser> opened; // none when the file did not open
        std::once_flag filled;
        std::map<std::string, std::wstring> items;

        LazyMap();
        ~LazyMap();
        void open(const std::string& file);
        const std::map<std::string, std::wstring>& get();
    };

    LazyMap attributes_file; // key to value, from the skin file
    LazyMap texts_file; // from the language file

    const std::map<std::string, std::wstring>& attributes() { return attributes_file.get(); }
    const std::map<std::string, std::wstring>& texts() { return texts_file.get(); }

    bool common = false;
    std::string suffix;
    Engine::ResourceManager* resources = nullptr; // not owned
    // Why the resources file could not be read, naming it; empty when it was.
    std::string resources_file_error;
    // By file name as asked; the level-loading thread loads pictures too, under the lock.
    std::mutex image_cache_lock;
    std::map<std::string, ImagePtr> image_cache;
};

} // namespace tovak::ui
