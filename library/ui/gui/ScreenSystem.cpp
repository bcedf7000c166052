#include "library/ui/gui/ScreenSystem.h"

#include "engine/app/AppBase.h"

namespace tovak::ui {

namespace {
constexpr int kNoCursor = 11;
} // namespace

struct ScreenSystem::Impl_ {
    Engine::WidgetManager* widgets;
    ResourceManager* resources;
    int saved_cursor = 0;
    int32_t modal_count = 0;
    ScreenSystem* self;
};

ScreenSystem::ScreenSystem(Engine::WidgetManager* widgets, ResourceManager* resources)
    : m_impl(new Impl_{widgets, resources, 0, 0, this})
{
}

ScreenSystem::~ScreenSystem() = default;

void ScreenSystem::on_screen_pushed(screens::Screen*) { }
void ScreenSystem::on_modal_screen_pushed(screens::Screen*) { }
void ScreenSystem::on_screen_popping() { }
void ScreenSystem::process_message(uint32_t, uint32_t, int32_t) { }

Engine::WidgetManager* ScreenSystem::widget_manager() const { return m_impl->widgets; }
ResourceManager* ScreenSystem::resource_manager() const { return m_impl->resources; }
int ScreenSystem::modal_count() const { return m_impl->modal_count; }

int ScreenSystem::cursor() const { return Engine::gApplication->GetCursor(); }

void ScreenSystem::set_cursor(int cursor)
{
    if (Engine::gApplication->GetCursor() != cursor)
        Engine::gApplication->SetCursor(cursor);
}

void ScreenSystem::switch_loading_cursor(bool restore)
{
    if (restore) {
        set_cursor(m_impl->saved_cursor);
        return;
    }
    m_impl->saved_cursor = cursor();
    set_cursor(kNoCursor);
}

} // namespace tovak::ui
