#pragma once
// The level editor as the game screen makes it for its field.
#include <memory>

namespace tovak::brakken::gui {
class EditorInterface;
class GameDesktop;
} // namespace tovak::brakken::gui

namespace tovak::brakken::editor {

std::unique_ptr<gui::EditorInterface> make_editor(gui::GameDesktop& desktop);

} // namespace tovak::brakken::editor
