/*
 * Fades a new screen in from a picture of it taken when the effect starts, so what changes on the
 * screen during the fade does not show. Each update moves the progress towards 1, and drawing uses
 * that one value for both the backdrop and the snapshot's opacity.
 */
#include "gui/screens/FaderPushScreenEffect.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "gui/screens/PushBackdrop.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/BasicScreen.h"

#include <algorithm>

namespace tovak::orvane {

// The step is read once, here: a fade of 0.5 s at 20 ms a tick has speed 2 and adds 0.04 an
// update, 25 updates in all.
FaderPushScreenEffect::FaderPushScreenEffect(tovak::ui::BasicScreen* screen, tovak::ui::App& app, float fade_time)
    : PushScreenEffect(screen), m_app(app), m_step(static_cast<float>(app.update_interval()) * 0.001f),
      m_speed(fade_time > 0.0f ? 1.0f / fade_time : 0.0f), m_instant(!(fade_time > 0.0f))
{
}

FaderPushScreenEffect::~FaderPushScreenEffect() = default;

void FaderPushScreenEffect::start()
{
    m_progress = 0.0f;
    m_snapshot.reset(snapshot(*screen()));
}

bool FaderPushScreenEffect::update()
{
    m_progress = m_instant ? 1.0f : std::min(m_progress + m_speed * m_step, 1.0f);
    // True means the fade is still running.
    return m_progress < 1.0f;
}

void FaderPushScreenEffect::on_draw(Engine::Graphics& g)
{
    ProfileTimeMeasure scope("FaderPushScreenEffect::on_draw");
    brakken::gui::draw_push_backdrop(g, m_app, screen()->shade_alpha(), m_progress);
    if (!m_snapshot || g.mDestImage == nullptr)
        return;
    const int width = m_snapshot->GetWidth();
    const int height = m_snapshot->GetHeight();
    g.mDestImage->Blit(m_snapshot.get(), m_app.mWidth / 2 - width / 2, m_app.mHeight / 2 - height / 2,
        Engine::Rect(0, 0, width, height), Engine::Color(255, 255, 255, static_cast<int>(m_progress * 255.0f + 0.5f)),
        0);
}

} // namespace tovak::orvane
