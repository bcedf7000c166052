#pragma once
// The two-pass offer of one input event to the controls of a widget tree. The acceptance pass
// visits the controls depth first from the container's top-most widget down, children (top-most
// first) before their parent, skipping hidden or disabled controls with their subtrees, and
// collects those whose accept_event answers handled. The processing pass then calls on_event on
// each collected control that still exists, in that order; the first to answer handled becomes
// the event's handler, and every later one still gets the event, seeing it taken.
#include "library/ui/gui/Vitality.h"

#include <vector>

namespace Engine {
class WidgetContainer;
} // namespace Engine

namespace tovak::ui {

class Control;
namespace events {
class Event;
} // namespace events

// The receivers are left in `receivers` (emptied first) for the caller to keep while it runs.
// Returns the handler, null when no control handled the event.
Control* dispatch_event(Engine::WidgetContainer& widgets, events::Event& event, std::vector<VitalityRef>& receivers);
Control* dispatch_event(Engine::WidgetContainer& widgets, events::Event& event);

} // namespace tovak::ui
