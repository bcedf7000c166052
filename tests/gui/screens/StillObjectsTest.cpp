// The field passes over its still objects: a renderer whose object kept the revisions of all it
// shows does not read the object again, and frames in a row in which nothing changed visit only
// the renderers that move by themselves. Whatever of an object or of the game changes after still
// frames, the frame drawn with the kept layer equals the frame drawn with every object read in
// full.
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/field/GameDesktop.h"
#include "gui/render/ObjRenderer.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/Shape.h"
#include "logic/StaticObj.h"
#include "tests/gui/screens/SampleLevelFixture.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <string>
#include <vector>

namespace gametest {
namespace {

using namespace tovak::brakken;

struct StillChange;

class StillObjectsTest : public SampleLevelTest, public ::testing::WithParamInterface<StillChange> {
public:
    // A game frame, whose own drawing leaves the kept layer alone (but draws every object).
    void frame()
    {
        desktop().set_layer_cache(false);
        step(1);
    }
    // The field drawn with its layer (still objects passed over), then drawn in full with every
    // object read anew; the number of pixels that differ.
    long differing_now()
    {
        draw(m_kept, true);
        full_pixels(false);
        return differing_pixels(m_full, m_kept);
    }
    // The lowest object with a shadow at its foot that nothing drawn over it hides, or null: in a
    // crowded room the things in front may cover the feet behind them.
    logic::StaticObj* shadowed_object()
    {
        const std::vector<logic::StaticObj*> low = low_static_objects();
        for (logic::StaticObj* object : low) {
            if (object->m_shadow_name->empty())
                continue;
            const auto foot = object->m_presentation->m_point;
            const bool hidden = std::any_of(low.begin(), low.end(), [&](const logic::StaticObj* over) {
                return over->m_presentation->m_level > object->m_presentation->m_level && over->m_shape
                    && over->m_shape->hit_test(foot);
            });
            if (!hidden)
                return object;
        }
        return nullptr;
    }
    // The field drawn with its layer or in full, into an 800 x 600 picture on the 2-D path or
    // through the 3-D device; its bytes.
    std::vector<uint8_t> pixels(bool device, bool layer)
    {
        if (device)
            return draw_on_device(layer);
        Engine::MemoryImage& image = layer ? m_kept : m_full;
        draw(image, layer);
        const auto* bytes = reinterpret_cast<const uint8_t*>(image.GetBits());
        return {bytes, bytes + 800 * 600 * 4};
    }
    // The same in full, with every object read anew.
    std::vector<uint8_t> full_pixels(bool device)
    {
        for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop().renderers())
            if (auto* object = dynamic_cast<gui::ObjRenderer*>(renderer.get()))
                object->read_in_full();
        return pixels(device, false);
    }
    static long differing_bytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        if (a.size() != b.size())
            return -1;
        long count = 0;
        for (size_t i = 0; i < a.size(); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count;
    }
    void check_passed_over_frames(bool device);
    gui::GameDesktop& field() { return desktop(); }
    gui::ObjRenderer* renderer_of(const logic::MaterialObj* obj)
    {
        for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop().renderers())
            if (renderer->obj().lock().get() == obj)
                return dynamic_cast<gui::ObjRenderer*>(renderer.get());
        return nullptr;
    }

    Engine::MemoryImage m_full, m_kept;
};

// A change to the level's objects; false when the level lacks what it needs.
struct StillChange {
    const char* name;
    bool (*apply)(StillObjectsTest& test, std::vector<logic::StaticObj*>& low);
    // Whether the frame drawn at once after it shows the change.
    bool shows = true;
};

