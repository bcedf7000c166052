/*
 * Loads an optional library once and drives its window through function pointers looked up by
 * name. Show and hide both go through load, so the first of them triggers the loading.
 */
#include "library/ui/gui/PropertyWindow.h"

namespace tovak::ui {

PropertyWindowLink::PropertyWindowLink(Loader loader) : m_loader(std::move(loader)) { }

PropertyWindowLink::~PropertyWindowLink()
{
    // The managers are not owned by the library, so its pointers are cleared while the module is
    // still loaded.
    if (!m_module)
        return;
    if (m_set_common != nullptr)
        m_set_common(nullptr);
    if (m_set_language != nullptr)
        m_set_language(nullptr, "");
}

void PropertyWindowLink::load()
{
    if (m_load_attempted)
        return;
    // Set before loading, so a failed attempt is not repeated.
    m_load_attempted = true;
    m_module = m_loader("property_wnd");
    if (!m_module)
        return;
    m_set_common = reinterpret_cast<SetCommon>(m_module->symbol("set_common_property_manager"));
    // Managers are handed over only during loading, so they must be set before the first show or
    // hide.
    if (m_set_common != nullptr)
        m_set_common(m_common);
    m_set_language = reinterpret_cast<SetLanguage>(m_module->symbol("set_language_property_manager"));
    if (m_set_language != nullptr)
        m_set_language(m_language, m_suffix.c_str());
    m_show = reinterpret_cast<Action>(m_module->symbol("show_property_wnd"));
    m_hide = reinterpret_cast<Action>(m_module->symbol("hide_property_wnd"));
    m_inited = reinterpret_cast<Inited>(m_module->symbol("inited_property_wnd"));
}

void PropertyWindowLink::show_property_window()
{
    load();
    // A missing symbol stays null and leaves m_shown unchanged.
    if (m_show != nullptr && m_inited != nullptr && m_inited()) {
        m_shown = true;
        m_show();
    }
}

void PropertyWindowLink::hide_property_window()
{
    load();
    if (m_hide != nullptr && m_inited != nullptr && m_inited()) {
        m_shown = false;
        m_hide();
    }
}

} // namespace tovak::ui
