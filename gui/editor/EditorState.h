#pragma once
// What every part of the level editor works on: the field it edits, the snapshot document of the
// level's places, the selected place, the plane being edited, the mode, and the renderers that show
// the places on the field. The picking, the handles, the panel, the overlay and the saving each
// hold it; the editor owns it.
#include "gui/editor/PlacesWithUndo.h"
#include "gui/field/EditorInterface.h"
#include "library/Geometry.h"

#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <map>

namespace tovak::brakken::logic {
class ObjDrawingParams;
class Place;
class Presentation;
} // namespace tovak::brakken::logic

namespace tovak::brakken::gui {
class GameDesktop;
class PlaceRenderer;
} // namespace tovak::brakken::gui

namespace tovak::brakken::editor {

using Mode = gui::EditorInterface::Mode;
using enum gui::EditorInterface::Mode;

class EditorState {
public:
    using Places = PlacesWithUndo::Places;
    using PlaceIt = Places::iterator;

    explicit EditorState(gui::GameDesktop& desktop);

    bool has_selection() const { return m_selected != m_document.places().end(); }
    // The presentation of the place the game shows now; null for none or for the end.
    logic::Presentation* current(PlaceIt place);
    logic::Presentation* selected_presentation() { return has_selection() ? current(m_selected) : nullptr; }
    bool on_current_plane(PlaceIt place);
    math::Point2<float> field_point(const logic::Presentation& presentation) const;
    // Where the object's junction point lies in its warped picture; (0, 0) without a picture.
    math::Point2<float> anchor_offset(const logic::Place& place, const logic::ObjDrawingParams& params);
    // The pointer in the plane's own coordinates; false when it is not over the field's window.
    bool pointer_local(uint32_t plane, math::Point2<float>& local) const;
    float place_radius() const;

    void plane_inc();
    void plane_dec();

    // A renderer for the place, drawn by the field and remembered for picking.
    void add_place_renderer(logic::Place& place);
    void add_place_renderers();
    void detach_renderer(const logic::Place* place);
    void drop_place_renderers();

    gui::GameDesktop& m_desktop;
    uint32_t m_current_plane = 0;
    PlacesWithUndo m_document;
    PlaceIt m_selected;
    int32_t m_mode = mode_default;
    std::map<const logic::Place*, boost::weak_ptr<gui::PlaceRenderer>> m_renderers;
};

// The squared distance between two points of the field, for "within so many pixels" tests.
inline float squared_distance(const math::Point2<float>& a, const math::Point2<float>& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace tovak::brakken::editor
