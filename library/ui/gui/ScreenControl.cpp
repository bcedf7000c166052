/*
 * Links a screen to the control tree: drawing, mouse moves and unhandled input arrive here and are
 * passed on to the screen. The background is a raw pointer, backed by m_background_file when the
 * picture was loaded from a file named in the skin. Modality here affects event results and
 * placement.
 */
#include "library/ui/gui/ScreenControl.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/types/Rect.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/BasicScreen.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/ScreenSystem.h"

namespace tovak::ui {

namespace {
constexpr int kEnterKey = 13;
constexpr int kEscapeKey = 27;
} // namespace

ScreenControl::ScreenControl(const std::string& skin_path, BasicScreen& screen) : Control(skin_path), m_screen(screen)
{
    Skin* the_skin = skin();
    if (skin_path.empty() || the_skin == nullptr)
        return;
    if (the_skin->value_exist(skin_path + "/background-image", "path")) {
        // The shared pointer keeps the file's image alive for as long as m_background points to
        // it.
        m_background_file = the_skin->image_at(skin_path + "/background-image");
        m_background = m_background_file.get();
    } else {
        m_background = the_skin->find_image(skin_path + "/background");
    }
    // A size set before this point wins over the picture's size.
    if (m_background != nullptr && dimensions() == Size(0, 0))
        set_dimensions(Size(m_background->GetWidth(), m_background->GetHeight()));
}

ScreenControl::~ScreenControl()
{
    // Leaves the parent container first, so that it keeps no pointer to a destroyed widget.
    if (Engine::WidgetContainer* parent = widget().mParent)
        parent->RemoveWidget(&widget());
}

EventResult ScreenControl::accept_event(events::Event&) { return EventResult::handled(); }

EventResult ScreenControl::on_event(events::Event& event)
{
    EventResult result;
    // This result matters when the screen is not on top: a modal one still reports the event
    // handled, a plain one returns an empty result.
    if (m_modal)
        result = EventResult::handled();
    if (!m_screen.is_top())
        return result;
    result = EventResult::handled();
    // A control has already dealt with the event, so the screen's slots stay silent.
    if (event.handler() != nullptr)
        return result;
    if (dynamic_cast<SelectPressEvent*>(&event) != nullptr) {
        m_screen.on_select_press();
    } else if (auto* key = dynamic_cast<KeyPressEvent*>(&event)) {
        if (key->key() == kEnterKey)
            m_screen.on_enter_key();
        else if (key->key() == kEscapeKey)
            m_screen.on_escape_key();
    }
    return result;
}

void ScreenControl::on_draw(Engine::Graphics& g)
{
    if (m_background != nullptr) {
        const Size size = dimensions();
        // The picture is stretched only when its size differs from the control's.
        if (m_background->GetWidth() == size.width && m_background->GetHeight() == size.height)
            g.DrawImage(m_background, 0, 0);
        else
            g.DrawImage(m_background, 0, 0, size.width, size.height);
    }
    m_screen.on_screen_control_draw(g);
}

bool ScreenControl::changed_areas(std::vector<Engine::Rect>& areas) { return m_screen.changed_areas(areas); }

void ScreenControl::on_mouse_move(int x, int y) { m_screen.on_screen_control_mouse_move(x, y); }

void ScreenControl::set_background(Engine::Image* image)
{
    // Drops the file image held so far. The new image is not owned, so the caller must keep it
    // alive while it is set.
    m_background_file.reset();
    m_background = image;
    mark_dirty();
}

void ScreenControl::set_modal(bool modal)
{
    m_modal = modal;
    if (!modal)
        return;
    const Size screen = screen_size();
    const Size size = dimensions();
    // A 300 by 200 control on an 800 by 600 screen lands at 250, 200. The place is worked out just
    // once, so the size must be set before this call.
    set_position(Point(screen.width / 2 - size.width / 2, screen.height / 2 - size.height / 2));
}

} // namespace tovak::ui
