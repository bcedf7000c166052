#pragma once
// The jigsaw puzzle as its host sees it: made from its settings, it cuts the pieces, scatters the
// loose ones over the screen around the picture's place, lets the left button drag them home and
// is complete once every piece lies at home.
#include "library/Geometry.h"
#include "library/ui/gui/MiniGameBase.h"

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

namespace Engine {
class Image;
}

namespace tovak::puzzle {

class Piece;
class PuzzleSettings;

class Puzzle : public ui::MiniGameBase {
public:
    Puzzle();
    ~Puzzle() override;

    // Takes a copy of the PuzzleSettings it is given; raises the cutting's errors.
    void create(const ui::MiniGameSettingsBase& settings) override;
    void clear() override;
    void draw(Engine::Graphics& graphics) override;
    void on_select_press() override;
    void on_select_release() override;
    void on_context_press() override { }
    void on_context_release() override { }
    bool is_complete() override;
    void on_update(float dt) override;

    math::Point2i mouse_position() const;
    math::Point2i image_pos() const;
    // The topmost loose piece under the mouse, or none.
    Piece* piece_at_mouse() const;
    // Valid from `create` until `clear`.
    const PuzzleSettings& settings() const;
    // In the order they were cut, which is also the order of drawing and picking.
    const std::vector<boost::shared_ptr<Piece>>& pieces() const;
    // The picture's place; none when the background did not load.
    const boost::shared_ptr<Engine::Image>& background() const;

private:
    void build();

    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::puzzle
