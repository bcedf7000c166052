/*
 * Holds no state: update ignores its arguments and draw leaves the graphics untouched.
 */
#include "gui/MainMenuEffects.h"

namespace tovak::brakken::gui {

MainMenuEffects::MainMenuEffects() = default;
MainMenuEffects::~MainMenuEffects() = default;

void MainMenuEffects::update(float, const math::Point2<int>&, bool) { }

void MainMenuEffects::draw(Engine::Graphics&) { }

} // namespace tovak::brakken::gui
