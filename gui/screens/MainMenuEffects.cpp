/*
 * Owns the parts of the main menu's moving background and runs them together. Construction needs
 * the main skin and fills the image cache that the parts share. After that, update moves every
 * animated part on by the same time step, and draw paints them from back to front. shown_parts
 * reports the same parts to a caller that wants to know what would be drawn.
 */
#include "gui/screens/MainMenuEffects.h"

#include "Core/GameSettingsConfig.h"
#include "Core/ImageCache.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "gui/screens/GameSettings.h"
#include "gui/screens/MainMenuLamps.h"
#include "gui/screens/MainMenuOwl.h"
#include "gui/screens/MainMenuScene.h"
#include "gui/screens/MainMenuSpider.h"
#include "gui/screens/ShownParts.h"
#include "gui/screens/Title.h"
#include "library/ProfileTimeMeasure.h"
#include "library/Profiler.h"
#include "library/ThrowPoint.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/AnimationSpot.h"

namespace tovak::brakken::gui {

namespace {

ui::Skin& main_skin()
{
    ui::Skin* skin = ui::skin();
    // Impl_ works with a reference to the skin, so a missing skin has to stop the construction
    // here.
    if (skin == nullptr)
        throw_runtime_error(__FILE__, __LINE__, "MainMenuEffects", "The main menu's scene needs the main skin");
    return *skin;
}

// A looped animation of the skin path's picture, rows, run length and place.
void set_up_loop(ui::AnimationSpot& spot, core::ImageCache& cache, ui::Skin& skin, const char* name)
{
    const core::SharedImage picture = scene::required_picture(cache, name);
    // The spot stays without an image; the constructor still plays it and update and draw still
    // call it.
    if (!picture)
        return;
    const std::string path = scene::root + "/effects/" + name;
    picture->mNumRows = skin.int_value(path, "animation_rows");
    // The spot gets a raw pointer and the local shared pointer ends with this function, so the
    // cache has to keep the picture alive.
    spot.set_image(picture.get());
    spot.set_duration(skin.float_value(path, "animation_time"));
    spot.set_looped(true);
    spot.set_position(skin.position(path));
}

// The picture at its cel size with its bottom on the screen's bottom, `right` at the right edge.
void draw_in_corner(Engine::Graphics& g, core::ImageCache& cache, const char* name, bool right)
{
    const core::SharedImage picture = cache.get_image(scene::pictures + name);
    if (!picture)
        return;
    // On a screen 1024 by 768, a cel of 200 by 300 goes to x 824 on the right, or 0 on the left,
    // and to y 468.
    const int x = right ? core::screen_width.value() - picture->GetCelWidth() : 0;
    g.DrawImage(picture.get(), x, core::screen_height.value() - picture->GetCelHeight());
}

} // namespace

struct MainMenuEffects::Impl_ {
    // Must stay the first member: members are constructed in this order and destroyed in reverse,
    // so the cache exists before the parts that load from it and outlives the spots that point
    // into it.
    core::ImageCache image_cache;
    Lamps lamps;
    ui::AnimationSpot water;
    ui::AnimationSpot fog;
    Owl owl;
    Spider spider;
    Title title;

    explicit Impl_(ui::Skin& skin)
        : lamps(image_cache, skin), owl(image_cache, skin), spider(image_cache, skin), title(&image_cache)
    {
        set_up_loop(water, image_cache, skin, "water");
        water.play();
        set_up_loop(fog, image_cache, skin, "fog");
        // The blend mode is looked up only when the fog has a picture.
        if (fog.image() != nullptr && skin.value<bool>(scene::root + "/effects/fog", "additive_draw_mode"))
            fog.set_additive();
        fog.play();
        Profiler::reset();
    }
};

MainMenuEffects::MainMenuEffects() : m_impl(std::make_unique<Impl_>(main_skin())) { }

// Defined here because unique_ptr needs the complete Impl_ to delete it, and the header only
// declares that type.
MainMenuEffects::~MainMenuEffects() = default;

void MainMenuEffects::update(float dt, const math::Point2<int>& mouse, bool accelerated)
{
    ProfileTimeMeasure scope("MainMenuEffects::update");
    Impl_& e = *m_impl;
    // Only the spider and the title react to the mouse; the other parts need the time step alone.
    e.lamps.update(dt);
    e.water.update(dt);
    e.fog.update(dt);
    e.owl.update(dt);
    e.spider.update(dt, mouse);
    e.title.update(dt, mouse, accelerated);
}

void MainMenuEffects::draw(Engine::Graphics& g)
{
    ProfileTimeMeasure scope("MainMenuEffects::draw");
    Impl_& e = *m_impl;
    e.water.draw(g);
    e.lamps.draw(g);
    // Drawn before the fog, which therefore passes over the car, while the tree comes after the
    // fog and stays clear of it.
    draw_in_corner(g, e.image_cache, "bridge_car", false);
    e.fog.draw(g);
    draw_in_corner(g, e.image_cache, "tree", true);
    e.owl.draw(g);
    e.spider.draw(g);
    e.title.draw(g);
}

bool MainMenuEffects::shown_parts(ShownParts& parts) const
{
    const Impl_& e = *m_impl;
    // Asked first, so that parts is left untouched when the title's stars make a full answer
    // impossible.
    if (e.title.enabled())
        return false;
    // The bridge car and the tree stand still.
    bool told = parts.add_animation(e.water) && parts.add_animation(e.fog) && parts.add_animation(e.owl.eyes());
    // After the first part that cannot be told, no more are added. On false, parts may therefore
    // hold an incomplete list that the caller must not take for the whole scene.
    for (const Lamps::Entry& lamp : e.lamps.entries())
        told = told && parts.add_animation(*lamp.spot);
    return told && e.spider.shown_parts(parts);
}

const MainMenuEffects::Lamps& MainMenuEffects::lamps() const { return m_impl->lamps; }
const MainMenuEffects::Owl& MainMenuEffects::owl() const { return m_impl->owl; }
const MainMenuEffects::Spider& MainMenuEffects::spider() const { return m_impl->spider; }
const Title& MainMenuEffects::title() const { return m_impl->title; }

} // namespace tovak::brakken::gui
