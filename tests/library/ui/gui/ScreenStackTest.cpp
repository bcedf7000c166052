// The screen stack: queued commands, the order of the hooks, modal screens and destroyed screens.
#include "library/ui/gui/ScreenStack.h"

#include "library/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tovak::screens::Screen;
using Log = std::vector<std::string>;

// System hooks go into the same log as the screens' own hooks, so one expected list fixes the
// order between both. The using declaration makes queue_command callable from the tests, which
// need it for commands that have no request method used here.
class LoggingSystem : public tovak::screens::ScreenSystem {
public:
    // The log is held by reference and has to outlive the system.
    explicit LoggingSystem(Log& log) : m_log(log) { }
    void on_screen_pushed(Screen*) override { m_log.push_back("sys:pushed"); }
    void on_modal_screen_pushed(Screen*) override { m_log.push_back("sys:modal_pushed"); }
    void on_screen_popping() override { m_log.push_back("sys:popping"); }
    using ScreenSystem::queue_command;

private:
    Log& m_log;
};

// A screen that writes each hook it receives as "name:hook", for example "a:enabled", so that a
// wrong order shows up as a plain list difference.
class LoggingScreen : public Screen {
public:
    LoggingScreen(tovak::screens::ScreenSystem& system, std::string name, Log& log)
        : Screen(system), m_name(std::move(name)), m_log(log)
    {
    }
    void on_enabled() override { add("enabled"); }
    void on_disabled() override { add("disabled"); }
    void on_before_change() override { add("before_change"); }
    // The entry is written before the callback runs, so whatever the callback sets off appears
    // after "activated" in the log.
    void on_activated() override
    {
        add("activated");
        if (m_on_activated)
            m_on_activated();
    }
    void on_deactivated() override { add("deactivated"); }
    void on_change_queued() override { add("change_queued"); }
    void on_calculate() override { add("calculate"); }

    const std::string& name() const { return m_name; }
    std::function<void()> m_on_activated;

private:
    void add(const char* hook) { m_log.push_back(m_name + ":" + hook); }
    std::string m_name;
    Log& m_log;
};

// One stack with its screens, all logging their hooks into one log.
struct Harness {
    LoggingScreen& make(const std::string& name)
    {
        // The vector may reallocate as it grows, but the screens sit behind unique_ptr and keep
        // their addresses. References returned earlier and pointers held by the stack therefore
        // stay valid.
        screens.push_back(std::make_unique<LoggingScreen>(system, name, log));
        return *screens.back();
    }
    // Drops the owner, which runs the screen's destructor at once. The reference passed in must
    // not be used afterwards.
    void destroy(LoggingScreen& screen)
    {
        std::erase_if(screens, [&screen](const std::unique_ptr<LoggingScreen>& held) { return held.get() == &screen; });
    }
    // The log so far, cleared for the next action.
    Log take()
    {
        // The swap empties the member in place. The system and the screens refer to that very
        // object, so it has to stay where it is.
        Log result;
        result.swap(log);
        return result;
    }

    // The member order matters. The log comes first because the system and the screens write to
    // it, and the screens come last so that they are destroyed first, while their system still
    // exists.
    Log log;
    LoggingSystem system{log};
    std::vector<std::unique_ptr<LoggingScreen>> screens;
};

// One row of the table. The expected log covers the frame step and also whatever the request
// logged after its last take().
struct Scenario {
    const char* name;
    // Sets the stack up and requests the commands; the frame step that follows is logged.
    std::function<void(Harness&)> request;
    Log expected;
    // Names from the bottom of the stack to the top, with "null" for an entry whose screen is
    // gone.
    std::vector<std::string> stack_after;
};

// Translates the stack's pointers into names by comparing addresses with the screens still held.
// An entry is not dereferenced, so a destroyed screen cannot be touched through it.
std::vector<std::string> stack_names(const Harness& h)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < h.system.stack_size(); ++i) {
        const Screen* entry = h.system.stack_entry(i);
        // Stays as it is when no held screen has this address, which covers a null entry.
        std::string name = "null";
        for (const auto& screen : h.screens)
            if (screen.get() == entry)
                name = screen->name();
        names.push_back(name);
    }
    return names;
}

