// The two-pass dispatch: visiting order, skipped subtrees, the handler, every receiver called,
// and controls destroyed while the event is processed.
#include "library/ui/gui/EventDispatch.h"

#include "engine/widgets/WidgetManager.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tovak::ui;

// Builds small trees of recording controls under a widget manager and sends one event through
// each. The first pass asks accept_event and collects the receivers; the second calls on_event for
// those that accepted, in the same order, so all accept entries come before the first event entry.
// The fixture's list owns the controls and they all write to its log, while parents and the
// manager only link to them, so links have to be undone before a control is destroyed.
class Probe : public Control {
public:
    Probe(std::string name, std::vector<std::string>& log, bool accepts = true, bool handles = false)
        : m_name(std::move(name)), m_log(log), m_accepts(accepts), m_handles(handles)
    {
    }
    EventResult accept_event(events::Event&) override
    {
        m_log.push_back("accept " + m_name);
        return EventResult(m_accepts ? 1 : 0);
    }
    EventResult on_event(events::Event& event) override
    {
        // Records whether an earlier receiver had already taken the event when this one was
        // called.
        m_log.push_back("event " + m_name + (event.handler() != nullptr ? " (taken)" : ""));
        if (m_action)
            m_action();
        return EventResult(m_handles ? 1 : 0);
    }
    // Runs in the middle of the second pass, which lets a test change the tree while the event is
    // under way.
    std::function<void()> m_action;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_accepts;
    bool m_handles;
};

class EventDispatchTest : public ::testing::Test {
protected:
    // A probe without a parent goes directly into the manager, above those added before it. The
    // reference returned stays valid while the list grows, since the list holds pointers to the
    // probes.
    Probe& Make(const std::string& name, Probe* parent, bool accepts = true, bool handles = false)
    {
        m_probes.push_back(std::make_unique<Probe>(name, m_log, accepts, handles));
        Probe& probe = *m_probes.back();
        if (parent != nullptr)
            parent->add_child(probe);
        else
            m_manager.AddWidget(&probe.widget());
        return probe;
    }
    void TearDown() override
    {
        // The manager has to let go of the widgets before the probes that own them are destroyed.
        m_manager.RemoveAllWidgets();
        while (!m_probes.empty())
            m_probes.pop_back(); // children, made later, go first
    }

    Engine::WidgetManager m_manager;
    Input m_input;
    std::vector<std::string> m_log;
    std::vector<std::unique_ptr<Probe>> m_probes;
};

TEST_F(EventDispatchTest, ChildrenTopMostFirstThenParentsThenLowerWidgets)
{
    Probe& lower = Make("lower", nullptr);
    Probe& upper = Make("upper", nullptr);
    Make("a", &upper);
    Probe& b = Make("b", &upper);
    Make("b1", &b);
    // Refuses in the first pass, so it has an accept entry but no event entry; its parent is asked
    // all the same.
    Make("l1", &lower, false);
    SelectPressEvent event(&m_input);
    EXPECT_EQ(dispatch_event(m_manager, event), nullptr);
    EXPECT_EQ(m_log,
        (std::vector<std::string>{"accept b1", "accept b", "accept a", "accept upper", "accept l1", "accept lower",
            "event b1", "event b", "event a", "event upper", "event lower"}));
}

TEST_F(EventDispatchTest, HiddenOrDisabledControlsAreSkippedWithTheirSubtrees)
{
    Probe& top = Make("top", nullptr);
    Probe& hidden = Make("hidden", &top);
    Make("h1", &hidden);
    Probe& disabled = Make("disabled", &top);
    Make("d1", &disabled);
    // Only the parents are changed here, yet their children h1 and d1 must not be asked either.
    hidden.hide();
    disabled.disable();
    KeyPressEvent event(&m_input, 13, 0);
    dispatch_event(m_manager, event);
    EXPECT_EQ(m_log, (std::vector<std::string>{"accept top", "event top"}));
}

TEST_F(EventDispatchTest, TheFirstHandlerIsRecordedAndEveryReceiverIsCalled)
{
    Probe& root = Make("root", nullptr, true, true);
    Probe& first = Make("first", &root, true, false);
    Probe& second = Make("second", &root, true, true);
    (void)first;
    SelectPressEvent event(&m_input);
    event.set_handler(&root); // left from an earlier pass: cleared before processing
    // The later child lies on top and so comes first. The root handles the event too, but is
    // called last and must not replace the recorded handler.
    EXPECT_EQ(dispatch_event(m_manager, event), &second);
    EXPECT_EQ(event.handler(), &second);
    EXPECT_EQ(m_log,
        (std::vector<std::string>{"accept second", "accept first", "accept root", "event second", "event first (taken)",
            "event root (taken)"}));
}

TEST_F(EventDispatchTest, AControlDestroyedWhileProcessingIsSkipped)
{
    Probe& root = Make("root", nullptr);
    Make("victim", &root);
    Probe& killer = Make("killer", &root);
    // The killer lies above the victim and is called first, when the victim has already accepted
    // and stands in the receiver list. Index 1 is the victim, as the second probe made.
    killer.m_action = [this] {
        m_probes[1]->remove_from_parent();
        m_probes[1].reset();
    };
    std::vector<tovak::VitalityRef> receivers;
    PositionEvent event(&m_input, 1, 0);
    dispatch_event(m_manager, event, receivers);
    // The victim's entry stays in the list, but its reference is dead, so the second pass goes
    // past it.
    EXPECT_EQ(receivers.size(), 3u);
    EXPECT_EQ(m_log,
        (std::vector<std::string>{"accept killer", "accept victim", "accept root", "event killer", "event root"}));
    m_probes.erase(m_probes.begin() + 1);
}

} // namespace
