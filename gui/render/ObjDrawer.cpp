#include "gui/render/ObjDrawer.h"

#include "Core/Contour.h"
#include "Core/ImageCache.h"
#include "Core/ObjsSettings.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/ColorPipeline.h"
#include "gui/render/DrawKey.h"
#include "gui/render/FieldServices.h"
#include "gui/render/ImageWarp.h"
#include "gui/render/ObjShape.h"
#include "gui/render/RenderSettings.h"
#include "library/Logger.h"
#include "logic/Game.h"

#include <array>
#include <boost/core/null_deleter.hpp>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tovak::brakken::gui {

namespace {
Logger g_drawer_log("Brakken.ObjDrawer", Logger::info);

// A field shows one picture with the same parameters many times over (a tree, a row of
// apples): the drawers of such objects share one built picture instead of each building
// its own copy, and with it one texture.
struct SharedBuild {
    boost::weak_ptr<Engine::Image> source;
    logic::ObjDrawingParams params;
    math::Vector2<float> junction;
    boost::weak_ptr<Engine::MemoryImage> image;
    boost::weak_ptr<Engine::MemoryImage> drawn_image;
    float width = 0.0f;
    float height = 0.0f;
    math::Point2<float> offset;
};

std::mutex& shared_builds_lock()
{
    static std::mutex lock;
    return lock;
}

std::vector<SharedBuild>& shared_builds()
{
    static std::vector<SharedBuild> builds;
    return builds;
}

// While a level loads, several threads build drawers' pictures at once. Drawers building from one
// source picture take turns, so that the later ones find what the first built and share it as
// they would one after the other; other sources go on meanwhile.
std::mutex& source_turn(const Engine::Image* source)
{
    static std::array<std::mutex, 64> turns;
    // Pictures lie well over 64 bytes apart.
    return turns[(reinterpret_cast<std::uintptr_t>(source) >> 6) % turns.size()];
}

bool same_source(const SharedBuild& build, const core::SharedImage& source)
{
    return source && build.source.lock() == source;
}

// Takes a picture another drawer built from the same source with the same parameters; false
// when there is none alive.
bool take_shared(PresentationCache& entry, const core::SharedImage& source, const logic::ObjDrawingParams& params,
    const math::Vector2<float>& junction)
{
    std::lock_guard<std::mutex> guard(shared_builds_lock());
    for (const SharedBuild& build : shared_builds()) {
        if (!same_source(build, source) || !(build.params == params) || !(build.junction == junction))
            continue;
        boost::shared_ptr<Engine::MemoryImage> image = build.image.lock();
        boost::shared_ptr<Engine::MemoryImage> drawn = build.drawn_image.lock();
        if (!image || !drawn)
            continue;
        entry.m_params = params;
        entry.m_image = std::move(image);
        entry.m_drawn_image = std::move(drawn);
        entry.m_width = build.width;
        entry.m_height = build.height;
        entry.m_offset = build.offset;
        return true;
    }
    return false;
}

// Offers what `entry` built for others (or, after a change of the source's pixels, forgets
// what was built from it before).
void share(
    const PresentationCache& entry, const core::SharedImage& source, const math::Vector2<float>& junction, bool offer)
{
    std::lock_guard<std::mutex> guard(shared_builds_lock());
    std::vector<SharedBuild>& builds = shared_builds();
    std::erase_if(builds, [&](const SharedBuild& build) {
        return build.source.expired() || build.image.expired() || build.drawn_image.expired()
            || (!offer && same_source(build, source));
    });
    if (offer && entry.m_image && entry.m_drawn_image)
        builds.push_back({source, entry.m_params, junction, entry.m_image, entry.m_drawn_image, entry.m_width,
            entry.m_height, entry.m_offset});
}

} // namespace

ObjDrawer::ObjDrawer(FieldServices* desktop) : m_desktop(desktop), m_self(this, boost::null_deleter()) { }

ObjDrawer::~ObjDrawer() = default;

void ObjDrawer::draw(Engine::Graphics& g, const std::string& name, const math::Point2<float>& position,
    const logic::ObjDrawingParams& params, bool contour)
{
    m_current = find_cache(name, params).get();
    if (!m_current)
        return;
    if (m_current->m_drawn_image) {
        m_drawn = true;
        m_position = {position.x - m_current->m_offset.x, position.y - m_current->m_offset.y};
        Engine::MemoryImage* finished = m_current->m_drawn_image.get();
        if (m_desktop->acceleration_3d())
            g.DrawImageAtFloat(finished, m_position.x, m_position.y);
        else
            g.DrawImage(finished, static_cast<int>(m_position.x), static_cast<int>(m_position.y));
    }
    if (contour)
        draw_contour(g, *m_current);
    if (settings::draw_image_visible_box.value())
        draw_visible_box(g);
}

