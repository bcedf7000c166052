/*
 * Cuts a snapshot of the screen into horizontal bands and blits each one at its own sine offset.
 * The constructor turns the skin's settings into rates, start() takes the snapshot and rewinds
 * progress and phase, and update() advances both by one fixed step a call. on_draw() only reads
 * that state, so drawing more or less often does not change the speed. Until start() has run there
 * is no snapshot, and on_draw() stops after the backdrop.
 */
#include "gui/screens/WavePushScreenEffect.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "gui/field/DrawingOption.h"
#include "gui/screens/PushBackdrop.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/BasicScreen.h"

#include <algorithm>
#include <cmath>

namespace tovak::brakken::gui {

namespace {

constexpr const char* kSettings = "menu/wave_push_screen_effect";

float setting(const char* name) { return tovak::ui::common_skin()->float_value(kSettings, name); }

tovak::ui::App& application() { return *dynamic_cast<tovak::ui::App*>(Engine::gApplication); }

} // namespace

WavePushScreenEffect::WavePushScreenEffect(tovak::ui::BasicScreen* screen)
    : PushScreenEffect(screen), m_app(application()), m_step(static_cast<float>(m_app.update_interval()) * 0.001f)
{
    const float fade_time = setting("fade_time");
    // Negated so that a NaN counts as instant too, and the division below only sees a positive
    // time.
    m_instant = !(fade_time > 0.0f);
    // Progress per second: with a fade time of 0.5 and a step of 0.01, each update adds 0.02 and
    // the fade takes about 50 updates.
    m_fade_speed = m_instant ? 0.0f : 1.0f / fade_time;
    // Bands of at least one row, or the drawing would never get past the first.
    const int segment = static_cast<int>(setting("segment_height"));
    m_segment_height = static_cast<unsigned>(std::max(segment, 1));
    m_wave_speed = setting("wave_speed");
    m_amplitude_max = setting("wave_amplitude_max");
    m_stretching = setting("wave_stretching");
}

WavePushScreenEffect::~WavePushScreenEffect() = default;

void WavePushScreenEffect::start()
{
    m_progress = 0.0f;
    m_phase = 0.0f;
    m_snapshot.reset(snapshot(*screen()));
    if (!options::acceleration_3d.value())
        m_progress = 1.0f;
}

bool WavePushScreenEffect::update()
{
    m_phase += m_wave_speed * m_step;
    // Taken from the progress before this update's step, so the first update after a rewind swings
    // at the full maximum. At progress 0.25 and a maximum of 40 the swing is 30.
    m_amplitude = (1.0f - m_progress) * m_amplitude_max;
    if (m_instant)
        m_progress = 1.0f;
    else
        m_progress = std::min(m_progress + m_step * m_fade_speed, 1.0f);
    // False tells that the fade is complete; when start() has already set the progress to 1, the
    // first call returns it.
    return m_progress < 1.0f;
}

void WavePushScreenEffect::on_draw(Engine::Graphics& g)
{
    ProfileTimeMeasure scope("WavePushScreenEffect::on_draw");
    draw_push_backdrop(g, m_app, screen()->shade_alpha(), m_progress);
    if (!m_snapshot || g.mDestImage == nullptr)
        return;
    const int width = m_snapshot->GetWidth();
    const int height = m_snapshot->GetHeight();
    const int x0 = m_app.mWidth / 2 - width / 2;
    const int y0 = m_app.mHeight / 2 - height / 2;
    const bool software = !options::acceleration_3d.value();
    // White with only the alpha varying; the added 0.5 rounds, so progress 0.5 gives 128.
    const Engine::Color tint(255, 255, 255, static_cast<int>(m_progress * 255.0f + 0.5f));
    for (int row = 0; row < height;) {
        // The last band takes what is left: 50 rows in bands of 16 start at 0, 16, 32 and 48, the
        // last being 2 rows high.
        const int end = std::min(row + static_cast<int>(m_segment_height), height);
        Engine::Rect source(0, row, width, end - row);
        // In software drawing the bands overlap by a pixel, so no seam shows between them.
        if (software && end != height) {
            ++source.mWidth;
            ++source.mHeight;
        }
        // The row sets a band's place in the wave and the shared phase moves the whole wave on, so
        // a band strays at most the amplitude to either side of x0.
        const float x
            = static_cast<float>(x0) + std::sin(static_cast<float>(row) * m_stretching + m_phase) * m_amplitude;
        const float y = static_cast<float>(y0 + row);
        g.mDestImage->BlitAtFloat(m_snapshot.get(), x, y, source, g.mClipRect, tint, 0);
        row = end;
    }
}

} // namespace tovak::brakken::gui
