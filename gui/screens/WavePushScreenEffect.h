#pragma once
// The push effect of the game's dialogs: the new screen's picture wobbles sideways in horizontal
// bands whose swing dies out while it fades in over a darkening backdrop. Without 3-D
// acceleration it ends at once. Its settings come from the common skin's
// "menu/wave_push_screen_effect".
#include "library/ui/gui/PushScreenEffect.h"

#include <memory>

namespace tovak::ui {
class App;
class BasicScreen;
} // namespace tovak::ui

namespace tovak::brakken::gui {

class WavePushScreenEffect : public tovak::ui::PushScreenEffect {
public:
    // A missing or non-numeric setting raises the common skin's error.
    explicit WavePushScreenEffect(tovak::ui::BasicScreen* screen);
    ~WavePushScreenEffect() override;

    void start() override;
    bool update() override;
    void on_draw(Engine::Graphics& g) override;

    float progress() const { return m_progress; }
    float amplitude() const { return m_amplitude; }

private:
    tovak::ui::App& m_app;
    float m_step;
    std::unique_ptr<Engine::MemoryImage> m_snapshot;
    float m_progress = 0.0f;
    float m_fade_speed;
    bool m_instant; // a fade time of 0 or less
    unsigned m_segment_height;
    float m_phase = 0.0f;
    float m_amplitude = 0.0f;
    float m_wave_speed;
    float m_amplitude_max;
    float m_stretching;
};

} // namespace tovak::brakken::gui
