/*
 * Turns cursor events into hover and press state, a click callback and state sounds. The
 * constructor takes an optional mask and sound path from the skin. Moves drive the hover state, a
 * press starts the selection and a release ends it, with hit_test deciding for all three what
 * counts as inside. State changes go through virtual hooks whose base versions play the sound, so
 * an override that does not call the base is silent.
 */
#include "library/ui/gui/BasicButton.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ui/Skin.h"
#include "library/ui/SoundHelper.h"
#include "library/ui/gui/ControlImpl.h"

namespace tovak::ui {

struct BasicButton::Impl {
    boost::function<void()> action;
    // Set by a press inside; cleared by the next release or by a second press.
    bool selected = false;
    bool activated = false;
    std::unique_ptr<Engine::MemoryImage> mask;
    std::string sound_path;
};

BasicButton::BasicButton(Control& parent, const std::string& skin_path)
    : Control(parent, skin_path), m_impl(std::make_unique<Impl>())
{
    Skin* current = skin();
    if (current != nullptr && !skin_path.empty()) {
        // Without this image the mask stays null and hit_test accepts the control's whole area. It
        // is copied into a memory image because hit_test reads single pixels.
        if (Engine::Image* mask = current->find_image(skin_path + "/input_mask")) {
            m_impl->mask = std::make_unique<Engine::MemoryImage>();
            m_impl->mask->Create(mask->mWidth, mask->mHeight);
            Engine::Graphics g(m_impl->mask.get());
            g.DrawImage(mask, 0, 0);
        }
        if (current->value_exist(skin_path + "/sound", "path"))
            m_impl->sound_path = current->file_path(skin_path + "/sound");
    }
    widget().mDoFinger = true;
}

BasicButton::~BasicButton() = default;

EventResult BasicButton::accept_event(events::Event& event)
{
    return EventResult(dynamic_cast<events::CursorEvent*>(&event) != nullptr ? 1 : 0);
}

EventResult BasicButton::on_event(events::Event& event)
{
    if (auto* moved = dynamic_cast<PositionEvent*>(&event)) {
        // A move already taken by another handler counts as outside, so the button loses its
        // hover. The hooks run only when the state flips, not on each move.
        if (hit_test(moved->position()) && event.handler() == nullptr) {
            if (!m_impl->activated) {
                m_impl->activated = true;
                on_activated();
            }
            return EventResult::handled();
        }
        if (m_impl->activated) {
            m_impl->activated = false;
            on_deactivated();
        }
        return {};
    }
    if (auto* press = dynamic_cast<SelectPressEvent*>(&event)) {
        if (event.handler() != nullptr || !hit_test(press->position()))
            return {};
        // A press while still selected means the release was missed: it ends the press.
        const bool was_selected = m_impl->selected;
        m_impl->selected = !was_selected;
        if (was_selected)
            on_deselected();
        else
            on_selected();
        return EventResult::handled();
    }
    if (auto* release = dynamic_cast<SelectReleaseEvent*>(&event)) {
        // A release ends the press wherever it lands, even if another handler took the event; only
        // the callback needs it inside.
        if (!m_impl->selected)
            return {};
        on_deselected();
        if (hit_test(release->position()) && m_impl->action) {
            // The action may close the screen and destroy this button with it.
            const VitalityRef alive(this);
            m_impl->action();
            if (!alive.is_alive())
                return EventResult::handled();
        }
        // Reached only while the button still exists, since m_impl goes with it. Until here
        // is_selected stays true, also during on_deselected and the callback.
        m_impl->selected = false;
        return EventResult::handled();
    }
    return {};
}

void BasicButton::on_selected() { play_state_sound("selected"); }
void BasicButton::on_deselected() { play_state_sound("deselected"); }
void BasicButton::on_activated() { play_state_sound("activated"); }
void BasicButton::on_deactivated() { play_state_sound("deactivated"); }

void BasicButton::set_callback(const boost::function<void()>& action) { m_impl->action = action; }
void BasicButton::set_sound_path(const std::string& path) { m_impl->sound_path = path; }
const std::string& BasicButton::sound_path() const { return m_impl->sound_path; }
bool BasicButton::is_activated() const { return m_impl->activated; }
bool BasicButton::is_selected() const { return m_impl->selected; }

bool BasicButton::hit_test(const Point& point) const
{
    if (!contains(point))
        return false;
    Engine::MemoryImage* mask = m_impl->mask.get();
    if (mask == nullptr)
        return true;
    const Point at = absolute_position();
    const int x = point.x - at.x;
    const int y = point.y - at.y;
    if (x >= mask->mWidth || y >= mask->mHeight)
        return false;
    // Pixels lie row by row: in a mask 40 wide, x 3 and y 2 read element 83. The shift leaves the
    // alpha: 0x80000000 gives 128, a hit, and 0x00FFFFFF gives 0, a miss.
    return (mask->GetBits()[y * mask->mWidth + x] >> 24) != 0;
}

void BasicButton::play_state_sound(const std::string& state)
{
    if (m_impl->sound_path.empty())
        return;
    play_sound(replace_tokens(m_impl->sound_path, {{"%state%", state}}), false);
}

} // namespace tovak::ui
