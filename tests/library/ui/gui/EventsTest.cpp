// The event classes answer run-time type tests as their tree says, and read the Input.
#include "library/ui/gui/Events.h"

#include "library/ui/gui/Input.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace tovak::ui;

// Checks the event classes by their run-time types and by what they read from the Input they are
// made with. Each event is held through the common base and tested with four casts, whose answers
// are compared with a table row. Cursor events ask the Input for the position whenever they are
// queried, so the Input has to outlive them.
struct Kinds {
    bool cursor;
    bool keyboard;
    bool key;
    bool select_press;
};

// A cast of a pointer gives null on a mismatch, where a cast of a reference would throw. The
// answers must stand in the order of the fields of Kinds.
Kinds KindsOf(events::Event& e)
{
    return {dynamic_cast<events::CursorEvent*>(&e) != nullptr, dynamic_cast<events::KeyboardEvent*>(&e) != nullptr,
        dynamic_cast<KeyEvent*>(&e) != nullptr, dynamic_cast<SelectPressEvent*>(&e) != nullptr};
}

TEST(Events, ClassesAnswerTypeTestsAsTheTreeSays)
{
    Input input;
    const struct {
        std::shared_ptr<events::Event> event;
        Kinds kinds;
    } cases[] = {
        {std::make_shared<KeyPressEvent>(&input, 13, 0), {false, true, true, false}},
        {std::make_shared<KeyReleaseEvent>(&input, 13), {false, true, true, false}},
        {std::make_shared<CharEvent>(&input, 'a', false), {false, true, false, false}},
        {std::make_shared<SelectPressEvent>(&input), {true, false, false, true}},
        {std::make_shared<SelectReleaseEvent>(&input), {true, false, false, false}},
        {std::make_shared<OpenEvent_>(&input), {true, false, false, false}},
        {std::make_shared<ContextPressEvent>(&input), {true, false, false, false}},
        {std::make_shared<WheelEvent>(&input, -120), {true, false, false, false}},
        {std::make_shared<PositionEvent>(&input, 1, 2), {true, false, false, false}},
    };
    for (const auto& c : cases) {
        // Through a reference to the base, typeid gives the class of the actual object, so a
        // failure names the event concerned.
        events::Event& event = *c.event;
        const Kinds kinds = KindsOf(event);
        const char* name = typeid(event).name();
        EXPECT_EQ(kinds.cursor, c.kinds.cursor) << name;
        EXPECT_EQ(kinds.keyboard, c.kinds.keyboard) << name;
        EXPECT_EQ(kinds.key, c.kinds.key) << name;
        EXPECT_EQ(kinds.select_press, c.kinds.select_press) << name;
        EXPECT_EQ(c.event->handler(), nullptr);
        EXPECT_NE(dynamic_cast<BasicEvent*>(c.event.get()), nullptr);
    }
}

TEST(Events, CursorEventsReadTheInputsPositionNow)
{
    Input input;
    input.set_position(5, 6);
    PositionEvent moved(&input, 2, -1);
    // Moves the input after the event was made: the event now answers (7, 5) and not (5, 6), while
    // dx stays the 2 it was given.
    input.set_position(7, 5);
    EXPECT_EQ(moved.position(), (tovak::math::Point2<int>(7, 5)));
    EXPECT_EQ(moved.dx(), 2);
    EXPECT_EQ(KeyReleaseEvent(&input, 27).repeat(), 0);
    input.set_key_down(300, true); // out of range: ignored
    input.set_key_down(27, true);
    EXPECT_TRUE(input.is_key_down(27));
    EventResult result;
    EXPECT_FALSE(result.is_handled());
    result.set(1);
    EXPECT_TRUE(result.is_handled());
}

} // namespace
