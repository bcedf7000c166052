/*
 * Offers one input event to a widget tree by first gathering candidates, then running their
 * handlers. collect_children and collect call each other down the tree, and the receivers list
 * carries the result to the dispatch loop. It holds VitalityRefs, not bare pointers, because a
 * handler may destroy controls gathered after it.
 */
#include "library/ui/gui/EventDispatch.h"

#include "engine/widgets/Widget.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/ControlImpl.h"

namespace tovak::ui {

namespace {

void collect(Control& control, events::Event& event, std::vector<VitalityRef>& receivers);

// The controls among the children of a widget, from the top-most (drawn last) down.
void collect_children(const Engine::WidgetContainer& widget, events::Event& event, std::vector<VitalityRef>& receivers)
{
    // Iterates over a copy, so an accept_event that adds or removes children can't invalidate the
    // iterators.
    const Engine::WidgetContainer::WidgetList children = widget.mWidgets;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Control* child = control_of(*it))
            collect(*child, event, receivers);
    }
}

void collect(Control& control, events::Event& event, std::vector<VitalityRef>& receivers)
{
    if (!control.is_visible() || !control.is_enabled())
        return;
    collect_children(control.widget(), event, receivers);
    if (control.accept_event(event).is_handled())
        receivers.emplace_back(&control);
}

} // namespace

Control* dispatch_event(Engine::WidgetContainer& widgets, events::Event& event, std::vector<VitalityRef>& receivers)
{
    receivers.clear();
    collect_children(widgets, event, receivers);
    event.set_handler(nullptr);
    for (const VitalityRef& receiver : receivers) {
        if (!receiver.is_alive())
            continue;
        auto* control = static_cast<Control*>(receiver.object());
        // on_event stands first in the condition: the other way round, && would skip the receivers
        // left once a handler is set.
        if (control->on_event(event).is_handled() && event.handler() == nullptr)
            event.set_handler(control);
    }
    return event.handler();
}

Control* dispatch_event(Engine::WidgetContainer& widgets, events::Event& event)
{
    std::vector<VitalityRef> receivers;
    Control* handler = dispatch_event(widgets, event, receivers);
    return handler;
}

} // namespace tovak::ui
