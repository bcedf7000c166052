// The field's drawing pass: renderers advanced, pruned, sorted by plane (descending) and draw
// level (ascending), drawn in two passes around the lighting and the panel; the darkening behind
// an object open in its separate window; the second cursor of the differences mode; the debug
// overlays. A still frame, in which nothing the quiet renderers depend on changed, advances only
// the live renderers and keeps the last frame's entries, so that its cost follows what moves,
// not how many objects the level holds.
#include "Core/GameSettingsConfig.h"
#include "Core/ObjsSettings.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/FieldHost.h"
#include "gui/field/FieldSettings.h"
#include "gui/field/GameDesktopImpl.h"
#include "gui/field/LayerCommands.h"
#include "gui/field/MirrorCursor.h"
#include "gui/render/BasicRenderer.h"
#include "gui/render/DrawKey.h"
#include "gui/render/PlaceRenderer.h"
#include "gui/render/RenderSettings.h"
#include "library/ProfileRun.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/Skin.h"
#include "library/ui/XmlFile.h"
#include "library/ui/gui/Input.h"
#include "library/ui/gui/ScreenSystem.h"
#include "logic/DynamicObj.h"
#include "logic/MaterialObj.h"
#include "logic/PresentationData.h"
#include "logic/Shape.h"
#include "logic/Watched.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace tovak::brakken::gui {

namespace {

constexpr int kInfoKey = 73; // I

// The entries from `begin` to `end`, group by group: the shadows of a group, then its bodies.
template <class Entries, class Body>
void draw_groups(Engine::Graphics& g, const Entries& entries, size_t begin, size_t end, Body body)
{
    size_t group = begin;
    while (group < end) {
        size_t next = group + 1;
        while (next < end && entries[next].plane == entries[group].plane && entries[next].level == entries[group].level)
            ++next;
        for (size_t i = group; i < next; ++i)
            entries[i].renderer->draw_shadow(g);
        for (size_t i = group; i < next; ++i)
            body(entries[i]);
        group = next;
    }
}

// A still frame visits every renderer for a few words each: the renderers some places ahead are
// fetched while the current one is asked, as the walk would otherwise wait on each in turn.
constexpr size_t kAhead = 6;

void prefetch_renderer(uintptr_t address)
{
    for (uintptr_t line = 0; line < 4; ++line)
        __builtin_prefetch(reinterpret_cast<const void*>(address + line * 64));
}

} // namespace

std::string darkening_image_path(const LevelInfo& level)
{
    ui::XmlFile file;
    if (!file.load((level.name() + ".xml").c_str()) || !file.value_exist("level/darkening/@file_name"))
        return {};
    return "data/gui/images/" + file.get_string("level/darkening/@file_name");
}

void GameDesktop::on_draw(Engine::Graphics& g)
{
    if (!is_enabled())
        return;
    // The setting is read once for the pass (the Options screen changes it between frames), and
    // forgotten after it, whichever way the pass ends.
    m_impl->drawing_acceleration_3d.reset();
    m_impl->drawing_acceleration_3d = acceleration_3d();
    struct Forget {
        std::optional<bool>& reading;
        ~Forget() { reading.reset(); }
    } forget{m_impl->drawing_acceleration_3d};
    m_impl->draw(g);
}

void GameDesktop::set_layer_cache(bool on) { m_impl->layer_cache = on; }

size_t GameDesktop::kept_layer_entries() const { return m_impl->layer.kept(); }

bool GameDesktop::passed_over_still_renderers() const { return m_impl->passed_over; }

