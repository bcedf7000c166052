#pragma once
// The developer's overlay over the game screen: it frames the rectangle holder under the pointer
// and drags it, rewriting the holder's "position" property. Holders register themselves with the
// global manager while one is registered.
#include <list>
#include <memory>

namespace Engine {
class Widget;
} // namespace Engine

namespace tovak::ui {

class RectanglePropertyHolderBase;

class UiVisualHoldersManager {
public:
    UiVisualHoldersManager();
    // A shown overlay belongs to the widget manager, which deletes it.
    ~UiVisualHoldersManager();
    UiVisualHoldersManager(const UiVisualHoldersManager&) = delete;
    UiVisualHoldersManager& operator=(const UiVisualHoldersManager&) = delete;

    // Registering again moves the holder to the end.
    void register_holder(RectanglePropertyHolderBase& holder);
    void unregister_holder(RectanglePropertyHolderBase& holder);
    const std::list<RectanglePropertyHolderBase*>& holders() const;

    void show_overlay();
    void hide_overlay();
    bool is_overlay_shown() const;

    // The overlay widget, which takes the mouse input while shown.
    Engine::Widget& overlay();

    class Impl;

private:
    Impl* m_impl;
    std::unique_ptr<Impl> m_owned;
};

// The layer's global manager, null when none is registered.
UiVisualHoldersManager* visual_holders_manager();
void set_visual_holders_manager(UiVisualHoldersManager* manager);
// The overlay of the global manager is shown: window input is not for the screens then.
bool is_capturing_input();

} // namespace tovak::ui
