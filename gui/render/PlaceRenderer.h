#pragma once
// While the level editor works on the layout, the field shows the level's places rather than a
// running game's objects: each place is drawn with the object its catalogue entry names, in the
// place's current presentation, with its shadow, exactly as the game would draw it. The editor
// makes one per place; it finishes once the game leaves the editor's marking mode.
#include "gui/render/BasicRenderer.h"
#include "gui/render/ObjDrawer.h"

#include <boost/shared_ptr.hpp>

namespace tovak::brakken::logic {
class ObjData;
class Place;
class Presentation;
class PresentationData;
} // namespace tovak::brakken::logic

namespace tovak::brakken::gui {

class PlaceRenderer : public BasicRenderer {
public:
    // The place is the layout's, not owned; the editor empties it (set_place(nullptr)) to retire
    // the renderer.
    PlaceRenderer(FieldServices* desktop, logic::Place* place);

    // The marking mode is back to 0, or the place was taken away.
    bool is_finished() const override;
    void draw(Engine::Graphics& g) override;
    void draw_shadow(Engine::Graphics& g) override;
    // Follows the current presentation's plane and draw level and refits its parameters to the
    // picture of the place's object, every time, so that an edited place always matches it.
    void update(float dt) override;
    bool visible_when_paused() const override { return true; }

    void set_place(logic::Place* place) { m_place = place; }
    logic::Place* place() const { return m_place; }
    ObjDrawer& drawer() { return m_drawer; }
    // The catalogue's data of the picture the place shows; empty when it shows none.
    boost::shared_ptr<logic::PresentationData> presentation_data() const;

private:
    // The place's current presentation as stored in the place, or null.
    logic::Presentation* current_presentation() const;
    // The catalogue entry named by the place, when it is one a place can show (not a dynamic one).
    const logic::ObjData* drawn_entry() const;

    logic::Place* m_place;
    ObjDrawer m_drawer;
};

} // namespace tovak::brakken::gui
