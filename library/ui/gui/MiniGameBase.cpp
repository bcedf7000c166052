/*
 * Keeps a mini-game's play clock, pause count and cursor request, and gates the game's own step on
 * them.
 */
#include "library/ui/gui/MiniGameBase.h"

#include <cstdint>

namespace tovak::ui {

struct MiniGameBase::Impl_ {
    MiniGameBase* game;
    float play_time = 0.0f;
    int32_t pause_count = 0;
    int32_t cursor_kind = 0;
};

MiniGameBase::MiniGameBase() : m_impl(new Impl_{this, 0.0f, 0, 0}) { }
MiniGameBase::~MiniGameBase() = default;

float MiniGameBase::play_time() const { return m_impl->play_time; }
void MiniGameBase::pause() { ++m_impl->pause_count; }
void MiniGameBase::resume() { --m_impl->pause_count; }
// Two pauses need two resumes before the game runs again.
bool MiniGameBase::is_paused() const { return m_impl->pause_count > 0; }
void MiniGameBase::set_cursor_kind(int kind) { m_impl->cursor_kind = kind; }
int MiniGameBase::cursor_kind() const { return m_impl->cursor_kind; }

void MiniGameBase::update(float dt)
{
    if (is_paused())
        return;
    m_impl->play_time += dt;
    // Cleared before on_update, so a game must ask for its cursor again on every step.
    m_impl->cursor_kind = 0;
    on_update(dt);
}

} // namespace tovak::ui
