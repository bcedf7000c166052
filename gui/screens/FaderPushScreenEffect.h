#pragma once
// The push effect of the quest dialog and scenario screens: the new screen's picture fades in
// over a darkening backdrop in a given time.
#include "library/ui/gui/PushScreenEffect.h"

#include <memory>

namespace tovak::ui {
class App;
class BasicScreen;
} // namespace tovak::ui

namespace tovak::orvane {

class FaderPushScreenEffect : public tovak::ui::PushScreenEffect {
public:
    FaderPushScreenEffect(tovak::ui::BasicScreen* screen, tovak::ui::App& app, float fade_time);
    ~FaderPushScreenEffect() override;

    void start() override;
    bool update() override;
    void on_draw(Engine::Graphics& g) override;

    float progress() const { return m_progress; }

private:
    tovak::ui::App& m_app;
    float m_step;
    std::unique_ptr<Engine::MemoryImage> m_snapshot;
    float m_progress = 0.0f;
    float m_speed;
    bool m_instant; // a fade time of 0 or less
};

} // namespace tovak::orvane
