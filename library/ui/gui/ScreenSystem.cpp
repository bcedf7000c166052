/*
 * Binds the screen stack to the engine's widget tree and turns window messages into control
 * events. The push and pop hooks add or remove a screen's root widget and shade and keep the modal
 * count. process_message maps the mouse point, then either only updates the Input, while screen
 * commands wait, or builds event objects that dispatch offers to the controls. Mouse hover and
 * mouse movement drive a single tooltip, held in Impl_ and shown through the widget manager's
 * popup slot. The same Impl_ carries the Input, the receiver list and the saved cursor between
 * calls.
 */
#include "library/ui/gui/ScreenSystem.h"

#include "engine/app/AppBase.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ui/gui/BasicScreen.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/EventDispatch.h"
#include "library/ui/gui/Events.h"
#include "library/ui/gui/Input.h"
#include "library/ui/gui/ScreenControl.h"
#include "platform/CodePage.h"
#include "platform/WindowsMessages.h"

#include <boost/shared_ptr.hpp>
#include <type_traits>
#include <vector>

namespace tovak::ui {

namespace {

constexpr int kNoCursor = 11;

enum : uint32_t {
    kNonClientMouseMove = 160,
    kKeyDown = 256,
    kKeyUp = 257,
    kChar = 258,
    kSysKeyDown = 260,
    kSysKeyUp = 261,
    kSysChar = 262,
    kMouseMove = 512,
    kLeftDown = 513,
    kLeftUp = 514,
    kLeftDoubleClick = 515,
    kRightDown = 516,
    kRightUp = 517,
    kRightDoubleClick = 518,
    kMiddleDown = 519,
    kMiddleUp = 520,
    kWheel = 522,
    kMouseHover = 673,
};

// Bit 30 of a key message's lparam is set when the key was already down, so 0x40000001 gives 1
// (auto-repeat) and 0x00000001 gives 0 (first press).
int repeat_bit(int32_t lparam) { return (static_cast<uint32_t>(lparam) >> 30) & 1; }

// The answer of is_on_top_screen for a control that may be a screen's root control.
int screen_root_test(const Control& control)
{
    const auto* root = dynamic_cast<const ScreenControl*>(&control);
    // -1 means the control is no screen's root, which is a different answer from 0, a root whose
    // screen is covered.
    if (root == nullptr)
        return -1;
    return root->screen().is_top() ? 1 : 0;
}

// The tooltip of the top-most shown control under the point in the control's subtree.
boost::shared_ptr<Control> find_tooltip(Control& control, const Point& point)
{
    if (!control.is_visible() || !control.is_enabled() || !control.contains(point))
        return {};
    // Children are searched last to first, so the top-most one wins. A child that is hit but has
    // no tooltip in its subtree does not end the search, and the control's own tooltip is the
    // fallback.
    const auto& children = control.widget().mWidgets;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Control* child = control_of(*it)) {
            boost::shared_ptr<Control> found = find_tooltip(*child, point);
            if (found)
                return found;
        }
    }
    return control.tooltip();
}

} // namespace

struct ScreenSystem::Impl_ {
    Engine::WidgetManager* widgets;
    ResourceManager* resources;
    Input input;
    std::vector<VitalityRef> receivers;
    // Points at an event on process_message's call stack, so it is set only while dispatch runs.
    events::Event* event = nullptr;
    int saved_cursor = 0;
    int32_t modal_count = 0;
    // Keeps the tooltip control alive while the widget manager holds a plain pointer to its
    // widget.
    boost::shared_ptr<Control> tooltip;
    ScreenSystem* self;
};

ScreenSystem::ScreenSystem(Engine::WidgetManager* widgets, ResourceManager* resources)
    : m_impl(new Impl_{widgets, resources, {}, {}, nullptr, 0, 0, {}, this})
{
    set_screen_root_test(&screen_root_test);
}

ScreenSystem::~ScreenSystem()
{
    // Our popup must leave the manager before m_impl releases the tooltip. A popup set by someone
    // else is left alone.
    if (m_impl->tooltip && m_impl->widgets != nullptr && m_impl->widgets->mPopupWidget == &m_impl->tooltip->widget())
        m_impl->widgets->RemovePopup();
}

