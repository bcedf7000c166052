/*
 * Carries one logic object from its state to the screen. update() copies what the object shows
 * into members and takes a new m_revision when a copy differs; still_key() answers mainly from
 * those copies, while draw() and draw_shadow() read the live object again. The object is held
 * weakly, so the drawing methods lock it first and do nothing once it is gone. The presentation's
 * name comes through presentation_name_of(), and what that remembers also lets as_last_updated()
 * skip a whole update. A value that newly affects the drawing therefore has to reach the copies,
 * the revisions and the key.
 */
#include "gui/render/ObjRenderer.h"

#include "Core/ImageCache.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/DrawKey.h"
#include "gui/render/Effects.h"
#include "gui/render/FieldServices.h"
#include "gui/render/ImageContours.h"
#include "gui/render/ObjShape.h"
#include "gui/render/PictureFit.h"
#include "gui/render/PresentationBits.h"
#include "gui/render/RenderSettings.h"
#include "gui/render/ShadowPoint.h"
#include "library/Logger.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/AnimationSpot.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/ObjData.h"
#include "logic/PlayParams.h"
#include "logic/StaticObj.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <ostream>
#include <typeinfo>

namespace tovak::brakken::gui {

namespace {

Logger g_obj_log("Brakken.ObjRenderer", Logger::info);

// An object without a catalogue entry counts as not dynamic, so its parameters stay as the logic
// set them.
bool is_dynamic(const logic::MaterialObj& obj)
{
    const logic::ObjData* data = obj.obj_data();
    return data && data->m_kind == logic::ObjData::dynamic_kind;
}

} // namespace

// The revision is taken here so that still_key() has one before the first update. m_named_obj is
// still null then, which makes that first update run in full.
ObjRenderer::ObjRenderer(FieldServices* desktop, const boost::shared_ptr<logic::MaterialObj>& obj)
    : BasicObjRenderer(desktop, obj), m_revision(DrawKey::next_revision()), m_drawer(desktop)
{
}

ObjRenderer::~ObjRenderer() = default;

bool ObjRenderer::as_last_updated() const
{
    // The object is the one looked up by name last (its address is not taken by another while
    // it lives), a static one, so its name alone picks its presentation.
    if (m_named_obj == nullptr || !m_named_static || m_name_renewed || m_obj.expired())
        return false;
    // The bare pointer was taken from the object behind m_obj, so the expiry test above has to
    // come before this dereference.
    const logic::MaterialObj& obj = *m_named_obj;
    // read_in_full() sets m_seen back to all ones to make this comparison fail.
    if (!(seen_revisions(obj) == m_seen))
        return false;
    // The same object name can lead to another presentation once the catalogue changes, and no
    // revision of the object moves then. So the catalogue's address and entry count are compared
    // as well.
    const logic::ObjsDataManager::Data* catalogue = obj.m_game ? &obj.m_game->objs_data().data() : nullptr;
    if (obj.m_game != m_named_game || catalogue != m_named_catalogue
        || (catalogue ? catalogue->objects.size() : 0) != m_named_catalogue_size)
        return false;
    // Nothing that moves with time: a burning fire, tips still to come.
    return !(m_light_spot && m_lit) && m_tips_lights_left == 0;
}

void ObjRenderer::update(float dt)
{
    // A still object is passed over: its update would find everything as the last one left it.
    if (as_last_updated())
        return;
    // The object is locked once for the plane and level and for the rest.
    const boost::shared_ptr<logic::MaterialObj> obj = m_obj.lock();
    if (obj)
        follow(*obj);
    // One scope for the objects updated in a row (see GameDesktop's drawing pass).
    ProfileTimeMeasure profile("ObjRenderer::update", ProfileTimeMeasure::JoinRun{});
    if (!obj)
        return;
    // The reference is to m_name_now, which a later call of presentation_name_of() may overwrite.
    const std::string& name = presentation_name_of(*obj);
    // A still object's presentation holds the same bits as in the last frame: that comparison
    // runs straight through, and only a presentation that differs is compared by value.
    bool same = same_bits(obj->m_presentation, m_presentation) || obj->m_presentation == m_presentation;
    // A dynamic object's state shows a picture of its own size, anchored at its junction point.
    if (!same && is_dynamic(*obj)) {
        // The fit is written into the logic object's own presentation, not into a copy. The
        // comparison is then repeated, because a difference in size or anchor alone disappears
        // with the fit: the object looks as before and keeps its revision.
        fit_to_picture(*m_desktop, name, obj->m_presentation.edit().m_params);
        same = obj->m_presentation == m_presentation;
    }
    // The name's text is compared only when it was looked up anew since the last update.
    const bool renamed = m_name_renewed && name != m_presentation_name;
    // Cleared only after it was read for the line above; the other way round a new name would go
    // unnoticed.
    m_name_renewed = false;
    if (renamed || !same) {
        // Both copies come before what depends on them: m_placement.draws tests the name, and
        // renew_light_spot() looks the catalogue up by it.
        m_presentation_name = name;
        m_presentation = obj->m_presentation;
        m_placement = {m_presentation.m_window, m_presentation.m_plane, m_presentation.m_point, m_presentation.m_shown,
            m_presentation.m_shown && !m_presentation_name.empty()};
        // The spot takes its scale from the presentation only when it is built, so a changed
        // presentation gets a new spot.
        renew_light_spot(*obj);
        m_revision = DrawKey::next_revision();
    }
    // What else the drawing takes from the object: a new revision when it changes.
    if (obj->m_shadow_name != m_shadow_name || !(obj->m_shadow_offset == m_shadow_offset) || obj->m_lit != m_lit) {
        m_shadow_name = obj->m_shadow_name;
        m_shadow_offset = obj->m_shadow_offset;
        m_lit = obj->m_lit;
        m_revision = DrawKey::next_revision();
    }
    // An unlit fire is not advanced; lit again with the same presentation, it goes on from the
    // frame where it stopped.
    if (m_light_spot && obj->m_lit)
        place_light_spot(*obj, dt);
    // At most one tip effect starts per update. While the drawer has no image the count and the
    // time stay untouched, so the tip is put off, not lost.
    if (m_tips_lights_left > 0 && m_desktop->game_time() >= m_next_tip_light_time && m_drawer.image())
        spawn_tip_light(*obj);
    // Read last, so that it covers what this update itself wrote into the object.
    m_seen = seen_revisions(*obj);
}

// Five numbers stand for the values update() compares. A further property that changes the drawing
// needs its revision here, or a still static object would be passed over and keep its old look.
ObjRenderer::Revisions ObjRenderer::seen_revisions(const logic::MaterialObj& obj)
{
    return {obj.m_name.revision(), obj.m_shadow_name.revision(), obj.m_shadow_offset.revision(), obj.m_lit.revision(),
        obj.m_presentation.revision()};
}

const std::string& ObjRenderer::presentation_name_of(const logic::MaterialObj& obj)
{
    // Another object drops the remembered game, catalogue and name, and has its name looked up at
    // once.
    if (&obj != m_named_obj) {
        m_named_obj = &obj;
        // The exact type is asked for: an object of a class derived from StaticObj takes the path
        // below that looks the name up in every call.
        m_named_static = typeid(obj) == typeid(logic::StaticObj);
        m_named_game = nullptr;
        m_named_catalogue = nullptr;
        m_named_for.clear();
        m_name_now = obj.presentation_name();
        m_name_renewed = true;
    }
    // The name of any other object is not tied to the remembered values, so it is asked for anew
    // and flagged for update() to compare as text.
    if (!m_named_static) {
        m_name_now = obj.presentation_name();
        m_name_renewed = true;
        return m_name_now;
    }
    const logic::ObjsDataManager::Data* catalogue = obj.m_game ? &obj.m_game->objs_data().data() : nullptr;
    const size_t size = catalogue ? catalogue->objects.size() : 0;
    // One changed part is enough: a catalogue grown from 120 to 121 entries leads to a new lookup
    // even if the name comes out the same.
    if (obj.m_game != m_named_game || catalogue != m_named_catalogue || size != m_named_catalogue_size
        || obj.m_name != m_named_for) {
        m_named_game = obj.m_game;
        m_named_catalogue = catalogue;
        m_named_catalogue_size = size;
        m_named_for = obj.m_name;
        m_name_now = obj.presentation_name();
        // If draw() is the caller that meets the change, the flag stays up and keeps the next
        // update from being skipped.
        m_name_renewed = true;
    }
    return m_name_now;
}

void ObjRenderer::renew_light_spot(const logic::MaterialObj& obj)
{
    // Both are dropped first, so every early return below leaves the object without a fire.
    m_light_spot.reset();
    m_light_image.reset();
    const logic::ObjsDataManager& objects = m_desktop->game().objs_data();
    const boost::shared_ptr<logic::PresentationData> data = objects.presentation(m_presentation_name);
    if (!data || !data->m_light_source)
        return;
    const std::string& fire_name = data->m_light_source->m_fire_presentation;
    const boost::shared_ptr<logic::PresentationData> fire = objects.presentation(fire_name);
    core::SharedImage image = m_desktop->image_cache().get_object_image(fire_name);
    if (!image || !fire)
        return;
    // The row count is written into the picture the cache handed out, not into a private copy. A
    // catalogue value of 0 becomes 1, so there is at least one row of frames.
    image->mNumRows = std::max(1, static_cast<int>(fire->m_rows));
    auto spot = boost::make_shared<ui::AnimationSpot>();
    // The spot is given a bare pointer; m_light_image holds a share of the picture for as long as
    // the spot is kept here.
    spot->set_image(image.get());
    spot->set_duration(fire->m_play_time);
    if (fire->m_additive)
        spot->set_additive();
    spot->set_scale(obj.m_presentation->m_params.m_scale);
    spot->set_looped(true);
    spot->play();
    m_light_spot = spot;
    m_light_image = image;
}

void ObjRenderer::place_light_spot(const logic::MaterialObj& obj, float dt)
{
    const logic::ObjsDataManager& objects = m_desktop->game().objs_data();
    const boost::shared_ptr<logic::PresentationData> data = objects.presentation(m_presentation_name);
    const boost::shared_ptr<logic::PresentationData> fire
        = data && data->m_light_source ? objects.presentation(data->m_light_source->m_fire_presentation) : nullptr;
    // Without the fire's entry the spot keeps both its position and its frame.
    if (!fire)
        return;
    const math::Vector2<float>& fire_point = data->m_light_source->m_fire_point;
    // The object's shape answers from this drawer.
    const math::Point2<float> at = m_drawer.image_to_field({fire_point.x, fire_point.y});
    const float scale = obj.m_presentation->m_params.m_scale;
    const float spot_scale = m_light_spot->scale();
    const math::Dimensions2<int> cell = m_light_spot->cell_size();
    // Puts the fire's junction point on the object's fire point. The last term is half of what
    // scaling takes off the cell. With both scales 0.5, a cell 100 wide, a junction x of 50 and
    // at.x of 300, x becomes 300 - 25 - 25 = 250.
    m_light_spot->set_position(
        at.x - scale * fire->m_junction_point.x - (1.0f - spot_scale) * 0.5f * static_cast<float>(cell.width),
        at.y - scale * fire->m_junction_point.y - (1.0f - spot_scale) * 0.5f * static_cast<float>(cell.height));
    m_light_spot->update(dt);
}

void ObjRenderer::spawn_tip_light(const logic::MaterialObj& obj)
{
    // The count is unsigned, so the caller has to check that it is above 0. It goes down even when
    // no effect is made below.
    --m_tips_lights_left;
    // Counted from now, not from the time that was due, so a long frame causes no burst: due at
    // 10.0 but reached at 10.5 with an interval of 0.3, the next one comes at 10.8.
    m_next_tip_light_time = m_desktop->game_time() + settings::tips_lights_dtime.value();
    // The effect gets a weak pointer, so it does not keep this renderer alive.
    const boost::weak_ptr<ObjRenderer> self = boost::static_pointer_cast<ObjRenderer>(m_desktop->find_renderer(this));
    if (boost::shared_ptr<BasicRenderer> effect
        = make_tip_effect(m_desktop, m_drawer.image(), obj.m_presentation->m_params, self))
        m_desktop->add_renderer(effect);
}

void ObjRenderer::draw(Engine::Graphics& g)
{
    ProfileTimeMeasure profile("ObjRenderer::draw");
    const boost::shared_ptr<logic::MaterialObj> obj = m_obj.lock();
    if (!obj || !obj->m_presentation->m_shown)
        return;
    const std::string& name = presentation_name_of(*obj);
    if (name.empty())
        return;
    logic::Game& game = m_desktop->game();
    const math::Point2<float> position = game.field_position(obj->m_presentation);
    // Comparing the bare pointers is enough, since obj holds the object for the whole call.
    const bool contour
        = game.play_mode() == logic::PlayParams::search_pairs && game.selected().lock().get() == obj.get();
    {
        ProfileTimeMeasure drawing("m_drawer.draw()");
        m_drawer.draw(g, name, position, obj->m_presentation->m_params, contour);
    }
    // Drawn after the picture, so the fire lies on top of it.
    if (m_light_spot && obj->m_lit)
        m_light_spot->draw(g);
    if (settings::draw_images_contours.value()) {
        const boost::shared_ptr<Engine::MemoryImage> image = m_drawer.image();
        if (!image)
            return;
        const ImageContours contours(*image, obj->m_presentation->m_params);
        const Engine::Color previous = g.GetColor();
        g.SetColor(Engine::Color(255, 255, 255));
        const math::Point2<int> at = math::to_point(m_drawer.position());
        for (const auto& outline : contours.m_contours) {
            // A line from a point to itself marks a single pixel of the outline.
            for (const math::Point2<int>& p : outline)
                g.DrawLine(at.x + p.x, at.y + p.y, at.x + p.x, at.y + p.y);
        }
        // The graphics object is the caller's, so its colour is put back. The return for a missing
        // image comes before the colour is changed.
        g.SetColor(previous);
    }
}

// False means that the object has to be drawn anew; true means that the key stands for all its
// drawing depends on.
bool ObjRenderer::still_key(DrawKey& key)
{
    // Neither debug drawing is part of the key, so both rule it out.
    if (settings::draw_images_contours.value() || settings::draw_image_visible_box.value())
        return false;
    if (m_light_spot && m_lit && m_placement.shown)
        return false; // the fire burns
    // The revision stands for this renderer with the presentation, its name, the shadow and the
    // lit flag as update found them; its lowest bit for the pair's outline.
    logic::Game& game = m_desktop->game();
    const bool outlined = game.play_mode() == logic::PlayParams::search_pairs && game.selected().lock() == m_obj.lock();
    // The shift frees the lowest bit: revision 21 gives 42 without the outline and 43 with it.
    key.add((m_revision << 1) | (outlined ? 1u : 0u));
    // The position is left out here, so moving planes do not change the key of an object that
    // draws nothing.
    if (!m_placement.draws)
        return true; // nothing drawn
    // Where the planes and windows put it.
    const math::Point2<float> position = game.field_position(m_placement.window, m_placement.plane, m_placement.point);
    key.add(position.x, position.y);
    // The pictures the last draw used, with their builds and pixel changes: a picture rebuilt or
    // written in place draws anew.
    const PresentationCache* drawn = m_drawer.current();
    const Engine::MemoryImage* picture = drawn ? drawn->m_drawn_image.get() : nullptr;
    key.add(static_cast<const void*>(picture));
    const Engine::MemoryImage* shadow = m_drawer.shadow_image().get();
    key.add(static_cast<const void*>(shadow));
    // Both halves go through uint32_t first. Otherwise a low half of -1 would be sign-extended
    // over the high one; this way word(3, -1) is 0x00000003FFFFFFFF.
    const auto word = [](int32_t high, int32_t low) {
        return static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 | static_cast<uint32_t>(low);
    };
    // A missing picture counts as -1, which keeps it apart from one whose count is still 0.
    key.add(word(drawn ? drawn->m_version : -1, picture ? picture->mBitsChangedCount : -1));
    key.add(word(shadow ? shadow->mBitsChangedCount : -1, 0));
    // The key is handed the counter's address besides its value, and that address is good only as
    // long as the picture lives.
    if (picture)
        key.watch(&picture->mBitsChangedCount);
    if (shadow)
        key.watch(&shadow->mBitsChangedCount);
    return true;
}

void ObjRenderer::draw_shadow(Engine::Graphics& g)
{
    const boost::shared_ptr<logic::MaterialObj> obj = m_obj.lock();
    // The name is only tested here: an object with no presentation to show casts no shadow, though
    // the shadow has a name of its own.
    if (!obj || !obj->m_presentation->m_shown || presentation_name_of(*obj).empty())
        return;
    logic::Game& game = m_desktop->game();
    const boost::shared_ptr<logic::ShadowData> shadow = game.objs_data().shadow(obj->m_shadow_name);
    if (!shadow)
        return;
    m_drawer.draw_shadow(g, obj->m_shadow_name, shadow_point(game, obj->m_presentation, *shadow, obj->m_shadow_offset),
        obj->m_presentation->m_shadow_params);
}

void ObjRenderer::draw_info(Engine::Graphics& g)
{
    const boost::shared_ptr<logic::MaterialObj> obj = m_obj.lock();
    ui::Skin* skin = ui::skin();
    if (!obj || !skin || !obj->m_presentation->m_shown)
        return;
    // Asked of the object directly, which leaves the remembered name and its flag alone. A
    // presentation named "lamp" has its title under "menu/objs/lamp"; without such a text nothing
    // is drawn.
    const std::string name = obj->presentation_name();
    const std::string key = "menu/objs/" + name;
    Engine::Font* font = skin->find_font(kTitleFont);
    if (name.empty() || !skin->has_text(key) || !font)
        return;
    const math::Point2<float> at = m_desktop->game().field_position(obj->m_presentation);
    Engine::Font* previous_font = g.GetFont();
    const Engine::Color previous = g.GetColor();
    g.SetFont(font);
    g.SetColor(Engine::Color(255, 255, 255, 255));
    g.DrawString(skin->text(key), static_cast<int>(at.x), static_cast<int>(at.y));
    g.SetColor(previous);
    g.SetFont(previous_font);
}

void ObjRenderer::start_tips_lights()
{
    const boost::shared_ptr<logic::MaterialObj> obj = m_obj.lock();
    if (!obj)
        return;
    if (obj->m_presentation->m_shown) {
        // A second call while tips are still running starts the count over and does not add to it:
        // with 5 configured and 2 left, 5 are left again.
        m_tips_lights_left = settings::tips_lights_num.value();
        m_next_tip_light_time = m_desktop->game_time();
        // No longer quiet: the field visits it again from the next frame.
        DrawKey::next_revision();
    } else if (const boost::shared_ptr<logic::DynamicObj> carrier = obj->m_carrier.lock()) {
        m_desktop->show_tip({carrier.get()});
    }
}

boost::shared_ptr<Engine::MemoryImage> ObjRenderer::built_picture()
{
    const boost::shared_ptr<logic::MaterialObj> obj = m_obj.lock();
    if (!obj || !obj->m_presentation->m_shown)
        return {};
    const std::string name = obj->presentation_name();
    if (name.empty())
        return {};
    // As the next update fits a dynamic object's parameters to its state's picture.
    logic::ObjDrawingParams params = obj->m_presentation->m_params;
    // Equal presentations mean that the last update has already fitted the parameters. The fit
    // goes into a local copy, so asking for the picture does not alter the object.
    if (is_dynamic(*obj) && !(obj->m_presentation == m_presentation))
        fit_to_picture(*m_desktop, name, params);
    return m_drawer.built_image(name, params);
}

void ObjRenderer::create_image_cache()
{
    // Both conditions are tested and logged before the return, so the log shows which of them
    // held, or that both did.
    const bool finished = is_finished();
    if (finished)
        error_log << "ObjRenderer::create_image_cache() expired()" << std::endl;
    const boost::shared_ptr<logic::MaterialObj> obj = m_obj.lock();
    if (!obj)
        error_log << "ObjRenderer::create_image_cache() m_obj.expired()" << std::endl;
    if (finished || !obj)
        return;
    const logic::ObjData* data = obj->obj_data();
    if (!data)
        return;
    const bool dynamic = data->m_kind == logic::ObjData::dynamic_kind;
    // Every name is paired with every shown presentation: 3 names and 4 shown presentations make
    // 12 lookups.
    for (const std::string& name : data->presentation_names()) {
        for (const logic::Presentation& presentation : obj->presentations()) {
            if (!presentation.m_shown)
                continue;
            // A dynamic object is drawn with its parameters refitted to each state's picture, so
            // those are the ones built.
            logic::ObjDrawingParams params = presentation.m_params;
            if (dynamic)
                fit_to_picture(*m_desktop, name, params);
            m_drawer.find_cache(name, params);
        }
    }
}

} // namespace tovak::brakken::gui
