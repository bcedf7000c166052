#pragma once
// The logo sequence: each logo fades in over a coloured background, holds and fades out, one after
// another, counted in steps of a fixed time per drawn frame, so slow frames keep the timing. A
// click or a key cuts the sequence short.
#include "library/ui/gui/BasicScreen.h"

#include <boost/shared_ptr.hpp>
#include <functional>
#include <memory>

namespace Engine {
class Color;
class Graphics;
class MemoryImage;
} // namespace Engine

namespace tovak::ui {

class LogoFaderObject {
public:
    virtual ~LogoFaderObject() = default;
    // Draws the logo with its alpha multiplied by `alpha` (0 to 1).
    virtual void draw(Engine::Graphics& g, float alpha) = 0;
};

// A logo that is one picture, copied to the destination image at 0, 0.
class ImageLogoFaderObject : public LogoFaderObject {
public:
    explicit ImageLogoFaderObject(boost::shared_ptr<Engine::MemoryImage> image) : m_image(std::move(image)) { }
    void draw(Engine::Graphics& g, float alpha) override;

private:
    boost::shared_ptr<Engine::MemoryImage> m_image;
};

// Takes clicks and key presses and tells its callback.
class CancelControl : public Control {
public:
    explicit CancelControl(std::function<void()> callback) : m_callback(std::move(callback)) { }
    EventResult accept_event(events::Event& event) override;
    EventResult on_event(events::Event& event) override;

private:
    std::function<void()> m_callback;
};

class LogoFaderScreen : public BasicScreen {
public:
    enum Phase { idle = 0, fading_in = 1, holding = 2, fading_out = 3 };

    explicit LogoFaderScreen(ScreenSystem& system);
    ~LogoFaderScreen() override;

    void on_calculate() override;
    void on_screen_control_draw(Engine::Graphics& g) override;

    void add_image(boost::shared_ptr<Engine::MemoryImage> image);
    void add_logo(boost::shared_ptr<LogoFaderObject> logo);
    void set_background_color(const Engine::Color& color);
    // The time one drawn frame advances the sequence, in seconds.
    void set_step(float seconds);
    void set_finished_callback(std::function<void()> callback);

    int phase() const;
    size_t logo_count() const;

private:
    void cancel();

    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::ui