Input& ScreenSystem::input() { return m_impl->input; }
Engine::WidgetManager* ScreenSystem::widget_manager() const { return m_impl->widgets; }
ResourceManager* ScreenSystem::resource_manager() const { return m_impl->resources; }
int ScreenSystem::modal_count() const { return m_impl->modal_count; }
Control* ScreenSystem::tooltip() const { return m_impl->tooltip.get(); }

void ScreenSystem::on_screen_pushed(screens::Screen* screen)
{
    auto* basic = dynamic_cast<BasicScreen*>(screen);
    if (basic == nullptr)
        return;
    basic->attach_shade();
    m_impl->widgets->AddWidget(&basic->control().widget());
    basic->start_push_effect();
}

void ScreenSystem::on_modal_screen_pushed(screens::Screen* screen)
{
    auto* basic = dynamic_cast<BasicScreen*>(screen);
    if (basic == nullptr)
        return;
    basic->attach_shade();
    m_impl->widgets->AddWidget(&basic->control().widget());
    // on_screen_popping takes this back according to is_modal(), so a screen's modal flag must
    // stay the same from push to pop.
    ++m_impl->modal_count;
    basic->start_push_effect();
}

void ScreenSystem::on_screen_popping()
{
    auto* basic = dynamic_cast<BasicScreen*>(top_screen());
    if (basic == nullptr)
        return;
    m_impl->widgets->RemoveWidget(&basic->control().widget());
    basic->detach_shade();
    if (basic->is_modal())
        --m_impl->modal_count;
    basic->on_popped();
}

void ScreenSystem::process_message(uint32_t message, uint32_t wparam, int32_t lparam)
{
    Input& input = m_impl->input;
    // The 16-bit halves are signed: 0xFFFF becomes -1, a point left of or above the origin, not
    // 65535.
    int x = static_cast<int16_t>(lparam & 0xFFFF);
    int y = static_cast<int16_t>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFF);
    const bool is_mouse
        = message == kNonClientMouseMove || (message >= kMouseMove && message <= kWheel) || message == kMouseHover;
    if (is_mouse)
        m_impl->widgets->MapMousePoint(x, y);

    // While screen commands wait the events are dropped, but the Input still follows the keys and
    // the cursor, so no key stays down for good.
    if (!queue_empty()) {
        if (message == kKeyDown || message == kSysKeyDown)
            input.set_key_down(static_cast<int>(wparam), true);
        else if (message == kKeyUp || message == kSysKeyUp)
            input.set_key_down(static_cast<int>(wparam), false);
        else if (message == kMouseMove)
            input.set_position(x, y);
        return;
    }

    // Builds one event on the Input and offers it to the controls.
    const auto fire = [this, &input]<class E>(std::type_identity<E>, auto... arguments) {
        // The event lives only until dispatch returns, so receivers must not keep a pointer to it.
        // The type_identity argument carries the event type into the lambda.
        E event(&input, arguments...);
        dispatch(event);
    };
    switch (message) {
    case kNonClientMouseMove:
        hide_tooltip_outside(x, y);
        break;
    case kMouseMove: {
        hide_tooltip_outside(x, y);
        // Read before the Input is moved, since the event carries the distance: from (10, 20) to
        // (13, 18) it gets 3 and -2.
        const Point old = input.position();
        input.set_position(x, y);
        fire(std::type_identity<PositionEvent>(), x - old.x, y - old.y);
        break;
    }
    case kKeyDown:
    case kSysKeyDown:
        fire(std::type_identity<KeyPressEvent>(), static_cast<int>(wparam), repeat_bit(lparam));
        // Set after the event, so handlers that ask the Input still see the key's state from
        // before this press. It is set even if a handler queued a screen command.
        input.set_key_down(static_cast<int>(wparam), true);
        break;
    case kKeyUp:
    case kSysKeyUp:
        fire(std::type_identity<KeyReleaseEvent>(), static_cast<int>(wparam));
        input.set_key_down(static_cast<int>(wparam), false);
        break;
    case kChar:
    case kSysChar: {
        // Characters arrive as UTF-16 units; one without a code-page byte has no event.
        unsigned char byte = 0;
        if (platform::UnitToCp1251(static_cast<wchar_t>(wparam), byte))
            fire(std::type_identity<CharEvent>(), byte, repeat_bit(lparam) != 0);
        break;
    }
    case kLeftDown:
        fire(std::type_identity<SelectPressEvent>());
        break;
    case kLeftUp:
        fire(std::type_identity<SelectReleaseEvent>());
        break;
    case kLeftDoubleClick:
        // Windows sends the double-click message in place of the second press, so the press is
        // fired first to pair with the release that follows.
        fire(std::type_identity<SelectPressEvent>());
        fire(std::type_identity<OpenEvent_>());
        break;
    case kRightDown:
        fire(std::type_identity<ContextPressEvent>());
        break;
    case kRightUp:
        fire(std::type_identity<ContextReleaseEvent>());
        break;
    case kRightDoubleClick:
        fire(std::type_identity<ContextPressEvent>());
        fire(std::type_identity<ContextOpenEvent>());
        break;
    case kMiddleDown:
        fire(std::type_identity<MiddlePressEvent>());
        break;
    case kMiddleUp:
        fire(std::type_identity<MiddleReleaseEvent>());
        break;
    case kWheel:
        // The high word is a signed wheel distance: 0x0078 gives 120, 0xFF88 gives -120.
        fire(std::type_identity<WheelEvent>(), static_cast<int>(static_cast<int16_t>((wparam >> 16) & 0xFFFF)));
        break;
    case kMouseHover:
        show_tooltip(x, y);
        break;
    default:
        break;
    }
}

