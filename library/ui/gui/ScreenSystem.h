#pragma once
// The screen stack bound to the engine's widget tree: a pushed screen's shade and root control go
// into the widget manager and come out when it is popped; the modal screens are counted; window
// input becomes the layer's event objects, offered to the controls of the screens top-most first;
// and the control under a resting pointer shows its tooltip.
#include "library/ui/gui/ScreenStack.h"

#include <cstdint>
#include <memory>

namespace Engine {
class WidgetManager;
}

namespace tovak::ui {

namespace events {
class Event;
}
class Control;
class Input;
class ResourceManager;

class ScreenSystem : public screens::ScreenSystem {
public:
    ScreenSystem(Engine::WidgetManager* widgets, ResourceManager* resources);
    ~ScreenSystem() override;

    void on_screen_pushed(screens::Screen* screen) override;
    void on_modal_screen_pushed(screens::Screen* screen) override;
    void on_screen_popping() override;

    // The input pump: the App hands it each queued window message, and mouse hover at once.
    void process_message(uint32_t message, uint32_t wparam, int32_t lparam);

    Input& input();
    Engine::WidgetManager* widget_manager() const;
    ResourceManager* resource_manager() const;
    // The number of modal screens on the stack.
    int modal_count() const;
    // The application's cursor number, and setting it when it differs.
    int cursor() const;
    void set_cursor(int cursor);
    // false: keeps the cursor and shows none; true: brings the kept one back.
    void switch_loading_cursor(bool restore);
    // The tooltip shown now, null when none.
    Control* tooltip() const;

private:
    void dispatch(events::Event& event);
    void hide_tooltip_outside(int x, int y);
    void show_tooltip(int x, int y);

    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::ui
