// The field's drawing pass: every renderer advanced, the finished ones dropped, the rest drawn by
// plane (descending) and draw level (ascending) in the order they were added, a group's shadows
// before its bodies; while paused only those shown when paused; a steady frame allocates nothing.
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/field/FieldSettings.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/LevelInfo.h"
#include "gui/render/BasicRenderer.h"
#include "gui/render/PlaceRenderer.h"
#include "library/ui/Config.h"
#include "logic/Place.h"
#include "logic/PresentationData.h"
#include "tests/gui/screens/GameFieldFixture.h"

#include <boost/make_shared.hpp>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRAKKEN_FIELD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRAKKEN_FIELD_ASAN 1
#endif
#ifdef BRAKKEN_FIELD_ASAN
// The sanitizer's runtime calls these on every allocation and release of the process.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*on_allocation)(const volatile void*, size_t), void (*on_free)(const volatile void*));
#endif

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

// A renderer that notes what the pass asks of it; it may finish at its n-th update.
class NotingRenderer : public BasicRenderer {
public:
    NotingRenderer(FieldServices* field, std::vector<std::string>& log, std::string name, int32_t plane, int32_t level,
        bool shown_when_paused = false, int finish_at_update = 0)
        : BasicRenderer(field, level), m_log(log), m_name(std::move(name)), m_shown_when_paused(shown_when_paused),
          m_finish_at(finish_at_update)
    {
        m_plane = plane;
    }
    bool is_finished() const override { return m_finished; }
    void draw(Engine::Graphics&) override { m_log.push_back("draw " + m_name); }
    void draw_shadow(Engine::Graphics&) override { m_log.push_back("shadow " + m_name); }
    void update(float) override
    {
        m_log.push_back("update " + m_name);
        m_finished = ++m_updates == m_finish_at;
    }
    bool visible_when_paused() const override { return m_shown_when_paused; }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_shown_when_paused;
    int m_finish_at;
    int m_updates = 0;
    bool m_finished = false;
};

class GameFieldDrawTest : public GameFieldTest {
protected:
    void draw_field()
    {
        if (m_screen.GetWidth() == 0)
            m_screen.Create(800, 600);
        Engine::Graphics g(&m_screen);
        desktop().on_draw(g);
    }
    // The log's lines that start with the word.
    static std::vector<std::string> lines_of(const std::vector<std::string>& log, const std::string& word)
    {
        std::vector<std::string> found;
        for (const std::string& line : log)
            if (line.rfind(word + " ", 0) == 0)
                found.push_back(line);
        return found;
    }

    Engine::MemoryImage m_screen;
};

TEST_F(GameFieldDrawTest, RenderersDrawByPlaneThenLevelInTheOrderAddedShadowsFirst)
{
    reach_first_level();
    GameDesktop& field = desktop();
    std::vector<std::string> log;
    struct Made {
        const char* name;
        int32_t plane, level;
        bool shown_when_paused;
        int finish_at_update;
    };
    const Made made[] = {
        {"a", 1, 5, false, 0}, {"b", 2, 7, false, 0}, {"c", 1, 5, true, 0}, // ties with a: after it
        {"d", 1, 3, false, 0}, {"e", -1, 0, true, 0}, // above the panel
        {"f", -2, 0, false, 0}, {"g", -1, 0, false, 0}, // ties with e
        {"gone", 1, 1, true, 1}, // finishes in its first update
    };
    for (const Made& m : made)
        field.add_renderer(boost::make_shared<NotingRenderer>(
            &field, log, m.name, m.plane, m.level, m.shown_when_paused, m.finish_at_update));

    draw_field();
    EXPECT_EQ(lines_of(log, "update"),
        (std::vector<std::string>{
            "update a", "update b", "update c", "update d", "update e", "update f", "update g", "update gone"}));
    log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("update", 0) == 0; }),
        log.end());
    EXPECT_EQ(log,
        (std::vector<std::string>{"shadow b", "draw b", "shadow d", "draw d", "shadow a", "shadow c", "draw a",
            "draw c", "shadow e", "shadow g", "draw e", "draw g", "shadow f", "draw f"}));
    const auto kept = std::count_if(field.renderers().begin(), field.renderers().end(),
        [](const boost::shared_ptr<BasicRenderer>& r) { return dynamic_cast<NotingRenderer*>(r.get()) != nullptr; });
    EXPECT_EQ(kept, 7) << "a renderer that finished in its update leaves the list";

    // Paused: every renderer is advanced, only those shown when paused are drawn.
    log.clear();
    field.game().pause();
    draw_field();
    field.game().resume();
    EXPECT_EQ(lines_of(log, "update").size(), 7u);
    EXPECT_EQ(lines_of(log, "draw"), (std::vector<std::string>{"draw c", "draw e"}));
}

