#pragma once
// Draws one level object (or editor place) from its presentation: the picture is recoloured and
// warped once per name and parameters and kept, so that a frame costs one blit. It also draws the
// object's shadow and outline and answers the logic's pixel-exact questions about what it drew.
#include "gui/render/PresentationCache.h"
#include "library/Geometry.h"
#include "library/InternedName.h"
#include "library/ui/gui/AnimationSpot.h"
#include "logic/ObjDrawingParams.h"
#include "logic/Shape.h"

#include <boost/shared_ptr.hpp>
#include <map>
#include <mutex>
#include <string>

namespace Engine {
class Graphics;
class MemoryImage;
} // namespace Engine

namespace tovak::brakken::gui {

class FieldServices;
class ObjShape;

class ObjDrawer {
public:
    using PresentationCache = gui::PresentationCache;

    explicit ObjDrawer(FieldServices* desktop);
    ~ObjDrawer();
    ObjDrawer(const ObjDrawer&) = delete;
    ObjDrawer& operator=(const ObjDrawer&) = delete;

    // Blits the finished picture of the presentation so that its junction point lands on
    // `position`; with `contour`, its outline too.
    void draw(Engine::Graphics& g, const std::string& name, const math::Point2<float>& position,
        const logic::ObjDrawingParams& params, bool contour);
    // The entry of the name, built or rebuilt when the parameters differ or the presentation
    // reports a changed part; empty when the catalogue has no such presentation. Safe to call from
    // the level-loading thread.
    boost::shared_ptr<PresentationCache> find_cache(const std::string& name, const logic::ObjDrawingParams& params);
    // The finished picture of the name as last built with these parameters, without building
    // anything; empty when there is none yet (or the presentation reports a changed part).
    boost::shared_ptr<Engine::MemoryImage> built_image(const std::string& name, const logic::ObjDrawingParams& params);
    // Draws the named shadow at the position, recoloured by the parameters and turned and scaled by
    // them.
    void draw_shadow(Engine::Graphics& g, const std::string& shadow, const math::Point2<float>& position,
        const logic::ObjDrawingParams& params);
    // Forgets the entry drawn last: not ready until the next draw.
    void reset_presentation() { m_current = nullptr; }
    // Forgets every built picture (the editor's places).
    void clear_caches();

    // Where the finished picture's top-left corner was drawn last.
    math::Point2<float> position() const { return m_position; }
    // The finished picture of the entry drawn last; empty without one.
    boost::shared_ptr<Engine::MemoryImage> image() const;
    bool is_ready() const;

    // Whether the field point lies on a drawn pixel of alpha above 10.
    bool hit_test(const math::Point2<float>& point) const;
    // The box of the parameters' corners at the drawn position; zero while nothing is drawn.
    logic::FieldRect drawn_rect() const;
    // That box trimmed to the pixels of alpha above 10.
    logic::FieldRect visible_box() const;
    // A point of the processed picture (its pixels before shrinking) on the field; zero while not
    // ready.
    math::Point2<float> image_to_field(const math::Point2<float>& point) const;
    // A shape answering from this drawer while it lives.
    boost::shared_ptr<ObjShape> make_shape();

    // The entry drawn last, or null.
    const PresentationCache* current() const { return m_current; }
    // The shadow picture after the colour adjustments, or empty.
    const boost::shared_ptr<Engine::MemoryImage>& shadow_image() const { return m_shadow_image; }

private:
    // Builds the entry from the source picture: colours, then warping; false when the picture
    // does not load.
    void build(PresentationCache& entry, const std::string& name, const logic::ObjDrawingParams& params);
    void draw_contour(Engine::Graphics& g, PresentationCache& entry);
    void draw_visible_box(Engine::Graphics& g) const;
    // The finished picture of the entry drawn last, when it counts as drawn.
    Engine::MemoryImage* drawn_image() const;

    FieldServices* m_desktop; // not owned
    // Read by the field's still frames for every object: next to each other.
    PresentationCache* m_current = nullptr;
    boost::shared_ptr<Engine::MemoryImage> m_shadow_image;
    std::map<InternedName, boost::shared_ptr<PresentationCache>> m_caches;
    bool m_drawn = false;
    math::Point2<float> m_position;
    std::string m_shadow_name;
    logic::ObjDrawingParams m_shadow_params;
    ui::AnimationSpot m_shadow_spot;
    // The shadow stretched to its scale once, for the drawing without 3-D acceleration.
    boost::shared_ptr<Engine::MemoryImage> m_shadow_scaled;
    // The map is filled by the level-loading thread too.
    mutable std::mutex m_lock;
    // The name find_cache was last asked for, interned: a drawer asked for the same name frame
    // after frame takes the process-wide name pool's lock only when the name changes. Under m_lock.
    InternedName m_last_name;
    // This drawer, not owned: shapes hold a weak reference to it and answer nothing once it goes.
    boost::shared_ptr<ObjDrawer> m_self;
};

} // namespace tovak::brakken::gui
