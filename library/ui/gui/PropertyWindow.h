#pragma once
// The link to the optional external property window: on first use it loads the "property_wnd"
// library, hands it the two property managers and the resource suffix, and shows or hides the
// window while the library says it is ready. Without the library show and hide do nothing.
#include "platform/LibraryLoader.h"

#include <functional>
#include <memory>
#include <string>

namespace tovak::ui {

class UiPropertyManager;

class PropertyWindowLink {
public:
    using Loader = std::function<std::unique_ptr<platform::LoadedLibrary>(const std::string&)>;

    explicit PropertyWindowLink(Loader loader = platform::load_library);
    // Takes the managers back from the library before it goes.
    ~PropertyWindowLink();
    PropertyWindowLink(const PropertyWindowLink&) = delete;
    PropertyWindowLink& operator=(const PropertyWindowLink&) = delete;

    void set_common_manager(UiPropertyManager* manager) { m_common = manager; }
    void set_language_manager(UiPropertyManager* manager, const std::string& suffix)
    {
        m_language = manager;
        m_suffix = suffix;
    }
    void show_property_window();
    void hide_property_window();
    bool is_property_window_shown() const { return m_shown; }

private:
    using SetCommon = void (*)(UiPropertyManager*);
    using SetLanguage = void (*)(UiPropertyManager*, const char*);
    using Action = void (*)();
    using Inited = bool (*)();

    void load();

    Loader m_loader;
    std::unique_ptr<platform::LoadedLibrary> m_module;
    SetCommon m_set_common = nullptr;
    SetLanguage m_set_language = nullptr;
    Action m_show = nullptr;
    Action m_hide = nullptr;
    Inited m_inited = nullptr;
    bool m_shown = false;
    bool m_load_attempted = false;
    UiPropertyManager* m_common = nullptr;
    UiPropertyManager* m_language = nullptr;
    std::string m_suffix;
};

} // namespace tovak::ui
