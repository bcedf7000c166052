#pragma once
// A mini-game that does nothing by itself and is never complete, for the tests of what hosts,
// pauses or teaches a game: each test overrides only what it watches.
#include "library/ui/gui/MiniGameBase.h"

namespace TestSupport {

class IdleMiniGame : public tovak::ui::MiniGameBase {
public:
    void create(const tovak::ui::MiniGameSettingsBase&) override { }
    void clear() override { }
    void draw(Engine::Graphics&) override { }
    void on_select_press() override { }
    void on_select_release() override { }
    void on_context_press() override { }
    void on_context_release() override { }
    bool is_complete() override { return false; }
    void on_update(float) override { }
};

} // namespace TestSupport