TEST(ScreenStack, HookOrderScenarios)
{
    const Scenario scenarios[] = {
        {"two pushes in one step run in request order",
            [](Harness& h) {
                // Both pushes wait for the same step. The first screen is brought in completely
                // and then taken out again when the second covers it, so calculate is logged for b
                // alone.
                h.system.push_screen(&h.make("a"));
                h.system.push_screen(&h.make("b"));
            },
            {"sys:pushed", "a:activated", "a:enabled", "a:disabled", "a:deactivated", "sys:pushed", "b:activated",
                "b:enabled", "b:calculate"},
            {"a", "b"}},
        {"a push from on_activated runs before any update",
            [](Harness& h) {
                LoggingScreen& a = h.make("a");
                LoggingScreen& b = h.make("b");
                // This push is requested while the step is already running its commands. It must
                // be handled in that same step: b follows directly, and a is covered without
                // having had a calculate.
                a.m_on_activated = [&h, &a, &b] {
                    h.system.push_screen(&b);
                    a.m_on_activated = nullptr;
                };
                h.system.push_screen(&a);
            },
            {"sys:pushed", "a:activated", "a:before_change", "a:change_queued", "a:enabled", "a:disabled",
                "a:deactivated", "sys:pushed", "b:activated", "b:enabled", "b:calculate"},
            {"a", "b"}},
        {"a modal screen leaves the screen below active, and both are updated, lower first",
            [](Harness& h) {
                // The game is settled in a step of its own. The take() below follows the modal
                // push, so hooks fired by the request itself are left out here, while the pop
                // scenarios clear the log before requesting.
                h.system.push_screen(&h.make("game"));
                h.system.calculate();
                h.system.push_modal_screen(&h.make("dialog"));
                h.take();
            },
            {"game:deactivated", "sys:modal_pushed", "dialog:activated", "dialog:enabled", "game:calculate",
                "dialog:calculate"},
            {"game", "dialog"}},
        {"a pop under a modal top: no before-change for it, but change-queued",
            [](Harness& h) {
                h.system.push_screen(&h.make("game"));
                h.system.push_modal_screen(&h.make("dialog"));
                h.system.calculate();
                h.take();
                // The game was deactivated under the dialog but not disabled, so uncovering it
                // logs activated without a second enabled.
                h.system.pop_screen();
            },
            {"dialog:change_queued", "dialog:disabled", "dialog:deactivated", "sys:popping", "game:activated",
                "game:calculate"},
            {"game"}},
        {"a destroyed middle screen leaves a null that the next pop discards",
            [](Harness& h) {
                LoggingScreen& a = h.make("a");
                LoggingScreen& b = h.make("b");
                h.system.push_screen(&a);
                h.system.push_screen(&b);
                h.system.push_screen(&h.make("c"));
                h.system.calculate();
                // The stack is now a, null, c. The pop removes c and then the null above a, which
                // is why the expected log has two popping entries but the hooks of just one
                // leaving screen.
                h.destroy(b);
                h.take();
                h.system.pop_screen();
            },
            {"c:before_change", "c:change_queued", "c:disabled", "c:deactivated", "sys:popping", "sys:popping",
                "a:activated", "a:enabled", "a:calculate"},
            {"a"}},
        {"a destroyed active top queues one pop, which activates the screen below",
            [](Harness& h) {
                LoggingScreen& b = h.make("b");
                h.system.push_screen(&h.make("a"));
                h.system.push_screen(&b);
                h.system.calculate();
                h.take();
                // The screen is gone before the step, so none of its hooks appear, and the single
                // popping entry comes from the queued pop.
                h.destroy(b);
            },
            {"sys:popping", "a:activated", "a:enabled", "a:calculate"}, {"a"}},
        {"a destroyed top with a pop already waiting adds none",
            [](Harness& h) {
                LoggingScreen& c = h.make("c");
                h.system.push_screen(&h.make("a"));
                h.system.push_screen(&h.make("b"));
                h.system.push_screen(&c);
                h.system.calculate();
                h.system.pop_screen();
                h.take();
                // The waiting pop already covers the lost top. A second one would remove b as well
                // and leave {"a"} instead of {"a", "b"}.
                h.destroy(c);
            },
            {"sys:popping", "b:activated", "b:enabled", "b:calculate"}, {"a", "b"}},
        {"pushing a screen already in the stack moves it to the top",
            [](Harness& h) {
                LoggingScreen& a = h.make("a");
                h.system.push_screen(&a);
                h.system.push_screen(&h.make("b"));
                h.system.calculate();
                h.take();
                // The stack goes from a, b to b, a and not to a, b, a. The old entry is dropped
                // without a popping hook.
                h.system.push_screen(&a);
            },
            {"b:before_change", "b:change_queued", "b:disabled", "b:deactivated", "sys:pushed", "a:activated",
                "a:enabled", "a:calculate"},
            {"b", "a"}},
        {"a pop of an empty stack does nothing", [](Harness& h) { h.system.pop_screen(); }, {}, {}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        Harness h;
        scenario.request(h);
        // One step has to finish everything, including commands queued by hooks during it. The
        // pending() check below relies on that.
        h.system.calculate();
        EXPECT_EQ(h.take(), scenario.expected);
        EXPECT_EQ(stack_names(h), scenario.stack_after);
        EXPECT_FALSE(h.system.pending());
    }
}

// Requests change the queue and not the stack: until calculate runs, the push can be seen through
// pending() while the stack is still empty.
TEST(ScreenStack, RequestsWaitForTheFrameStep)
{
    Harness h;
    LoggingScreen& a = h.make("a");
    h.system.push_screen(&a);
    EXPECT_TRUE(h.system.pending());
    EXPECT_FALSE(h.system.queue_empty());
    EXPECT_TRUE(h.system.stack_empty());
    // A waiting push does not count here; pop_queued turns true once the pop below is requested.
    EXPECT_FALSE(h.system.pop_queued());
    // This pop is requested while the stack is still empty. It is kept and runs after the push, so
    // the step ends with an empty stack again.
    h.system.pop_screen();
    EXPECT_TRUE(h.system.pop_queued());
    h.system.calculate();
    EXPECT_TRUE(h.system.stack_empty());
    EXPECT_FALSE(a.is_active());
}

TEST(ScreenStack, ModalFlagStaysOnceSet)
{
    Harness h;
    LoggingScreen& d = h.make("d");
    h.system.push_modal_screen(&d);
    h.system.calculate();
    h.system.pop_screen();
    // A plain push, queued behind the pop, so the screen leaves and returns within one step. It
    // still reports modal because of its first push.
    h.system.push_screen(&d);
    h.system.calculate();
    EXPECT_TRUE(d.is_modal());
    EXPECT_TRUE(d.is_top());
}

TEST(ScreenStack, ScreenDestroyedWhileItsPushWaitsLeavesNoDanglingEntry)
{
    Harness h;
    LoggingScreen& a = h.make("a");
    LoggingScreen& b = h.make("b");
    h.system.push_screen(&a);
    h.system.push_modal_screen(&b);
    // The queue still holds a push for b at this moment. The step must neither use the dead
    // pointer nor add a null entry for it, so the stack ends as just a.
    h.destroy(b);
    h.system.calculate();
    EXPECT_EQ(stack_names(h), std::vector<std::string>{"a"});
    EXPECT_TRUE(a.is_active());
}

TEST(ScreenStack, ScreenDestroyedByAnEarlierCommandOfTheSameStepIsSkipped)
{
    Harness h;
    LoggingScreen& a = h.make("a");
    LoggingScreen& b = h.make("b");
    // Here the destruction happens in the middle of the step: a's push runs first and its hook
    // destroys b, whose push is next in the queue.
    a.m_on_activated = [&h, &b] { h.destroy(b); };
    h.system.push_screen(&a);
    h.system.push_screen(&b);
    h.system.calculate();
    EXPECT_EQ(stack_names(h), std::vector<std::string>{"a"});
}

TEST(ScreenStack, ReservedCommandThrowsAndPopCommandsClearTheStack)
{
    Harness h;
    LoggingScreen& a = h.make("a");
    LoggingScreen& b = h.make("b");
    h.system.push_screen(&a);
    h.system.push_screen(&b);
    h.system.push_screen(&h.make("c"));
    h.system.calculate();
    h.take();

    // Removes what lies above a and keeps a. Screen b logs no hooks because it was already
    // disabled and deactivated when c covered it; the second popping entry belongs to it.
    h.system.queue_command(tovak::screens::ScreenSystem::pop_to_command, &a);
    h.system.calculate();
    // Each removed entry leaves through the popping hook, so the layer above detaches it.
    EXPECT_EQ(h.take(),
        (Log{"c:before_change", "c:change_queued", "c:disabled", "c:deactivated", "sys:popping", "sys:popping",
            "a:activated", "a:enabled", "a:calculate"}));
    EXPECT_EQ(stack_names(h), std::vector<std::string>{"a"});

    h.system.queue_command(tovak::screens::ScreenSystem::pop_all_command, nullptr);
    h.system.calculate();
    EXPECT_TRUE(h.system.stack_empty());

    h.system.queue_command(tovak::screens::ScreenSystem::reserved_command, nullptr);
    try {
        h.system.calculate();
        // FAIL records the failure and returns from the test, so a missing exception does not end
        // up in the handler below.
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "NOT IMPLEMENTED");
    }
}

TEST(ScreenStack, ScreensOutlivingTheirSystemForgetIt)
{
    Log log;
    auto system = std::make_unique<LoggingSystem>(log);
    LoggingScreen screen(*system, "a", log);
    system->push_screen(&screen);
    system->calculate();
    // The system goes first, against the usual order of destruction. The screen must drop its
    // pointer, because the calls below and its own destructor still run afterwards.
    system.reset();
    EXPECT_EQ(screen.screen_system(), nullptr);
    EXPECT_FALSE(screen.is_top());
}

} // namespace
