#include "library/ui/gui/MiniGameBase.h"

#include <cstdint>

namespace tovak::ui {

struct MiniGameBase::Impl_ {
    MiniGameBase* game;
    float play_time = 0.0f;
    int32_t pause_count = 0;
};

MiniGameBase::MiniGameBase() : m_impl(new Impl_{this, 0.0f, 0}) { }
MiniGameBase::~MiniGameBase() = default;

float MiniGameBase::play_time() const { return m_impl->play_time; }
void MiniGameBase::pause() { ++m_impl->pause_count; }
void MiniGameBase::resume() { --m_impl->pause_count; }
bool MiniGameBase::is_paused() const { return m_impl->pause_count > 0; }

void MiniGameBase::update(float dt)
{
    if (is_paused())
        return;
    m_impl->play_time += dt;
    on_update(dt);
}

} // namespace tovak::ui