// The 3-D setting, read once for a pass by every renderer's drawing, follows the Options screen's
// change at once outside the pass and in the next pass.
TEST_F(GameFieldDrawTest, TheThreeDSettingChangedBetweenFramesIsSeenAtOnce)
{
    reach_first_level();
    GameDesktop& field = desktop();
    struct Asking : BasicRenderer {
        explicit Asking(FieldServices* services) : BasicRenderer(services, 0) { }
        bool is_finished() const override { return false; }
        void draw(Engine::Graphics&) override { seen.push_back(m_desktop->acceleration_3d()); }
        void draw_shadow(Engine::Graphics&) override { }
        void update(float) override { }
        bool visible_when_paused() const override { return true; }
        std::vector<bool> seen;
    };
    auto asking = boost::make_shared<Asking>(&field);
    field.add_renderer(asking);
    tovak::ui::Config& config = tovak::ui::user_config();
    const bool before = config.value<bool>("screen/@acceleration_3d", false);
    for (const bool on : {true, false, true}) {
        config.set_value<bool>("screen/@acceleration_3d", on);
        EXPECT_EQ(field.acceleration_3d(), on);
        draw_field();
        ASSERT_FALSE(asking->seen.empty());
        EXPECT_EQ(asking->seen.back(), on);
    }
    config.set_value<bool>("screen/@acceleration_3d", before);
}

// With the shapes overlay on, a place of the editor shows its drawn box and, when its object can be
// taken, its pixels, as the object would in play.
TEST_F(GameFieldDrawTest, TheShapesOverlayShowsTheEditorsPlacesToo)
{
    namespace logic = tovak::brakken::logic;
    std::vector<std::string> log;
    reach_first_level_with_editor(log);
    GameDesktop& field = desktop();
    logic::Game& game = field.game();
    std::list<logic::Place> places = game.level_marking().m_places;
    game.set_marking_mode(1);
    // A place whose object the catalogue draws and lets the player take.
    const auto place = std::find_if(places.begin(), places.end(), [&](const logic::Place& each) {
        PlaceRenderer probe(&field, const_cast<logic::Place*>(&each));
        const auto data = probe.presentation_data();
        return data && data->m_takeable;
    });
    ASSERT_NE(place, places.end());
    const auto renderer = boost::make_shared<PlaceRenderer>(&field, &*place);
    field.add_renderer(renderer);
    draw_field();
    const tovak::brakken::logic::FieldRect rect = renderer->drawer().drawn_rect();
    const int left = static_cast<int>(rect.left), top = static_cast<int>(rect.top);
    const int right = static_cast<int>(rect.right), bottom = static_cast<int>(rect.bottom);
    ASSERT_LT(left + 2, right);
    ASSERT_LT(top + 2, bottom);
    ASSERT_TRUE(top >= 0 && top < 600) << top;
    // A pixel of the place's picture, inside its box.
    tovak::math::Point2<int> inside{-1, -1};
    for (int j = top + 1; j < bottom - 1 && inside.x < 0; ++j)
        for (int i = left + 1; i < right - 1 && inside.x < 0; ++i)
            if (renderer->drawer().hit_test({static_cast<float>(i), static_cast<float>(j)}))
                inside = {i, j};
    ASSERT_GE(inside.x, 0);

    const auto overlay = [](bool on) {
        for (const char* key : {"debug/@draw_shapes", "debug/@draw_shapes_rects"})
            tovak::ui::app_config().set_value<bool>(key, on);
        field_settings::draw_shapes.refresh();
        field_settings::draw_shapes_rects.refresh();
    };
    overlay(true);
    draw_field();
    overlay(false);
    const auto pixel = [this](int x, int y) { return m_screen.GetBits()[y * 800 + x] & 0xFFFFFFu; };
    int outlined = 0;
    for (int i = std::max(left, 0); i < std::min(right, 800); ++i)
        outlined += pixel(i, top) == 0 ? 1 : 0;
    EXPECT_EQ(outlined, std::min(right, 800) - std::max(left, 0)) << "the box's top edge";
    EXPECT_EQ(pixel(inside.x, inside.y), 0u) << "a pixel of a place that can be taken";
}

#ifdef BRAKKEN_FIELD_ASAN
// Allocations of the thread that counts, while it counts.
thread_local bool g_counting = false;
thread_local long g_allocations = 0;
void note_allocation(const volatile void*, size_t)
{
    if (g_counting)
        ++g_allocations;
}
void note_free(const volatile void*) { }
#endif

TEST_F(GameFieldDrawTest, ASteadyFrameOfTheFieldAllocatesNothing)
{
#ifndef BRAKKEN_FIELD_ASAN
    GTEST_SKIP() << "allocations are counted through the address sanitizer's hooks";
#else
    reach_first_level();
    move(-100, -100);
    step(5);
    // The field's own pass: a level without LevelID shows no panel, whose texts and clock are
    // drawn afresh as they change.
    desktop().set_level_info(LevelInfo(desktop().level_info().name()));
    draw_field(); // the pictures built
    draw_field();
    __sanitizer_install_malloc_and_free_hooks(note_allocation, note_free);
    g_allocations = 0;
    g_counting = true;
    draw_field();
    g_counting = false;
    EXPECT_EQ(g_allocations, 0) << "the field's pass allocates every frame";
#endif
}

} // namespace
} // namespace gametest
