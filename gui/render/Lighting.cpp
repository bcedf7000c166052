/*
 * Lays darkness over the field and opens it where lights shine. set_darkness loads the pictures
 * and creates the maps, and has to come before on_init_game_objs, which collects nothing without a
 * darkness. rebuild composes the light map from the darkness, the lit objects and the fixed
 * points; draw runs it again when the drawing mode or a light's position has changed. The torch
 * goes into a second map, of which just the rectangle it touched is restored on the next torch
 * frame. A null m_darkness switches the lighting off, and the other members are then left alone.
 */
#include "gui/render/Lighting.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/FieldServices.h"
#include "library/Logger.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/ConfigValue.h"
#include "library/ui/Skin.h"
#include "logic/Game.h"
#include "logic/GameSettings.h"
#include "logic/MaterialObj.h"
#include "logic/ObjsDataManager.h"
#include "logic/Shape.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <ostream>

namespace tovak::brakken::gui {

namespace {

ui::ConfigValueReadOnly<int> software_lighting_color_threshold("Lighting/@software_lighting_color_threshold", 30);

constexpr const char* kSoftwareDarkness = "data//Gui//Images//darkening_software";

std::string data_path(const std::string& name) { return ui::Skin::data_folder() + name; }

// A loaded picture whose pixels can be read: the picture itself when it keeps them in memory
// (the lighting only reads them: a copy would fault in fresh pages on every level's start),
// otherwise a memory copy of it.
boost::shared_ptr<Engine::MemoryImage> readable_picture(const core::SharedImage& image)
{
    if (!image)
        return {};
    if (boost::shared_ptr<Engine::MemoryImage> memory = boost::dynamic_pointer_cast<Engine::MemoryImage>(image))
        return memory;
    auto copy = boost::make_shared<Engine::MemoryImage>();
    copy->Create(image->GetWidth(), image->GetHeight());
    copy->ClearBits();
    Engine::Graphics g(copy.get());
    g.DrawImage(image.get(), 0, 0);
    return copy;
}

// The overlay takes the base's pixels, keeping its own buffer when the size matches.
void copy_pixels(Engine::MemoryImage& to, Engine::MemoryImage& from)
{
    to.SetBits(from.GetBits(), from.GetWidth(), from.GetHeight());
    to.SetAlphaFlags(true, true);
}

} // namespace

Lighting::Lighting(FieldServices* desktop) : m_desktop(desktop), m_software(!desktop->acceleration_3d()) { }

Lighting::~Lighting() = default;

// Asks anew on each call, while m_software keeps the mode in use for the maps; draw compares the
// two to notice a switch.
bool Lighting::software_now() const { return !m_desktop->acceleration_3d(); }

void Lighting::set_darkness(const std::string& file_name)
{
    // An empty name means a level without darkness, which ends in the reset below.
    m_darkness = file_name.empty() ? nullptr : readable_picture(core::load_image_file(file_name, false));
    // Only a dark level needs the software darkness: the others start without reading it.
    if (m_darkness && !m_software_darkness_read) {
        // Set before the load, so that a picture that fails is neither tried nor reported again on
        // later levels.
        m_software_darkness_read = true;
        m_software_darkness = readable_picture(core::load_image_file(kSoftwareDarkness, false));
        if (!m_software_darkness)
            error_log << "Lighting: the darkness picture " << kSoftwareDarkness
                      << " does not load; dark levels stay unlit" << std::endl;
    }
    // Without the software darkness there is nothing to cut holes into: the level stays as drawn.
    if (!m_darkness || !m_software_darkness) {
        // The other methods test m_darkness alone. Clearing it here lets them rely on the software
        // darkness and both maps being there whenever it is set.
        m_darkness.reset();
        return;
    }
    // Copies, because lights are written into the maps while m_darkness must stay clean for the
    // next rebuild. The light map holds plain darkness until then.
    m_light_map = boost::make_shared<Engine::MemoryImage>(*m_darkness);
    m_torch_map = boost::make_shared<Engine::MemoryImage>(*m_darkness);
    m_light_map->SetAlphaFlags(true, true);
    m_torch_map->SetAlphaFlags(true, true);
    // Left without a size here; make_torch_patch creates its pixels when the torch first needs
    // them.
    m_torch_patch = boost::make_shared<Engine::MemoryImage>();
    m_torch_map_stale = true;
}

void Lighting::on_init_game_objs()
{
    ProfileTimeMeasure profile("Lighting::on_init_game_objs()");
    if (!m_darkness)
        return;
    m_lights.clear();
    const logic::Game& game = m_desktop->game();
    for (const boost::shared_ptr<logic::Obj>& obj : game.objs()) {
        auto material = boost::dynamic_pointer_cast<logic::MaterialObj>(obj);
        if (!material)
            continue;
        boost::shared_ptr<logic::PresentationData> data = game.objs_data().presentation(material->presentation_name());
        // Objects that are not lit are listed too, as rebuild tests m_lit each time. The position
        // is a placeholder that rebuild fills in.
        if (data && data->m_light_source)
            m_lights.push_back({material, {0, 0}, {}, false, {}});
    }
    rebuild();
}

// Has to be called when an object is lit or put out: lights_moved looks at positions alone and
// skips objects that are not lit.
void Lighting::on_light_source_changed(const boost::weak_ptr<logic::MaterialObj>& obj)
{
    if (!m_darkness)
        return;
    const boost::shared_ptr<logic::MaterialObj> changed = obj.lock();
    const bool held = std::any_of(
        m_lights.begin(), m_lights.end(), [&](const Light& light) { return light.obj.lock() == changed; });
    // An object that is already gone locks to null and is not added. One without a light source
    // does no harm, since light_of returns null for it.
    if (!held && changed)
        m_lights.push_back({obj, {0, 0}, {}, false, {}});
    rebuild();
}

void Lighting::add_light_point(const math::Point2<int>& point)
{
    // The point is stored even when there is no darkness, and rebuild then returns at once; it
    // counts as soon as a later rebuild has a darkness.
    m_light_points.push_back(point);
    rebuild();
}

void Lighting::remove_light_point(const math::Point2<int>& point)
{
    // Removes one entry, so a point that was added twice needs two removals.
    const auto found = std::find(m_light_points.begin(), m_light_points.end(), point);
    if (found != m_light_points.end())
        m_light_points.erase(found);
    rebuild();
}

const std::string& Lighting::point_light_path()
{
    // Composed on first use and then kept, since draw asks for it on each frame with the torch.
    if (m_point_light_path.empty())
        m_point_light_path = data_path("gui//images//LightSource");
    return m_point_light_path;
}

// Finds the picture of an object's light and the top left corner to draw it at. A file name in the
// object's own presentation wins over the light source's picture and is placed at (0, 0). The
// result is a bare pointer that gives the caller no share in the picture, and it may be null.
Engine::Image* Lighting::light_of(Light& light, const logic::MaterialObj& obj, math::Point2<int>& position)
{
    position = {0, 0};
    const logic::Game& game = m_desktop->game();
    const std::string name = obj.presentation_name();
    boost::shared_ptr<logic::PresentationData> data = game.objs_data().presentation(name);
    if (!data || !data->m_light_source)
        return nullptr;
    const logic::PresentationData::LightSource& source = *data->m_light_source;
    const std::string& own = obj.m_presentation->file_name();
    const bool own_picture = !own.empty();
    const std::string& picture = own_picture ? own : source.m_lighting_image;
    // The path is composed again only when its origin changes, as this runs for each lit object on
    // each frame. The flag is compared along with the name because the same name leads to
    // different folders.
    if (light.picture_path.empty() || light.own_picture != own_picture || light.picture_name != picture) {
        light.picture_path = data_path(own_picture ? "gui//lightings//" + own : "gui//" + picture);
        light.picture_name = picture;
        light.own_picture = own_picture;
    }
    const std::string& path = light.picture_path;
    core::SharedImage image = m_image_cache.get_image(path);
    // Such light pictures cover the field.
    if (own_picture)
        return image.get();
    if (!image) {
        error_log << "Could not load light_source for presentation name: " << name << " image_fname = " << path
                  << std::endl;
        return nullptr;
    }
    math::Point2<float> centre;
    if (boost::shared_ptr<logic::Shape> shape = game.obj_shape(obj))
        centre = shape->image_to_field({source.m_fire_point.x, source.m_fire_point.y});
    // Moves from the fire point to the middle of the flame, as scaled for this object: a lighting
    // centre 20 to the right of the junction point at scale 0.5 adds 10.
    boost::shared_ptr<logic::PresentationData> fire = game.objs_data().presentation(source.m_fire_presentation);
    if (fire)
        centre += (fire->m_lighting_center - fire->m_junction_point) * obj.m_presentation->m_params.m_scale;
    // From the centre to the top left corner: a centre at 100.7 with a cell 64 wide gives 100 - 32
    // = 68.
    position = {
        static_cast<int>(centre.x) - image->GetCelWidth() / 2, static_cast<int>(centre.y) - image->GetCelHeight() / 2};
    return image.get();
}

// Lights the overlay where the picture falls and returns the rectangle touched, empty if there is
// none; draw keeps it as the torch's rectangle. With acceleration the light is added to the
// colours, otherwise bright pixels of the light clear the overlay's alpha.
Engine::Rect Lighting::apply(Engine::MemoryImage& overlay, Engine::Image* light, int x, int y)
{
    // The part of the light inside both the field and the overlay.
    const int right = std::min({x + light->GetWidth(), logic::game_settings().screen_width, overlay.GetWidth()});
    const int bottom = std::min({y + light->GetHeight(), logic::game_settings().screen_height, overlay.GetHeight()});
    // A light that sticks out at the left or top loses that part: x = -20 with a width of 64
    // covers columns 0 to 43 and reads the light from its column 20.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    if (right <= left || bottom <= top)
        return {};
    const Engine::Rect covered(left, top, right - left, bottom - top);
    if (!m_software) {
        overlay.Blit(light, left, top, Engine::Rect(left - x, top - y, right - left, bottom - top),
            Engine::Color::White, Engine::DRAWMODE_ADDITIVE);
        return covered;
    }
    ProfileTimeMeasure profile("apply_torch_to_alpha");
    auto* source = dynamic_cast<Engine::MemoryImage*>(light);
    if (source == nullptr)
        return {};
    // A mean of the three channels at or above the threshold is a sum at or above three times it:
    // no division and no branch for each pixel.
    const int sum_threshold = 3 * software_lighting_color_threshold.value();
    const uint32_t* from = source->GetBits();
    uint32_t* to = overlay.GetBits();
    for (int row = top; row < bottom; ++row) {
        const uint32_t* l = from + static_cast<size_t>(row - y) * source->GetWidth() + (left - x);
        uint32_t* o = to + static_cast<size_t>(row) * overlay.GetWidth() + left;
        for (int col = 0; col < right - left; ++col) {
            const uint32_t p = l[col];
            const int sum = static_cast<int>(((p >> 16) & 255u) + ((p >> 8) & 255u) + (p & 255u));
            // Clears the alpha and keeps the colour, so the darkness no longer covers that pixel.
            // With a threshold of 30 the channels 40, 30, 20 (sum 90) clear it, while 29, 30, 30
            // (sum 89) do not. As bits are just removed, overlapping lights give the same result
            // in any order.
            o[col] &= sum >= sum_threshold ? 0x00FFFFFFu : 0xFFFFFFFFu;
        }
    }
    overlay.OnBitsChanged();
    return covered;
}

// Makes the torch map equal to the light map again before the torch is applied anew. After a
// rebuild or a change of size everything is copied, otherwise just the rows and columns of the
// last torch.
void Lighting::restore_torch_map()
{
    if (m_torch_map_stale || m_torch_map->GetWidth() != m_light_map->GetWidth()
        || m_torch_map->GetHeight() != m_light_map->GetHeight()) {
        copy_pixels(*m_torch_map, *m_light_map);
        m_torch_map_stale = false;
        m_torch_rect = {};
        return;
    }
    if (m_torch_rect.mWidth <= 0 || m_torch_rect.mHeight <= 0)
        return;
    // Only last frame's torch made the two differ.
    const int width = m_light_map->GetWidth();
    const uint32_t* from = m_light_map->GetBits();
    uint32_t* to = m_torch_map->GetBits();
    for (int row = m_torch_rect.mY; row < m_torch_rect.mY + m_torch_rect.mHeight; ++row) {
        const size_t at = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(m_torch_rect.mX);
        std::copy_n(from + at, m_torch_rect.mWidth, to + at);
    }
    m_torch_map->OnBitsChanged();
    // Emptied so that make_torch_patch reports no torch if the light picture cannot be had this
    // time.
    m_torch_rect = {};
}

void Lighting::rebuild()
{
    if (!m_darkness)
        return;
    ++m_rebuilds;
    // The light map is about to change everywhere, so restoring just the last torch rectangle
    // would leave old pixels in the torch map.
    m_torch_map_stale = true;
    // Starts from the unlit darkness of the current mode, as lights can be added to a map but not
    // taken out again.
    copy_pixels(*m_light_map, m_software ? *m_software_darkness : *m_darkness);
    const logic::Game& game = m_desktop->game();
    for (Light& light : m_lights) {
        const boost::shared_ptr<logic::MaterialObj> obj = light.obj.lock();
        if (!obj || !obj->m_lit || !game.objs_data().presentation(obj->presentation_name()))
            continue;
        // light_of writes the position into the list, where lights_moved later compares it.
        if (Engine::Image* image = light_of(light, *obj, light.position))
            apply(*m_light_map, image, light.position.x, light.position.y);
    }
    if (core::SharedImage point_light = m_image_cache.get_image(point_light_path())) {
        for (const math::Point2<int>& point : m_light_points)
            apply(*m_light_map, point_light.get(), point.x - point_light->GetCelWidth() / 2,
                point.y - point_light->GetCelHeight() / 2);
    }
}

// Works out each position again without storing it, which leaves that to rebuild. Positions are
// whole pixels, so a smaller movement causes no rebuild.
bool Lighting::lights_moved()
{
    const logic::Game& game = m_desktop->game();
    for (Light& light : m_lights) {
        const boost::shared_ptr<logic::MaterialObj> obj = light.obj.lock();
        if (!obj || !obj->m_lit || !game.objs_data().presentation(obj->presentation_name()))
            continue;
        math::Point2<int> now;
        light_of(light, *obj, now);
        if (now != light.position)
            return true;
    }
    return false;
}

void Lighting::draw(Engine::Graphics& g)
{
    ProfileTimeMeasure profile("Lighting::draw");
    if (!m_darkness)
        return;
    // A switch needs the other darkness picture and the other way of applying lights, so the whole
    // map is made again. It also takes in the lights' new positions, hence the else.
    if (m_software != software_now()) {
        m_software = software_now();
        rebuild();
    } else if (lights_moved()) {
        rebuild();
    }
    const logic::Game& game = m_desktop->game();
    bool torch = false;
    if (!game.is_paused() && game.held_items().contains("torch")) {
        ProfileTimeMeasure torch_time("apply torch");
        restore_torch_map();
        if (core::SharedImage point_light = m_image_cache.get_image(point_light_path())) {
            const math::Point2<int> mouse = m_desktop->mouse_position_int();
            m_torch_rect = apply(*m_torch_map, point_light.get(), mouse.x - point_light->GetCelWidth() / 2,
                mouse.y - point_light->GetCelHeight() / 2);
        }
        torch = make_torch_patch();
    }
    ProfileTimeMeasure drawing("draw lighting");
    const int mode = g.GetDrawMode();
    // With acceleration the map's colours darken the field by multiplication; in software its
    // alpha does so in the mode already set.
    if (!m_software)
        g.SetDrawMode(Engine::DRAWMODE_MULTIPLY);
    if (torch) {
        // The light map around the torch, whose pictures made for drawing stay from frame to
        // frame, and the torch's own part: the torch map's pixels everywhere.
        const Engine::Rect& r = m_torch_rect;
        const int w = m_light_map->GetWidth(), h = m_light_map->GetHeight();
        // The four strips and the patch must not overlap, since a pixel drawn twice would be
        // darkened twice. On a map of 800 x 600 with the torch at (100, 200) and 64 x 64 in size,
        // they are 800 x 200 above, 800 x 336 below, 100 x 64 on the left and 636 x 64 on the
        // right.
        const Engine::Rect around[] = {{0, 0, w, r.mY}, {0, r.mY + r.mHeight, w, h - r.mY - r.mHeight},
            {0, r.mY, r.mX, r.mHeight}, {r.mX + r.mWidth, r.mY, w - r.mX - r.mWidth, r.mHeight}};
        for (const Engine::Rect& part : around)
            if (part.mWidth > 0 && part.mHeight > 0)
                g.DrawImage(m_light_map.get(), part.mX, part.mY, part);
        g.DrawImage(m_torch_patch.get(), r.mX, r.mY);
    } else {
        g.DrawImage(m_light_map.get(), 0, 0);
    }
    g.SetDrawMode(mode);
}

bool Lighting::make_torch_patch()
{
    const Engine::Rect& r = m_torch_rect;
    // The torch touches nothing, for example with the mouse far outside the field; draw then shows
    // the whole light map.
    if (r.mWidth <= 0 || r.mHeight <= 0)
        return false;
    // The size changes when the torch is cut off at the field's edge; otherwise the buffer is used
    // again.
    if (m_torch_patch->GetWidth() != r.mWidth || m_torch_patch->GetHeight() != r.mHeight)
        m_torch_patch->Create(r.mWidth, r.mHeight);
    // The rows have different lengths: the map's own width in the source, just the rectangle's
    // width in the patch.
    const uint32_t* from = m_torch_map->GetBits();
    uint32_t* to = m_torch_patch->GetBits();
    for (int row = 0; row < r.mHeight; ++row)
        std::copy_n(from + static_cast<size_t>(r.mY + row) * static_cast<size_t>(m_torch_map->GetWidth())
                + static_cast<size_t>(r.mX),
            r.mWidth, to + static_cast<size_t>(row) * static_cast<size_t>(r.mWidth));
    // Drawn as the maps are, so that its pixels blend as theirs would.
    m_torch_patch->SetAlphaFlags(true, true);
    m_torch_patch->OnBitsChanged();
    return true;
}

} // namespace tovak::brakken::gui
