#pragma once
// The framed pop-up: a nine-part frame cut from one skin image (the resource whose id is the
// skin path), with border and padding sizes from the skin, around one content control. The frame
// can be mirrored left-right and top-bottom so that a pointer-shaped corner faces its target.
#include "engine/types/Rect.h"
#include "library/ui/gui/Control.h"

#include <array>
#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

namespace Engine {
class MemoryImage;
} // namespace Engine

namespace tovak::ui {

class Tooltip : public Control {
public:
    // Border sizes are the ints "left", "top", "right", "bottom" of S + "/border"; a padding side
    // missing from S + "/padding" takes the border's.
    explicit Tooltip(const std::string& skin_path);
    // Taken off the widget manager's popup first when shown.
    ~Tooltip() override;

    void on_draw(Engine::Graphics& g) override;

    // The control becomes a child at the padding's corner; the tooltip measures padding plus it.
    void set_content(const boost::shared_ptr<Control>& content);
    const boost::shared_ptr<Control>& content() const;
    // Twice in one direction gives back the unflipped frame.
    void flip_horizontally();
    void flip_vertically();
    bool flipped_horizontally() const;
    bool flipped_vertically() const;
    int padding_left() const;
    int padding_top() const;
    int padding_right() const;
    int padding_bottom() const;
    int border_left() const;
    int border_top() const;
    int border_right() const;
    int border_bottom() const;

    // The source rectangles of the nine parts of a width x height image with those borders, in
    // the order left, top, right, bottom edge, centre, top-left, top-right, bottom-left,
    // bottom-right corner.
    static std::array<Engine::Rect, 9> frame_parts(int width, int height, int left, int top, int right, int bottom);

private:
    void cut(const Engine::MemoryImage& frame);
    void rebuild();
    void place_content();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tovak::ui
