#pragma once
// The pipe game: a board of pipe elements, most of which turn by quarter turns when clicked
// (clockwise with the select button, counter-clockwise with the context button), complete once
// every required pair of cells is joined by an open run of pipe from its source to its target;
// the flow lights the elements it reaches. The host feeds it steps and button presses; the mouse
// is read through the settings' function.
#include "library/ui/gui/MiniGameBase.h"
#include "pipe/Sides.h"

#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

namespace Engine {
class Image;
}

namespace tovak::pipe {

class PipeElement;
class PipeSettings;

class PipeConnection : public ui::MiniGameBase {
public:
    PipeConnection();
    ~PipeConnection() override;

    // Keeps a copy of the settings and builds the board, turning the turnable elements at random
    // and again (up to ten times) while that leaves it solved. Raises, naming the board and the key,
    // when the settings name no cells or kinds, a pair off the board, a side by another letter, or
    // a turnable kind whose pictures do not load.
    void create(const ui::MiniGameSettingsBase& settings) override;
    void clear() override;
    void draw(Engine::Graphics& graphics) override;
    void on_select_press() override;
    void on_select_release() override { }
    void on_context_press() override;
    void on_context_release() override { }
    // Every pair joined; a board without pairs is complete.
    bool is_complete() override;
    void on_update(float dt) override;

    const PipeSettings& settings() const;
    // The element of a cell, null off the board.
    PipeElement* element(Cell cell) const;
    PipeElement* element_at_mouse() const;
    // Whether the flow from some pair's source reaches the cell through one of its openings.
    bool is_lit(Cell cell);
    // The picture of a file path, loaded once (missing ones too) through the game data's image
    // loader and kept for the game's life.
    boost::shared_ptr<Engine::Image> image(const std::string& path);
    // An element turned or changed its state: what the flow reached may change.
    void element_changed();

    struct Impl_;

private:
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::pipe
