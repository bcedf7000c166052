#pragma once
// A level object the player sees: its catalogue name, shadow, the look and point it shows now,
// whether it is lit (when its look is a light source), the dynamic object carrying it with one
// presentation per carrier state, and the shape the game field draws it with.
#include "library/Geometry.h"
#include "logic/Obj.h"
#include "logic/Presentation.h"
#include "logic/PresentationData.h"
#include "logic/Shape.h"
#include "logic/Watched.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class DynamicObj;
class ObjData;

// Cursor kinds the level objects ask for (the cursor manager's numbers).
enum CursorKind : int32_t {
    cursor_pointer = 0,
    cursor_candle = 1,
    cursor_match = 2,
    cursor_lock_open = 3,
    cursor_lock = 4,
    cursor_magnify = 5,
    cursor_attach = 6,
    cursor_turn_on = 7,
    cursor_turn_off = 8,
};

class MaterialObj : public Obj {
public:
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    // Switches a light source on or off (posting kind 4) when it lets itself be switched.
    bool on_click() override;
    // Follows the carrier's state and asks for the light source's cursor.
    void update(float dt) override;
    // Takes the shape the game field drew.
    void on_attach() override;

    // The name of the presentation the object shows now.
    virtual std::string presentation_name() const = 0;
    // Every placement the object may show: its presentation, or the carrier's.
    virtual std::vector<Presentation> presentations() const;

    // The catalogue entry of the name; null while detached or when the catalogue lacks it.
    const ObjData* obj_data() const;
    // The catalogue entry of the presentation shown now, or null.
    boost::shared_ptr<PresentationData> presentation_data() const;
    // The drawn rectangle in the coordinates of the object's plane; all zero without a shape or
    // outside the layout's windows and planes.
    FieldRect plane_box() const;
    // Whether this object is the first living one under the mouse.
    bool is_topmost_under_mouse() const;

    void set_name(const std::string& name) { m_name = name; }
    void set_shadow(const std::string& name, const math::Vector2<float>& offset)
    {
        m_shadow_name = name;
        m_shadow_offset = offset;
    }
    void set_presentation(const Presentation& presentation) { m_presentation = presentation; }
    void set_carrier(const boost::weak_ptr<DynamicObj>& carrier, const std::vector<Presentation>& presentations)
    {
        m_carrier = carrier;
        m_carrier_presentations = presentations;
    }
    void set_lit(bool lit) { m_lit = lit; }

    // What the field draws of the object, each written through assignment or edit(), which take
    // a new revision: the field's renderer passes over an object whose revisions stayed the same.
    Watched<std::string> m_name;
    Watched<std::string> m_shadow_name;
    Watched<math::Vector2<float>> m_shadow_offset;
    Watched<bool> m_lit;
    Watched<Presentation> m_presentation;
    boost::weak_ptr<DynamicObj> m_carrier;
    std::vector<Presentation> m_carrier_presentations;
    boost::shared_ptr<Shape> m_shape;

protected:
    // The light source of the presentation shown now, or null.
    const PresentationData::LightSource* light_source() const;
};

} // namespace tovak::brakken::logic
