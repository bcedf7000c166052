#pragma once
// A lesson's pop-up: a framed text with an OK button below it. It may keep a part of the scene
// bright on the overlay (its highlight), light a point of a dark level, and hold a pause of the
// tutor, all of which closing gives back. Closing twice does nothing more.
#include "library/Geometry.h"
#include "library/ui/gui/Tooltip.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

namespace Engine {
class Image;
}

namespace tovak::brakken {

namespace tutor {
class Tutor;
class TutorField;
} // namespace tutor

namespace gui {

class TutorTooltip : public tovak::ui::Tooltip {
public:
    struct Highlight {
        int32_t x = 0;
        int32_t y = 0;
        boost::shared_ptr<Engine::Image> image;
    };

    // "menu/tutor/tooltip" or "menu/tutor/tooltip_with_pointer".
    explicit TutorTooltip(const std::string& skin_path);
    ~TutorTooltip() override;

    void set_text(const std::wstring& text);
    const std::wstring& text() const;
    // The text's width; 0 is a third of the screen's width.
    void set_width(int32_t width);
    void relayout();
    void set_highlight(const Highlight& highlight);
    const Highlight& highlight() const;
    void set_light_point(tutor::TutorField& field, const math::Point2<int>& point);
    void hold_pause(tutor::Tutor& tutor);
    void set_on_close(const boost::function<void()>& callback);
    void close();
    bool is_closed() const;
    tovak::ui::Control& ok_button() const;
    tovak::ui::Control& text_control() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace gui
} // namespace tovak::brakken