void GameDesktop::Impl_::draw(Engine::Graphics& g)
{
    ProfileTimeMeasure scope("GameDesktop::Impl_::draw()");
    const int32_t marking_mode = game.marking_mode();
    if (marking_mode == logic::Game::kMarkingEdit) {
        g.SetColor(Engine::Color(200, 200, 200));
        g.FillRect(0, 0, core::screen_width.value(), core::screen_height.value());
    }
    const float dt = game.game_time() - last_draw_time;
    const bool paused = game.is_paused();
    // A still frame: nothing but the live renderers can have changed since the last frame.
    const bool words_taken = layer_cache && layer_usable(g, game.dyn_obj_in_separate_window().lock() != nullptr);
    bool still = false;
    if (words_taken) {
        still_current = 1 - still_current;
        DrawKey& words = still_words[still_current];
        words.clear();
        add_still_words(g, words, marking_mode, paused);
        const DrawKey& last = still_words[1 - still_current];
        still = still_recorded && words.size() == last.size()
            && std::memcmp(words.data(), last.data(), words.size() * sizeof(uint64_t)) == 0;
    }
    still_recorded = false;
    // The objects' updates in a row are timed as one, not each with readings of its own.
    ProfileRun updates;
    updated.clear();
    // Whether the last frame's entries and its quiet renderers' words hold.
    bool entries_kept = false, words_hold = false;
    if (still) {
        const auto advance_from = update_live(dt);
        entries_kept = advance_from == renderers.end();
        if (!entries_kept) {
            std::sort(updated.begin(), updated.end(), std::less<>());
            walk_renderers(dt, paused, marking_mode, advance_from);
        } else {
            // The live renderers may have changed the game-wide state the words depend on.
            DrawKey& after = still_words[2];
            after.clear();
            add_still_words(g, after, marking_mode, paused);
            const DrawKey& before = still_words[still_current];
            words_hold = after.size() == before.size()
                && std::memcmp(after.data(), before.data(), after.size() * sizeof(uint64_t)) == 0;
        }
    } else {
        walk_renderers(dt, paused, marking_mode, renderers.begin());
    }
    updates.end();
    passed_over = entries_kept;
    if (!entries_kept) {
        // A stable order by plane and level; the list order breaks ties, so the sort needs no
        // buffer of its own every frame. A frame whose entries fall in the last frame's order is
        // not sorted.
        const auto before = [](const DrawEntry& a, const DrawEntry& b) {
            if (a.plane != b.plane)
                return a.plane > b.plane;
            return a.level != b.level ? a.level < b.level : a.order < b.order;
        };
        if (!in_last_order(before))
            std::sort(entries.begin(), entries.end(), before);
        last_order.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            last_order[i] = entries[i].order;
    }
    // The entries of the second pass (below plane 0) come last.
    const size_t first_pass_end = static_cast<size_t>(
        std::partition_point(entries.begin(), entries.end(), [](const DrawEntry& e) { return e.plane >= 0; })
        - entries.begin());
    // An update may have opened an object in its separate window.
    const boost::shared_ptr<logic::DynamicObj> separate = game.dyn_obj_in_separate_window().lock();
    const bool use_layer = layer_cache && layer_usable(g, separate != nullptr);
    FieldLayer::Plan plan;
    if (use_layer) {
        // The words of the entries the last frame reused or found quiet and did not draw hold in
        // a still frame: those renderers were neither advanced nor drawn since.
        const bool reuse = words_hold && reusable_entries > 0 && layer.can_reuse(reusable_entries);
        DrawKey& key = reuse ? layer.begin_reusing(reusable_entries) : layer.begin();
        size_t i = 0;
        if (reuse) {
            i = reusable_entries;
        } else {
            add_field_words(g, key);
            layer.close_context();
        }
        size_t quiet_below = i;
        for (; i < first_pass_end; ++i) {
            if (i + kAhead < first_pass_end)
                prefetch_renderer(reinterpret_cast<uintptr_t>(entries[i + kAhead].renderer));
            if (!entries[i].renderer->still_key(key)) {
                layer.drop_open_entry();
                break;
            }
            layer.close_entry();
            if (quiet_below == i && entries[i].quiet)
                quiet_below = i + 1;
        }
        plan = layer.plan(
            g,
            [this, first_pass_end](size_t i) {
                return i == 0 || i >= first_pass_end || entries[i].plane != entries[i - 1].plane
                    || entries[i].level != entries[i - 1].level;
            },
            panel_cover(g));
        reusable_entries = std::min(quiet_below, plan.from);
        still_recorded = words_taken;
    } else {
        if (layer_cache)
            layer.forget();
        reusable_entries = 0;
    }
    bool lighting_drawn = false;
    size_t separate_index = entries.size();
    const auto draw_entry = [&](const DrawEntry& entry) {
        if (separate && entry.renderer->obj().lock().get() == separate.get()) {
            lighting.draw(g);
            const Engine::Color previous = g.GetColor();
            g.SetColor(Engine::Color(0, 0, 0, field_settings::dark_alpha.value()));
            const ui::Size size = desktop->dimensions();
            g.FillRect(0, 0, size.width, size.height);
            g.SetColor(previous);
            lighting_drawn = true;
            separate_index = std::min(separate_index, static_cast<size_t>(&entry - entries.data()));
        }
        entry.renderer->draw(g);
    };
    size_t drawn = plan.from;
    if (plan.take_at > drawn) {
        layer.draw_and_take(
            g, drawn, plan.take_at, [&](size_t begin, size_t end) { draw_groups(g, entries, begin, end, draw_entry); });
        drawn = plan.take_at;
    }
    draw_groups(g, entries, drawn, first_pass_end, draw_entry);
    if (core::settings::cheating.value() && host->screens().input().is_key_down(kInfoKey)) {
        const size_t from = lighting_drawn ? separate_index : 0;
        for (size_t i = from; i < first_pass_end; ++i)
            entries[i].renderer->draw_info(g);
    }
    if (editor)
        editor->draw(g);
    last_draw_time = game.game_time();
    if (!lighting_drawn)
        lighting.draw(g);
    interface.draw(g, dt, static_cast<float>(host->update_interval()) * 0.001f);
    draw_groups(g, entries, first_pass_end, entries.size(), [&](const DrawEntry& entry) { entry.renderer->draw(g); });
    MirrorCursor(game, host->cursor_manager())
        .draw(g, desktop->mouse_position_int(), live_ghosts == 0 && ui::is_on_top_screen(*desktop));
    ui::Skin* skin = ui::skin();
    Engine::Font* debug_font = skin ? skin->find_font("DebugFont") : nullptr;
    if (field_settings::draw_stats.value() && debug_font) {
        g.SetFont(debug_font);
        g.SetColor(Engine::Color(255, 255, 255));
        g.DrawString(L"Lifes: " + std::to_wstring(game.m_shown_lives), 30, 100);
        g.DrawString(L"Points: " + std::to_wstring(game.m_points), 30, 120);
    }
    if (field_settings::draw_shapes_rects.value() || field_settings::draw_shapes.value())
        draw_shapes(g);
    if (field_settings::draw_level_name.value() && debug_font) {
        g.SetFont(debug_font);
        g.SetColor(Engine::Color(255, 255, 255));
        const std::string& name = level_info.name();
        g.DrawString(std::wstring(name.begin(), name.end()), 0, 20);
    }
}