void ScreenSystem::dispatch(events::Event& event)
{
    // Tested for each event, not just each message: if the press of a double click queues a push
    // or pop, the open event after it is dropped here.
    if (!queue_empty())
        return;
    m_impl->event = &event;
    dispatch_event(*m_impl->widgets, event, m_impl->receivers);
    m_impl->receivers.clear();
    m_impl->event = nullptr;
}

void ScreenSystem::hide_tooltip_outside(int x, int y)
{
    if (m_impl->tooltip && !m_impl->tooltip->contains(Point(x, y))) {
        m_impl->tooltip.reset();
        m_impl->widgets->RemovePopup();
    }
}

void ScreenSystem::show_tooltip(int x, int y)
{
    Engine::WidgetManager& widgets = *m_impl->widgets;
    // The manager has dropped the popup by itself, so the stale tooltip is forgotten; otherwise
    // the next test could take it for one still showing.
    if (m_impl->tooltip && widgets.mPopupWidget == nullptr)
        m_impl->tooltip.reset();
    const Point point(x, y);
    // The pointer rests on the tooltip itself, which stays where it is.
    if (m_impl->tooltip && m_impl->tooltip->contains(point))
        return;

    boost::shared_ptr<Control> found;
    for (auto it = widgets.mWidgets.rbegin(); it != widgets.mWidgets.rend() && !found; ++it) {
        Control* control = control_of(*it);
        if (control == nullptr)
            continue;
        found = find_tooltip(*control, point);
        // The tooltips of covered screens are not shown.
        if (dynamic_cast<ScreenControl*>(control) != nullptr)
            break;
    }
    if (!found) {
        m_impl->tooltip.reset();
        widgets.RemovePopup();
        return;
    }
    m_impl->tooltip = found;
    widgets.SetPopup(&found->widget());
    const Size size = found->dimensions();
    // Centred on the pointer, then pushed back inside the application's width: with x 790, tooltip
    // width 100 and application width 800, left goes from 740 to 700.
    int left = x - size.width / 2;
    if (left < 0)
        left = 0;
    const int width = Engine::gApplication->mWidth;
    if (left + size.width > width)
        left = width - size.width;
    // The bottom edge lies two pixels below the pointer, so the pointer is within the tooltip's
    // height and hide_tooltip_outside does not remove it at the next small move. With y 300 and
    // height 20 it spans 282 to 302.
    int top = y - size.height + 2;
    if (top < 0)
        top = 0;
    found->set_position(Point(left, top));
}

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
    // Calls with false and true must alternate: a second false in a row would save kNoCursor over
    // the cursor to be restored.
    m_impl->saved_cursor = cursor();
    set_cursor(kNoCursor);
}

} // namespace tovak::ui
