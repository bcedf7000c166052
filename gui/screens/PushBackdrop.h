#pragma once
// The backdrop the push effects fade their screen in over: the window filled with black at the
// pushed screen's shade level times the effect's progress.
namespace Engine {
class Graphics;
}

namespace tovak::ui {
class App;
}

namespace tovak::brakken::gui {

// The graphics' colour is kept.
void draw_push_backdrop(Engine::Graphics& g, const tovak::ui::App& app, float shade, float progress);

} // namespace tovak::brakken::gui