void GameDesktop::Impl_::walk_renderers(
    float dt, bool paused, int32_t marking_mode, std::list<boost::shared_ptr<BasicRenderer>>::iterator advance_from)
{
    entries.clear();
    entries.reserve(renderers.size());
    live.clear();
    size_t visited = 0;
    bool advancing = false;
    for (auto it = renderers.begin(); it != renderers.end(); ++visited) {
        advancing = advancing || it == advance_from;
        if (visited + kAhead < visit_addresses.size())
            prefetch_renderer(visit_addresses[visited + kAhead]);
        BasicRenderer& renderer = **it;
        if (visited < visit_addresses.size())
            visit_addresses[visited] = reinterpret_cast<uintptr_t>(&renderer);
        else
            visit_addresses.push_back(reinterpret_cast<uintptr_t>(&renderer));
        if (renderer.is_finished()) {
            it = renderers.erase(it);
            continue;
        }
        if (advancing
            && (updated.empty() || !std::binary_search(updated.begin(), updated.end(), &renderer, std::less<>())))
            renderer.update(dt);
        if (renderer.is_finished()) {
            it = renderers.erase(it);
            continue;
        }
        const bool quiet = renderer.quiet();
        if (!quiet)
            live.push_back(it);
        if (!(paused && !renderer.visible_when_paused())
            && (marking_mode == logic::Game::kMarkingPlay
                || (editor && static_cast<uint32_t>(renderer.plane()) >= editor->plane_threshold())))
            entries.push_back(
                {renderer.plane(), renderer.draw_level(), &renderer, static_cast<uint32_t>(entries.size()), quiet});
        ++it;
    }
    visit_addresses.resize(visited);
}

