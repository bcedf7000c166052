#pragma once
// The game field as its tutor sees it.
#include "gui/tutor/TutorHosts.h"

#include <memory>

namespace tovak::brakken::gui {
class GameDesktop;
}

namespace tovak::brakken::tutor {

std::unique_ptr<TutorField> make_desktop_tutor_field(gui::GameDesktop& desktop);

} // namespace tovak::brakken::tutor
