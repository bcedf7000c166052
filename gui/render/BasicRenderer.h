#pragma once
// Everything the game field draws over its background is a renderer: a level object, a place of
// the editor, an effect, a one-off animation, the fairy, a ghost. The field advances its renderers
// once per drawing pass, drops the finished ones and draws the rest by plane (descending) and
// draw level (ascending), each group's shadows before its bodies.
#include "gui/render/DrawKey.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>

namespace Engine {
class Graphics;
}

namespace tovak::brakken::logic {
class MaterialObj;
}

namespace tovak::brakken::gui {

class FieldServices;

class BasicRenderer {
public:
    // On plane -1 until a renderer of a level object takes its presentation's plane. A renderer
    // made or dropped is a change to the field's drawing (see DrawKey::next_revision).
    BasicRenderer(FieldServices* desktop, int32_t draw_level) : m_desktop(desktop), m_draw_level(draw_level)
    {
        DrawKey::next_revision();
    }
    virtual ~BasicRenderer() { DrawKey::next_revision(); }
    BasicRenderer(const BasicRenderer&) = delete;
    BasicRenderer& operator=(const BasicRenderer&) = delete;

    // Nothing more to show: the field removes the renderer.
    virtual bool is_finished() const = 0;
    // Debug text or marks, drawn while the field's debug key is held.
    virtual void draw_info(Engine::Graphics& /*g*/) { }
    virtual void draw(Engine::Graphics& g) = 0;
    virtual void draw_shadow(Engine::Graphics& g) = 0;
    // Advances by dt seconds of field time, whether or not it is drawn afterwards.
    virtual void update(float dt) = 0;
    // The level object shown; empty for renderers that show none.
    virtual boost::weak_ptr<logic::MaterialObj> obj() const { return {}; }
    // While the game is paused, renderers answering false stay in the list undrawn.
    virtual bool visible_when_paused() const = 0;
    // Called after update: adds to the key everything the next draw_shadow and draw depend on, so
    // that a frame adding the same words draws the same pixels; false when the renderer cannot
    // tell (it moves or animates by itself), and the field then draws it, and all drawn after
    // it, anew every frame.
    virtual bool still_key(DrawKey& /*key*/) { return false; }
    // Called after update: true when, until a watched value, a DrawKey revision, a picture's
    // pixels or the game-wide state (planes, windows, pause, the pair picked, the catalogue)
    // changes, the next updates change nothing and still_key writes the same words. The field
    // then passes over the renderer in frames where none of that changed.
    virtual bool quiet() const { return false; }

    int32_t plane() const { return m_plane; }
    int32_t draw_level() const { return m_draw_level; }

protected:
    FieldServices* m_desktop; // not owned
    int32_t m_draw_level;
    int32_t m_plane = -1;
};

} // namespace tovak::brakken::gui