std::list<boost::shared_ptr<BasicRenderer>>::iterator GameDesktop::Impl_::update_live(float dt)
{
    const UpdateMarks marks = update_marks();
    for (const auto& it : live) {
        BasicRenderer& renderer = **it;
        if (renderer.is_finished())
            return it;
        const int32_t plane = renderer.plane(), level = renderer.draw_level();
        renderer.update(dt);
        updated.push_back(&renderer);
        if (renderer.is_finished() || renderer.plane() != plane || renderer.draw_level() != level
            || !(update_marks() == marks))
            return it;
    }
    return renderers.end();
}

GameDesktop::Impl_::UpdateMarks GameDesktop::Impl_::update_marks() const
{
    const logic::ObjsDataManager::Data& catalogue = game.objs_data().data();
    return {logic::watched::last_revision(), DrawKey::last_revision(), renderers.size(), &catalogue,
        catalogue.objects.size()};
}

void GameDesktop::Impl_::add_still_words(Engine::Graphics& g, DrawKey& key, int32_t marking_mode, bool paused) const
{
    key.add(logic::watched::last_revision());
    key.add(DrawKey::last_revision());
    key.add(static_cast<uint64_t>(renderers.size()));
    key.add(static_cast<const void*>(game.objs().data()));
    key.add(static_cast<uint64_t>(game.objs().size()));
    key.add(marking_mode);
    key.add(paused);
    key.add(game.play_mode());
    key.add(static_cast<const void*>(game.selected().lock().get()));
    for (const boost::shared_ptr<logic::Plane>& plane : game.planes()) {
        key.add(static_cast<const void*>(plane.get()));
        if (plane)
            key.add(plane->m_position.x, plane->m_position.y);
    }
    key.add(static_cast<uint64_t>(game.planes().size()));
    for (const logic::Window& window : game.windows())
        key.add(window.m_position.x, window.m_position.y);
    key.add(static_cast<uint64_t>(game.windows().size()));
    const logic::ObjsDataManager::Data& catalogue = game.objs_data().data();
    key.add(static_cast<const void*>(&catalogue));
    key.add(static_cast<uint64_t>(catalogue.objects.size()));
    key.add(settings::draw_images_contours.value());
    key.add(settings::draw_image_visible_box.value());
    add_field_words(g, key);
}

Engine::Rect GameDesktop::Impl_::panel_cover(Engine::Graphics& g) const
{
    // The panel's background is copied over its box, in this same pass, when it is drawn as it
    // is (not tinted, blended otherwise or scaled, at a whole pixel) onto the display's surface:
    // a memory picture whose alpha flags are up blends even an opaque picture over it.
    if (dynamic_cast<Engine::DDImage*>(g.mDestImage) == nullptr || g.mDrawMode != Engine::DRAWMODE_NORMAL
        || g.mColorizeImages || g.mScaleX != 1.0f || g.mScaleY != 1.0f || g.mTransX != std::trunc(g.mTransX)
        || g.mTransY != std::trunc(g.mTransY))
        return {};
    const math::Box2 box = interface.opaque_rect();
    if (box.right <= box.left || box.bottom <= box.top)
        return {};
    const int x = box.left + static_cast<int>(g.mTransX), y = box.top + static_cast<int>(g.mTransY);
    return Engine::Rect(x, y, box.right - box.left, box.bottom - box.top).Intersection(g.mClipRect);
}