boost::shared_ptr<PresentationCache> ObjDrawer::find_cache(
    const std::string& name, const logic::ObjDrawingParams& params)
{
    const boost::shared_ptr<logic::PresentationData> data = m_desktop->game().objs_data().presentation(name);
    if (!data)
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_last_name.str() != name)
        m_last_name = InternedName(name);
    const InternedName key = m_last_name;
    boost::shared_ptr<PresentationCache>& entry = m_caches[key];
    if (!entry) {
        entry = boost::make_shared<PresentationCache>();
        entry->m_name = key;
    } else if (entry->m_params == params && data->m_changed_rect.empty()) {
        return entry;
    } else if (!(entry->m_params == params)) {
        entry->m_image.reset();
    }
    build(*entry, name, params);
    return entry;
}

boost::shared_ptr<Engine::MemoryImage> ObjDrawer::built_image(
    const std::string& name, const logic::ObjDrawingParams& params)
{
    const boost::shared_ptr<logic::PresentationData> data = m_desktop->game().objs_data().presentation(name);
    if (!data || !data->m_changed_rect.empty())
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_caches.find(InternedName(name));
    if (found == m_caches.end() || !found->second || !(found->second->m_params == params))
        return {};
    return found->second->m_drawn_image;
}

void ObjDrawer::build(PresentationCache& entry, const std::string& name, const logic::ObjDrawingParams& params)
{
    // The field learns of every picture built, whichever renderer's drawer builds it.
    DrawKey::next_revision();
    const core::SharedImage loaded = m_desktop->image_cache().get_object_image(name);
    auto* source = dynamic_cast<Engine::MemoryImage*>(loaded.get());
    if (!source || source->GetCelWidth() <= 0 || source->GetCelHeight() <= 0) {
        entry.m_image.reset();
        entry.m_drawn_image.reset();
        entry.m_contour.reset();
        return;
    }
    std::lock_guard<std::mutex> turn(source_turn(loaded.get()));
    logic::PresentationData& data = *m_desktop->game().objs_data().presentation(name);
    const bool unchanged = data.m_changed_rect.empty();
    if (unchanged && take_shared(entry, loaded, params, data.m_junction_point)) {
        ++entry.m_version;
        entry.m_contour.reset();
        return;
    }
    // A picture shared with other drawers is not written in place: this one gets its own.
    if (!unchanged && entry.m_image && entry.m_image.use_count() > 1)
        entry.m_image.reset();
    entry.m_params = params;
    process_colors(*source, entry.m_image, data.m_changed_rect, params);
    entry.m_width = static_cast<float>(entry.m_image->GetCelWidth());
    entry.m_height = static_cast<float>(entry.m_image->GetCelHeight());
    // Written only when set, so that builds on two threads never write the shared record at once.
    if (!(data.m_changed_rect == logic::PresentationData::ChangedRect()))
        data.m_changed_rect = {};
    warp_image(entry, data.m_junction_point);
    ++entry.m_version;
    entry.m_contour.reset();
    share(entry, loaded, data.m_junction_point, unchanged);
}

void ObjDrawer::draw_contour(Engine::Graphics& g, PresentationCache& entry)
{
    const int width = static_cast<int>(core::settings::contour_width.value());
    if (!entry.m_contour && entry.m_drawn_image)
        entry.m_contour = core::create_contour(
            *entry.m_drawn_image, entry.m_params.m_alpha, core::settings::contour_colour(), width);
    if (!entry.m_contour)
        return;
    const int mode = g.GetDrawMode();
    g.SetDrawMode(Engine::DRAWMODE_ADDITIVE);
    const float w = static_cast<float>(width);
    g.DrawImageAtFloat(entry.m_contour.get(), m_position.x - w, m_position.y - w);
    g.SetDrawMode(mode);
}

void ObjDrawer::draw_visible_box(Engine::Graphics& g) const
{
    const logic::FieldRect box = visible_box();
    const int left = static_cast<int>(box.left), top = static_cast<int>(box.top);
    const Engine::Color previous = g.GetColor();
    g.SetColor(Engine::Color(255, 255, 255));
    g.DrawRect(left, top, static_cast<int>(box.right) - left, static_cast<int>(box.bottom) - top);
    g.SetColor(previous);
}

void ObjDrawer::clear_caches()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_caches.clear();
    m_current = nullptr;
    DrawKey::next_revision();
}

boost::shared_ptr<Engine::MemoryImage> ObjDrawer::image() const
{
    return m_current ? m_current->m_drawn_image : boost::shared_ptr<Engine::MemoryImage>();
}

bool ObjDrawer::is_ready() const { return m_current && m_current->m_drawn_image && m_current->m_image && m_drawn; }

boost::shared_ptr<ObjShape> ObjDrawer::make_shape() { return boost::make_shared<ObjShape>(m_self); }

} // namespace tovak::brakken::gui