const StillChange kStillChanges[] = {
    {"moved",
        [](StillObjectsTest&, std::vector<logic::StaticObj*>& low) {
            low[1]->m_presentation.edit().m_point.x += 9.0f;
            return true;
        }},
    {"hidden",
        [](StillObjectsTest&, std::vector<logic::StaticObj*>& low) {
            low[2]->m_presentation.edit().m_shown = false;
            return true;
        }},
    {"recoloured",
        [](StillObjectsTest&, std::vector<logic::StaticObj*>& low) {
            low[1]->m_presentation.edit().m_params.m_brightness += 0.3f;
            return true;
        }},
    {"given another's presentation",
        [](StillObjectsTest&, std::vector<logic::StaticObj*>& low) {
            low[1]->m_presentation = low[3]->m_presentation;
            return true;
        }},
    {"renamed to another object",
        [](StillObjectsTest&, std::vector<logic::StaticObj*>& low) {
            for (size_t i = 2; i < low.size(); ++i)
                if (low[i]->m_name.get() != low[1]->m_name.get()) {
                    low[1]->m_name = low[i]->m_name;
                    return true;
                }
            return false;
        }},
    {"shadow moved",
        [](StillObjectsTest& test, std::vector<logic::StaticObj*>&) {
            logic::StaticObj* object = test.shadowed_object();
            if (object == nullptr)
                return false;
            object->m_shadow_offset.edit().x += 12.0f;
            return true;
        }},
    {"shadow dropped",
        [](StillObjectsTest& test, std::vector<logic::StaticObj*>&) {
            logic::StaticObj* object = test.shadowed_object();
            if (object == nullptr)
                return false;
            object->m_shadow_name = std::string();
            return true;
        }},
    // A lit flag shows only on a light source; the pause, from the next frame.
    {"lit",
        [](StillObjectsTest&, std::vector<logic::StaticObj*>& low) {
            low[1]->m_lit = !low[1]->m_lit;
            return true;
        },
        false},
    {"picture written in place",
        [](StillObjectsTest& test, std::vector<logic::StaticObj*>& low) {
            gui::ObjRenderer* renderer = test.renderer_of(low[1]);
            const boost::shared_ptr<Engine::MemoryImage> picture = renderer ? renderer->drawer().image() : nullptr;
            if (!picture)
                return false;
            uint32_t* bits = picture->GetBits();
            std::fill(bits, bits + picture->GetWidth() * picture->GetHeight(), 0xff20c040u);
            picture->OnBitsChanged();
            return true;
        }},
    {"carrier's state",
        [](StillObjectsTest& test, std::vector<logic::StaticObj*>&) {
            for (const boost::shared_ptr<logic::Obj>& obj : test.field().game().objs())
                if (auto* dynamic = dynamic_cast<logic::DynamicObj*>(obj.get())) {
                    dynamic->next_state();
                    return true;
                }
            return false;
        }},
    {"game paused",
        [](StillObjectsTest& test, std::vector<logic::StaticObj*>&) {
            test.field().game().pause();
            return true;
        },
        false},
    // The back plane alone, as scrolling moves the planes by different amounts.
    {"back plane moved",
        [](StillObjectsTest& test, std::vector<logic::StaticObj*>&) {
            const logic::Planes& planes = test.field().game().planes();
            if (planes.size() < 2 || !planes.back())
                return false;
            planes.back()->m_position.x += 10.0f;
            return true;
        }},
    {"tips started",
        [](StillObjectsTest& test, std::vector<logic::StaticObj*>& low) {
            gui::ObjRenderer* renderer = test.renderer_of(low[1]);
            if (renderer == nullptr)
                return false;
            renderer->start_tips_lights();
            return true;
        }},
    {"object added",
        [](StillObjectsTest& test, std::vector<logic::StaticObj*>& low) {
            auto copy = boost::make_shared<logic::StaticObj>(*low[1]);
            copy->m_game = nullptr;
            copy->m_shape.reset();
            copy->m_presentation.edit().m_point.y += 30.0f;
            test.field().game().add_obj(copy);
            return true;
        }},
};

TEST_P(StillObjectsTest, AChangeAfterStillFramesDrawsAsTheFrameReadInFull)
{
    open_level("chapter1/level1", 0);
    move(400, 300);
    for (int i = 0; i < 3; ++i) {
        frame();
        ASSERT_EQ(differing_now(), 0) << "still frame " << i;
    }
    ASSERT_GT(desktop().kept_layer_entries(), 0u) << "the still bottom kept";
    std::vector<logic::StaticObj*> low = low_static_objects();
    ASSERT_GE(low.size(), 4u);
    ASSERT_TRUE(GetParam().apply(*this, low)) << "the level has what the change needs";
    const std::vector<uint32_t> before(m_full.GetBits(), m_full.GetBits() + 800 * 600);
    // Drawn at once: no drawing in full in between has made the objects' pictures anew.
    EXPECT_EQ(differing_now(), 0) << "at once after the change";
    EXPECT_EQ(!std::equal(before.begin(), before.end(), m_full.GetBits()), GetParam().shows) << "the change shown";
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(differing_now(), 0) << "frame " << i << " after the change";
    }
}

// Frames with the layer in a row, as the game draws them, on the 2-D path or through the 3-D
// device: from the second on nothing changed and the field visits only what moves by itself; the
// frame after the change shows it as the frame drawn in full does, and still frames follow.
void StillObjectsTest::check_passed_over_frames(bool device)
{
    open_level("chapter1/level1", 0);
    if (device) {
        ASSERT_TRUE(app->mDDInterface->mIs3D) << "the game draws through the 3-D device";
    }
    move(400, 300);
    const std::vector<uint8_t> before = pixels(device, false);
    for (int i = 0; i < 3; ++i)
        pixels(device, true);
    ASSERT_TRUE(field().passed_over_still_renderers()) << "still frames visit only what moves by itself";
    ASSERT_GT(desktop().kept_layer_entries(), 0u) << "the still bottom kept";
    std::vector<logic::StaticObj*> low = low_static_objects();
    ASSERT_GE(low.size(), 4u);
    ASSERT_TRUE(GetParam().apply(*this, low)) << "the level has what the change needs";
    std::vector<uint8_t> kept = pixels(device, true);
    std::vector<uint8_t> full = full_pixels(device);
    EXPECT_EQ(differing_bytes(kept, full), 0) << "at once after the change";
    EXPECT_EQ(before != full, GetParam().shows) << "the change shown";
    for (int i = 0; i < 3; ++i)
        kept = pixels(device, true);
    EXPECT_TRUE(field().passed_over_still_renderers()) << "still again";
    full = full_pixels(device);
    EXPECT_EQ(differing_bytes(kept, full), 0) << "still frames after the change";
}

TEST_P(StillObjectsTest, AChangeAfterFramesThatPassedOverStillRenderersShowsAtOnce) { check_passed_over_frames(false); }

TEST_P(StillObjectsTest, OnTheDeviceAChangeAfterFramesThatPassedOverStillRenderersShowsAtOnce)
{
    check_passed_over_frames(true);
}

INSTANTIATE_TEST_SUITE_P(Changes, StillObjectsTest, ::testing::ValuesIn(kStillChanges),
    [](const ::testing::TestParamInfo<StillChange>& info) {
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; ++c)
            if (*c != ' ' && *c != '\'')
                name += *c;
        return name;
    });

} // namespace
} // namespace gametest
