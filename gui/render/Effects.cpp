/*
 * Turns a drawn object's picture into a list of star particles and hands it to the renderer that
 * plays the effect. The short builders look up the skin's pictures and pass them to the overloads
 * that do the work. Those walk the picture's outlines through one shared routine, which decides
 * where stars stand, while a callback decides how each one moves and how long it lives. The open
 * effect adds sparkles scattered over the cell. An empty particle list is a valid result, and a
 * renderer is made for it all the same.
 */
#include "gui/render/Effects.h"

#include "engine/graphics/MemoryImage.h"
#include "gui/render/EffectRenderers.h"
#include "gui/render/EffectSettings.h"
#include "gui/render/ImageContours.h"
#include "gui/render/ObjRenderer.h"
#include "gui/render/RandomPlaces.h"
#include "library/Logger.h"
#include "library/ui/Skin.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <numbers>
#include <ostream>

namespace tovak::brakken::gui {

namespace {

// Null covers both a missing skin and a missing picture; the builders take it as "no such stars".
// The error is logged at every failed lookup, so once for each effect made.
Engine::Image* skin_star(const char* id)
{
    ui::Skin* skin = ui::skin();
    Engine::Image* image = skin != nullptr ? skin->find_image(id) : nullptr;
    if (image == nullptr)
        error_log << "Effects: no star picture " << id << " in the resources" << std::endl;
    return image;
}

// Calls place(P, d, L) for every star along the outlines of the picture: P relative to the
// picture, d its distance along its outline of length L.
template <class Place>
void outline_stars(
    Engine::MemoryImage* image, const logic::ObjDrawingParams& params, const settings::OutlineStars& stars, Place place)
{
    // The zero cap has to leave here because the cap divides the total length below.
    if (image == nullptr || stars.num_max.value() == 0)
        return;
    const ImageContours contours(*image, params);
    float total = 0.0f;
    for (size_t i = 0; i < contours.size(); ++i)
        total += contours.length(i);
    // The cap is shared by all outlines of the picture, not granted to each. Outlines of 300 and
    // 100 with an interval of 1 and a cap of 200 get a spacing of 400 / 200 = 2, hence 150 and 50
    // stars. Short outlines keep the configured interval.
    float spacing = std::max(stars.interval.value(), total / static_cast<float>(stars.num_max.value()));
    // The walk below advances only if the spacing is positive. The negated test also catches NaN,
    // which a plain "<= 0" would let through.
    if (!(spacing > 0.0f))
        spacing = 1.0f;
    for (size_t i = 0; i < contours.size(); ++i) {
        const float length = contours.length(i);
        for (int k = 0;; ++k) {
            // Multiplying afresh, instead of adding the spacing each time, keeps rounding errors
            // from piling up along a long outline.
            const float d = static_cast<float>(k) * spacing;
            // Keeps d in [0, length), so an outline of zero length gets no star and callbacks may
            // divide by the length.
            if (!(d < length))
                break;
            place(contours.point_at(i, d), d, length);
        }
    }
}

// Leaves the scale alone; the open effect sets it on the returned pointer before listing the star.
boost::shared_ptr<SpotRenderer> star(FieldServices* desktop, Engine::Image* image, const math::Point2<float>& at,
    float rotation, const math::Vector2<float>& velocity, const math::Vector2<float>& acceleration, float life)
{
    return boost::make_shared<SpotRenderer>(
        desktop, image, at, rotation, velocity, acceleration, life, kEffectDrawLevel);
}

math::Vector2<float> as_vector(const math::Point2<float>& p) { return {p.x, p.y}; }

} // namespace

boost::shared_ptr<BasicRenderer> make_tip_effect(FieldServices* desktop, const EffectStars& stars,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const logic::ObjDrawingParams& params,
    const boost::weak_ptr<ObjRenderer>& obj_renderer)
{
    std::vector<EffectParticle> particles;
    math::Point2<float> base;
    // The object's renderer may already be gone; the lock keeps it alive while its position is
    // read. The effect itself receives only the weak pointer.
    if (boost::shared_ptr<ObjRenderer> renderer = obj_renderer.lock())
        base = renderer->drawer().position();
    if (stars.star != nullptr && drawn_image) {
        const float life = settings::tip_stars.life_time.value();
        const math::Point2<float> centre{static_cast<float>(drawn_image->GetCelWidth()) / 2.0f,
            static_cast<float>(drawn_image->GetCelHeight()) / 2.0f};
        outline_stars(drawn_image.get(), params, settings::tip_stars, [&](const math::Point2<float>& p, float, float) {
            // Each star drifts outwards by three quarters of its distance from the centre,
            // whatever its life. A star 40 pixels out moves 30 pixels: at 30 per second for a life
            // of 1, at 15 for a life of 2. The life divides here, so it must not be zero.
            const math::Vector2<float> velocity = (p - centre) * 0.75f / life;
            particles.push_back({0.0f, star(desktop, stars.star, base + as_vector(p), 0.0f, velocity, {}, life)});
        });
    }
    return boost::make_shared<EffectTipRenderer>(desktop, std::move(particles), obj_renderer, kEffectDrawLevel);
}

boost::shared_ptr<BasicRenderer> make_take_obj_effect(FieldServices* desktop, const EffectStars& stars,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation)
{
    std::vector<EffectParticle> particles;
    // No test of the picture is needed here, since outline_stars returns at once on null and
    // nothing else in this block reads it.
    if (stars.star != nullptr) {
        const float life = settings::take_obj_stars.life_time.value();
        outline_stars(drawn_image.get(), presentation.m_params, settings::take_obj_stars,
            [&](const math::Point2<float>& p, float, float) {
                // Start time, velocity and acceleration are all zero: the whole outline lights up
                // together and its stars stay in place.
                particles.push_back(
                    {0.0f, star(desktop, stars.star, drawn_position + as_vector(p), 0.0f, {}, {}, life)});
            });
    }
    return boost::make_shared<TakeObjRenderer>(
        desktop, std::move(particles), drawn_image, drawn_position, presentation, kEffectDrawLevel);
}

boost::shared_ptr<BasicRenderer> make_open_obj_effect(FieldServices* desktop, const EffectStars& stars,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation, const boost::function<void()>& continuation)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    std::vector<EffectParticle> particles;
    if (stars.star != nullptr) {
        // Read once before the walk, so that all outline stars of one effect share the same
        // settings.
        const float creation = settings::open_obj_stars_contour_time_creation.value();
        const float speed = settings::open_obj_star_speed.value();
        const float speed_spread = settings::open_obj_speed_dispersion.value();
        const float friction = settings::open_obj_friction.value();
        const float gravitation = settings::open_obj_gravitation.value();
        const float life = settings::open_obj_stars.life_time.value();
        const float life_spread = settings::open_obj_star_life_time_dispersion.value();
        const float scale_spread = settings::open_obj_star_scale_dispersion.value();
        outline_stars(drawn_image.get(), presentation.m_params, settings::open_obj_stars,
            [&](const math::Point2<float>& p, float d, float length) {
                // Stars start later the farther they are from the outline's first point, counted
                // the shorter way round, so two fronts run from it and meet halfway. With a
                // creation time of 2 and a length of 400, the stars at 100 and at 300 both start
                // at 2 * 100 / 200 + 0.01 = 1.01.
                const float start = creation * std::min(d, length - d) / (length / 2.0f) + 0.01f;
                const float rotation = random_fraction() * 2.0f * kPi;
                // The negative half turn sends stars upwards, since y grows downwards on the
                // screen: a fraction of 0.5 gives the direction (0, -1).
                const float angle = -random_fraction() * kPi;
                const math::Vector2<float> direction{std::cos(angle), std::sin(angle)};
                const float flight = random_between((1.0f - speed_spread) * speed, (1.0f + speed_spread) * speed);
                // Friction is a constant pull against the launch direction, fixed here and not
                // recomputed from the current speed. For a star launched straight up with friction
                // 10 and gravitation 20 the sum is (0, 30), both slowing its rise.
                const math::Vector2<float> acceleration
                    = math::Vector2<float>{0.0f, gravitation} - direction * friction;
                const float lifetime = life * random_between(1.0f - life_spread, 1.0f + life_spread);
                boost::shared_ptr<SpotRenderer> spot = star(desktop, stars.star, drawn_position + as_vector(p),
                    rotation, direction * flight, acceleration, lifetime);
                spot->set_scale(random_between(1.0f - scale_spread, 1.0f + scale_spread));
                particles.push_back({start, spot});
            });
    }
    // Independent of the outline stars: either picture may be missing without affecting the other
    // kind. The cell size is read here, so the drawn image must be tested first.
    if (stars.inside != nullptr && drawn_image) {
        const float cw = static_cast<float>(drawn_image->GetCelWidth());
        const float ch = static_cast<float>(drawn_image->GetCelHeight());
        // The fraction is dropped: a cell of 15 by 15 at 0.01 gives 2.25, hence 2 sparkles, and a
        // very small one may get none. The rate must not be negative, as the product becomes an
        // unsigned count.
        const auto count = static_cast<size_t>(ch * cw * settings::open_obj_stars_inside_rate.value());
        const float creation = settings::open_obj_stars_inside_time_creation.value();
        const float life = settings::open_obj_star_inside_life_time.value();
        const float life_spread = settings::open_obj_star_inside_life_time_dispersion.value();
        const float scale_spread = settings::open_obj_star_inside_scale_dispersion.value();
        particles.reserve(particles.size() + count);
        for (size_t i = 0; i < count; ++i) {
            // Random starts leave the list unordered by time, so code that walks the particles
            // must not expect them sorted.
            const float start = random_fraction() * creation;
            // Places are drawn over the whole rectangular cell, without regard to the object's
            // shape inside it.
            const float x = random_fraction() * cw;
            const float y = random_fraction() * ch;
            const float rotation = random_fraction() * 2.0f * kPi;
            const float lifetime = life * random_between(1.0f - life_spread, 1.0f + life_spread);
            boost::shared_ptr<SpotRenderer> spot
                = star(desktop, stars.inside, drawn_position + math::Vector2<float>{x, y}, rotation, {}, {}, lifetime);
            spot->set_scale(random_between(1.0f - scale_spread, 1.0f + scale_spread));
            particles.push_back({start, spot});
        }
    }
    // The continuation is only handed on, never called here, and it goes along even when there are
    // no particles.
    return boost::make_shared<OpenObjRenderer>(
        desktop, std::move(particles), drawn_position, presentation, continuation, kEffectDrawLevel);
}

boost::shared_ptr<BasicRenderer> make_tip_effect(FieldServices* desktop,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const logic::ObjDrawingParams& params,
    const boost::weak_ptr<ObjRenderer>& obj_renderer)
{
    // The braces build an EffectStars, which selects the overload doing the work. The tip has no
    // sparkles, so that picture is null and logs no error.
    return make_tip_effect(desktop, {skin_star("effect_tip_star"), nullptr}, drawn_image, params, obj_renderer);
}

boost::shared_ptr<BasicRenderer> make_take_obj_effect(FieldServices* desktop,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation)
{
    return make_take_obj_effect(
        desktop, {skin_star("effect_take_obj"), nullptr}, drawn_image, drawn_position, presentation);
}

boost::shared_ptr<BasicRenderer> make_open_obj_effect(FieldServices* desktop,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation, const boost::function<void()>& continuation)
{
    return make_open_obj_effect(desktop,
        {skin_star("effect_open_obj__star_moving"), skin_star("effect_open_obj__star_inside")}, drawn_image,
        drawn_position, presentation, continuation);
}

} // namespace tovak::brakken::gui
