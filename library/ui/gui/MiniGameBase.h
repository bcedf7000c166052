#pragma once
// What every mini-game offers to its host screen: it is built from a settings record, fed time
// and mouse input, drawn, asked whether it is complete, and keeps a play clock that stands still
// while the game is paused. Pauses are counted, so each pause is balanced by one resume. Each
// step the game may ask for a cursor, which the host reads afterwards.
#include <memory>

namespace Engine {
class Graphics;
}

namespace tovak::ui {

// The base of each game's settings record, so that the host can hold any of them.
class MiniGameSettingsBase {
public:
    virtual ~MiniGameSettingsBase() = default;
};

class MiniGameBase {
public:
    MiniGameBase();
    virtual ~MiniGameBase();
    MiniGameBase(const MiniGameBase&) = delete;
    MiniGameBase& operator=(const MiniGameBase&) = delete;

    virtual void create(const MiniGameSettingsBase& settings) = 0;
    virtual void clear() = 0;
    virtual void draw(Engine::Graphics& graphics) = 0;
    virtual void on_select_press() = 0;
    virtual void on_select_release() = 0;
    virtual void on_context_press() = 0;
    virtual void on_context_release() = 0;
    virtual bool is_complete() = 0;
    // The game's own per-step update; not called while paused.
    virtual void on_update(float dt) = 0;

    // Seconds played while not paused.
    float play_time() const;
    void pause();
    // Has no lower bound: extra resumes make a later pause ineffective until the count rises
    // above 0 again.
    void resume();
    bool is_paused() const;
    // Once per fixed step: unless paused, adds dt to the play time, puts the cursor kind back to
    // 0 and calls on_update.
    void update(float dt);

    // The cursor this step asks for: 0 nothing, 1 over something that can be taken, 2 holding,
    // 3 holding within reach of its place; games may use other numbers of their own.
    void set_cursor_kind(int kind);
    int cursor_kind() const;

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::ui
