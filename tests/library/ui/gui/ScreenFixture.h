/*
 * The fixture builds the application at a fixed screen size and redirects the widget manager's
 * drawing into its own picture, so frames can be compared without a window. Tests create screens
 * and probe controls through it, send messages with input and read what happened from one shared
 * log. SetUp and TearDown mirror each other, and the screens go before the application they refer
 * to.
 */
#pragma once
// Screens on a headless interface application: a 200 x 150 screen drawn into a picture of the
// test's own, screens that log their slots, and controls that log the events they see.
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Rect.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ui/gui/BasicScreen.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/Events.h"
#include "library/ui/gui/ScreenControl.h"
#include "tests/library/ui/gui/AppFixture.h"
#include "tests/support/GoldenImage.h"

#include <boost/make_shared.hpp>
#include <functional>
#include <string>
#include <vector>

namespace uitest {

using Log = std::vector<std::string>;

// A control that notes the events it is offered and, when told to, takes one kind.
class ProbeControl : public tovak::ui::Control {
public:
    ProbeControl(std::string name, Log& log) : m_name(std::move(name)), m_log(log) { }
    tovak::ui::EventResult accept_event(tovak::ui::events::Event&) override
    {
        return tovak::ui::EventResult::handled();
    }
    // The entry is written before the event is taken, so ":taken" means that someone offered the
    // event earlier already has it. Without a takes function the probe only watches.
    tovak::ui::EventResult on_event(tovak::ui::events::Event& event) override
    {
        m_log.push_back(m_name + (event.handler() != nullptr ? ":taken" : ":free"));
        if (takes && takes(event))
            return tovak::ui::EventResult::handled();
        return {};
    }
    boost::shared_ptr<Control> tooltip() override { return tip; }

    std::function<bool(tovak::ui::events::Event&)> takes;
    boost::shared_ptr<Control> tip;

private:
    std::string m_name;
    Log& m_log;
};

// Each slot adds the screen's name and the slot to the log, so the order across several screens
// can be checked in one list. Without make_effect the screen is pushed with no effect.
class SlotScreen : public tovak::ui::BasicScreen {
public:
    SlotScreen(tovak::ui::ScreenSystem& system, std::string name, Log& log)
        : BasicScreen(system, ""), m_name(std::move(name)), m_log(log)
    {
    }
    void on_escape_key() override { m_log.push_back(m_name + ":escape"); }
    void on_enter_key() override { m_log.push_back(m_name + ":enter"); }
    void on_select_press() override { m_log.push_back(m_name + ":click"); }
    void on_popped() override { m_log.push_back(m_name + ":popped"); }
    void on_push_effect_finished() override { m_log.push_back(m_name + ":effect_finished"); }
    tovak::ui::PushScreenEffect* create_push_effect() override { return make_effect ? make_effect(this) : nullptr; }

    std::function<tovak::ui::PushScreenEffect*(BasicScreen*)> make_effect;

private:
    std::string m_name;
    Log& m_log;
};

class ScreenTest : public AppTest {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;

    void SetUp() override
    {
        AppTest::SetUp();
        tovak::ui::set_screen_size(kWidth, kHeight);
        // The configuration has to be written before make_app, which creates the application.
        configure();
        make_app();
        // The application is as wide as the screen, as in the game.
        app->mWidth = kWidth;
        app->mHeight = kHeight;
        system = app->steps;
        widgets = app->mWidgetManager.get();
        picture.Create(kWidth, kHeight);
        // The manager's own image is kept so that TearDown can put it back before the picture, a
        // member of the fixture, is destroyed.
        saved_image = widgets->mImage;
        widgets->mImage = &picture;
        widgets->SetMouseRects(Engine::Rect(0, 0, kWidth, kHeight), Engine::Rect(0, 0, kWidth, kHeight));
    }
    void TearDown() override
    {
        // Screens hold on to the screen system, so they are destroyed while the application still
        // exists.
        screens.clear();
        widgets->mImage = saved_image;
        tovak::ui::set_screen_size(0, 0);
        AppTest::TearDown();
    }

    // Runs before the application is made, e.g. to write its configuration.
    virtual void configure() { }

    // A screen whose root control covers `rect`.
    SlotScreen& make_screen(const std::string& name, const Engine::Rect& rect = Engine::Rect(0, 0, kWidth, kHeight))
    {
        // Screens are held by pointer, so the returned reference stays valid when the vector
        // grows.
        screens.push_back(std::make_unique<SlotScreen>(*system, name, log));
        SlotScreen& screen = *screens.back();
        screen.control().set_dimensions(tovak::ui::Size(rect.mWidth, rect.mHeight));
        screen.control().set_position(tovak::ui::Point(rect.mX, rect.mY));
        return screen;
    }
    // A control of the screen, logging into the log.
    ProbeControl& add_probe(SlotScreen& screen, const std::string& name, const Engine::Rect& rect)
    {
        probes.push_back(std::make_unique<ProbeControl>(name, log));
        ProbeControl& probe = *probes.back();
        screen.control().add_child(probe);
        probe.set_position(tovak::ui::Point(rect.mX, rect.mY));
        probe.set_dimensions(tovak::ui::Size(rect.mWidth, rect.mHeight));
        return probe;
    }

    // Packs a point as mouse messages carry it, y in the high 16 bits and x in the low ones: (5,
    // 3) gives 3 * 65536 + 5 = 196613. The mask keeps the sign bits of a negative x out of y.
    static intptr_t at(int x, int y) { return static_cast<intptr_t>((y << 16) | (x & 0xFFFF)); }
    // Goes straight to the screen system, past the application's own message handling, with both
    // parameters cut to 32 bits.
    void input(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0)
    {
        system->process_message(message, static_cast<uint32_t>(wparam), static_cast<int32_t>(lparam));
    }
    // Empties the log as it returns it, so each check sees only what happened since the one
    // before.
    Log take()
    {
        Log result;
        result.swap(log);
        return result;
    }
    void draw_frame() { widgets->DrawScreen(); }
    TestSupport::Picture picture_of()
    {
        // The last value is the length of a row in bytes, 4 for each pixel, so 800 for 200 pixels.
        return {picture.GetBits(), picture.mWidth, picture.mHeight, picture.mWidth * 4};
    }

    // Declared before the probes and screens, which keep references to it, so it is destroyed
    // after them.
    Log log;
    StepLog* system = nullptr;
    Engine::WidgetManager* widgets = nullptr;
    Engine::MemoryImage picture;
    Engine::Image* saved_image = nullptr;
    std::vector<std::unique_ptr<ProbeControl>> probes;
    std::vector<std::unique_ptr<SlotScreen>> screens;
};

} // namespace uitest