bool GameDesktop::Impl_::layer_usable(Engine::Graphics& g, bool separate_open) const
{
    if (editor || separate_open || !g.mDestImage)
        return false;
    // On the 3-D path the device keeps the field's commands; elsewhere its pixels are copied.
    if (g.mIs3D ? !LayerCommands::can_keep(*g.mDestImage) : !LayerPixels::can_copy(*g.mDestImage))
        return false;
    // What lies outside the field but inside the clip would not be kept.
    const ui::Size size = desktop->dimensions();
    const Engine::Rect field(static_cast<int>(g.mTransX), static_cast<int>(g.mTransY), size.width, size.height);
    const Engine::Rect& clip = g.mClipRect;
    return clip.mX >= field.mX && clip.mY >= field.mY && clip.mX + clip.mWidth <= field.mX + field.mWidth
        && clip.mY + clip.mHeight <= field.mY + field.mHeight;
}

void GameDesktop::Impl_::add_field_words(Engine::Graphics& g, DrawKey& key) const
{
    key.add(static_cast<const void*>(g.mDestImage));
    key.add(g.mDestImage->GetWidth());
    key.add(g.mDestImage->GetHeight());
    key.add(g.mTransX, g.mTransY);
    key.add(g.mScaleX, g.mScaleY);
    key.add(g.mScaleOrigX, g.mScaleOrigY);
    key.add(g.mClipRect.mX);
    key.add(g.mClipRect.mY);
    key.add(g.mClipRect.mWidth);
    key.add(g.mClipRect.mHeight);
    key.add(static_cast<uint64_t>(g.mColor.ToInt()));
    key.add(g.mDrawMode);
    key.add(g.mColorizeImages);
    key.add(g.mFastStretch);
    key.add(g.mLinearBlend);
    key.add(game.marking_mode());
    key.add(core::screen_width.value());
    key.add(core::screen_height.value());
    key.add(desktop->acceleration_3d());
}

void GameDesktop::Impl_::draw_shapes(Engine::Graphics& g)
{
    g.SetColor(Engine::Color(0, 0, 0));
    const auto outline = [&g](const logic::FieldRect& rect, bool takeable, const auto& hit_test) {
        const int left = static_cast<int>(rect.left), top = static_cast<int>(rect.top);
        const int right = static_cast<int>(rect.right), bottom = static_cast<int>(rect.bottom);
        if (field_settings::draw_shapes.value() && takeable) {
            for (int j = top; j < bottom; ++j)
                for (int i = left; i < right; ++i)
                    if (hit_test(math::Point2<float>{static_cast<float>(i), static_cast<float>(j)}))
                        g.DrawLine(i, j, i, j);
        }
        if (field_settings::draw_shapes_rects.value())
            g.DrawRect(left, top, right - left, bottom - top);
    };
    for (const boost::shared_ptr<BasicRenderer>& renderer : renderers) {
        // The editor's places show their shapes as the objects they stand for would.
        if (auto* place = dynamic_cast<PlaceRenderer*>(renderer.get())) {
            const ObjDrawer& drawer = place->drawer();
            const boost::shared_ptr<logic::PresentationData> data = place->presentation_data();
            outline(drawer.drawn_rect(), data && data->m_takeable,
                [&drawer](const math::Point2<float>& point) { return drawer.hit_test(point); });
            continue;
        }
        const boost::shared_ptr<logic::MaterialObj> obj = renderer->obj().lock();
        if (!obj)
            continue;
        const boost::shared_ptr<logic::Shape> shape = obj->m_shape;
        if (!shape)
            continue;
        const boost::shared_ptr<logic::PresentationData> data = obj->presentation_data();
        outline(shape->drawn_rect(), data && data->m_takeable,
            [&shape](const math::Point2<float>& point) { return shape->hit_test(point); });
    }
}

} // namespace tovak::brakken::gui
