#pragma once
// Draws one level object of a running game: its current presentation through its own drawer, its
// shadow, the outline while it is the first pick of a pair, the fire of a lit light source, the
// tip stars, and its title in the debug view. It builds the object's pictures ahead of play on the
// level-loading thread and hands the logic the object's shape.
#include "Core/ImageLoader.h"
#include "gui/render/BasicObjRenderer.h"
#include "gui/render/ObjDrawer.h"
#include "logic/Presentation.h"

#include <cstdint>
#include <limits>
#include <string>

namespace tovak::ui {
class AnimationSpot;
}

namespace tovak::brakken::logic {
class Game;
}

namespace tovak::brakken::gui {

class ObjShape;

class ObjRenderer : public BasicObjRenderer {
public:
    // The font of the objects' titles in the debug view.
    static constexpr const char* kTitleFont = "font/object-title";

    ObjRenderer(FieldServices* desktop, const boost::shared_ptr<logic::MaterialObj>& obj);
    ~ObjRenderer() override;

    void draw_info(Engine::Graphics& g) override;
    void draw(Engine::Graphics& g) override;
    void draw_shadow(Engine::Graphics& g) override;
    void update(float dt) override;
    bool still_key(DrawKey& key) override;
    // A static object with no fire burning and no tips to come, as the last update left it.
    bool quiet() const override { return as_last_updated(); }

    // A new shape on the drawer, for the logic's object.
    boost::shared_ptr<ObjShape> shape() { return m_drawer.make_shape(); }
    // The field's tip reaction: the configured number of tip effects, one per configured interval
    // of game time from the next update; an object hidden in a living carrier passes the tip on to
    // the carrier.
    void start_tips_lights();
    // Builds every presentation the object may show, with the parameters each will be drawn with,
    // so that play needs no image work; writes error lines and builds nothing once the object is
    // gone.
    void create_image_cache();

    // The built picture the object's next draw blits, when the image cache holds it already;
    // empty otherwise. Builds nothing.
    boost::shared_ptr<Engine::MemoryImage> built_picture();

    // The next update reads the object in full, as after a change to it: what a still object is
    // drawn as when nothing is passed over.
    void read_in_full()
    {
        m_seen = {};
        DrawKey::next_revision();
    }

    ObjDrawer& drawer() { return m_drawer; }
    // The fire of the object's light source, or empty.
    const boost::shared_ptr<ui::AnimationSpot>& light_spot() const { return m_light_spot; }
    uint32_t tips_lights_left() const { return m_tips_lights_left; }

private:
    // The name of the presentation the object shows now. A static object's comes from the
    // catalogue entry of its own name: it is looked up again only when the object's name, its
    // game, the catalogue or the catalogue's number of objects changes, not in every frame. (An
    // entry is only ever replaced by one of the same presentation: the editor's masks.)
    const std::string& presentation_name_of(const logic::MaterialObj& obj);
    // Whether the object, its presentation's revision, its name's lookup, its shadow and lit flag
    // are as the last update left them, with nothing of its own to advance: update has nothing to
    // do then. Without reading the presentation itself.
    bool as_last_updated() const;
    // A new fire spot for the presentation's light source, or none.
    void renew_light_spot(const logic::MaterialObj& obj);
    void place_light_spot(const logic::MaterialObj& obj, float dt);
    void spawn_tip_light(const logic::MaterialObj& obj);

    // What the still path reads in every frame comes first, close together.
    // The revisions of what the object shows, as the last update left them (~0: no update yet).
    struct Revisions {
        uint64_t name = ~uint64_t{0};
        uint64_t shadow_name = ~uint64_t{0};
        uint64_t shadow_offset = ~uint64_t{0};
        uint64_t lit = ~uint64_t{0};
        uint64_t presentation = ~uint64_t{0};
        bool operator==(const Revisions&) const = default;
    };
    static Revisions seen_revisions(const logic::MaterialObj& obj);
    Revisions m_seen;
    // Taken anew whenever the presentation, its name or the shadow changes.
    uint64_t m_revision;
    // What presentation_name_of last answered for (m_name_now below); m_name_renewed from its
    // every new answer until the next update has compared it with m_presentation_name.
    const logic::MaterialObj* m_named_obj = nullptr;
    const logic::Game* m_named_game = nullptr;
    const void* m_named_catalogue = nullptr;
    size_t m_named_catalogue_size = 0;
    uint32_t m_tips_lights_left = 0;
    bool m_name_renewed = true;
    bool m_named_static = false;
    // Whether the object was lit at the last update.
    bool m_lit = false;
    // Where m_presentation puts the object, and whether it draws anything (shown, with a name).
    struct Placement {
        int32_t window = 0;
        int32_t plane = -1;
        math::Point2<float> point;
        bool shown = false;
        bool draws = false;
    };
    Placement m_placement;
    boost::shared_ptr<ui::AnimationSpot> m_light_spot;
    ObjDrawer m_drawer;
    std::string m_presentation_name;
    logic::Presentation m_presentation;
    core::SharedImage m_light_image; // what the fire spot draws
    // The shadow the object cast at the last update.
    std::string m_shadow_name;
    math::Vector2<float> m_shadow_offset;
    // What presentation_name_of last answered, and the name it answered for.
    std::string m_name_now;
    std::string m_named_for;
    float m_next_tip_light_time = std::numeric_limits<float>::infinity();
};

} // namespace tovak::brakken::gui
