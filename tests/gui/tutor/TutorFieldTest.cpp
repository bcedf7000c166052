// The tutor on the real game field of the sample's first level, as a new player meets it: the
// lessons pointing at the panel find its parts where the panel draws them, the tip lesson keeps the
// tip button's own picture bright, and the lesson of the dynamic object that is the current task
// points at the chest, keeps its picture bright and lights its point.
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Targets.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/Image.h"
#include "gui/field/Interface.h"
#include "gui/render/Lighting.h"
#include "gui/render/ObjRenderer.h"
#include "gui/tutor/EmptyScreen.h"
#include "gui/tutor/TooltipMakers.h"
#include "gui/tutor/TutorTooltip.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/Shape.h"
#include "logic/TasksList.h"
#include "tests/gui/screens/GameScreenFixture.h"

#include <boost/pointer_cast.hpp>
#include <ostream>
#include <vector>

namespace gametest {
namespace {

using namespace tovak::brakken;
namespace math = tovak::math;

math::Point2<int> centre(const math::Box2& box) { return {(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }

class TutorFieldTest : public GameScreenTest {
protected:
    // The first level for a player who was taught every lesson but that one.
    void reach_first_level_to_learn(int32_t lesson, const std::map<std::string, std::string>& settings = {})
    {
        reach_map(settings, lesson);
        click_middle(*top_as<gui::CampaignScreen>()->level_buttons()[0]);
        ASSERT_TRUE(step_until_within([this] { return top_as<gui::GameScreen>() != nullptr; }));
        // The level loads on a worker thread at the machine's pace: the lessons' frame counts
        // start once the field plays (or a lesson already came up over it).
        ASSERT_TRUE(step_until_within([this] { return playing() || overlay() != nullptr; }));
    }
    gui::EmptyScreen* overlay() const { return top_as<gui::EmptyScreen>(); }
    gui::TutorTooltip& the_tooltip() const { return *overlay()->tooltips().at(0); }
    // Where a pointer tooltip of this one's size stands for the target.
    math::Point2<int> placed_for(const math::Point2<int>& target) const
    {
        return gui::pointer_tooltip_position(target.x, target.y, the_tooltip().dimensions());
    }
    logic::MaterialObj* named(const std::string& name) const
    {
        for (const auto& obj : desktop_under().game().objs())
            if (auto* material = dynamic_cast<logic::MaterialObj*>(obj.get()); material && material->m_name == name)
                return material;
        return nullptr;
    }
    // The field, under the overlay or not.
    gui::GameDesktop& desktop_under() const { return game_screen().desktop(); }
    void click_object(const std::string& name)
    {
        float x = 0.0f, y = 0.0f;
        logic::MaterialObj* obj = named(name);
        ASSERT_TRUE(obj != nullptr && logicplay::reach_point(desktop_under().game(), *obj, x, y)) << name;
        click(static_cast<int>(x), static_cast<int>(y));
        step(3);
    }
};

// A lesson pointing at a part of the panel.
struct PanelLesson {
    int32_t lesson;
    const char* time_key; // its wait, made short; none: it waits for the task lines only
    const char* text_key;
    const char* region; // the highlight's place in the common skin; none: the tip button's picture
};

void PrintTo(const PanelLesson& lesson, std::ostream* out) { *out << "lesson " << lesson.lesson; }

class TutorPanelLessonTest : public TutorFieldTest, public ::testing::WithParamInterface<PanelLesson> {
protected:
    math::Box2 part() const
    {
        const gui::Interface& panel = desktop_under().interface();
        switch (GetParam().lesson) {
        case 1:
            return panel.tasks_list_rect();
        case 19:
            return panel.fouls_rect();
        case 18:
            return panel.time_rect();
        default:
            return panel.tip_button_rect();
        }
    }
};

TEST_P(TutorPanelLessonTest, PointsAtThePartThePanelDrawsAndKeepsItBright)
{
    const PanelLesson& c = GetParam();
    std::map<std::string, std::string> settings;
    if (c.time_key != nullptr)
        settings[c.time_key] = "0.5";
    reach_first_level_to_learn(c.lesson, settings);
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>(600));
    const gui::TutorTooltip& tooltip = the_tooltip();
    EXPECT_EQ(tooltip.text(), tovak::ui::skin()->text(c.text_key));
    const math::Box2 box = part();
    ASSERT_GT(box.right, box.left);
    ASSERT_GT(box.bottom, box.top);
    const math::Point2<int> placed = placed_for(centre(box));
    EXPECT_EQ(tooltip.position().x, placed.x);
    EXPECT_EQ(tooltip.position().y, placed.y);
    const gui::TutorTooltip::Highlight& highlight = tooltip.highlight();
    ASSERT_TRUE(highlight.image);
    if (c.region != nullptr) {
        const math::Point2<int> at = tovak::ui::common_skin()->position(c.region);
        EXPECT_EQ(highlight.x, at.x);
        EXPECT_EQ(highlight.y, at.y);
        // The bright region covers what the panel draws there: the clock's rectangle begins at
        // the middle of its text.
        const int shift = c.lesson == 18 ? (box.right - box.left) / 2 : 0;
        EXPECT_LE(highlight.x, box.left - shift);
        EXPECT_LE(highlight.y, box.top);
        EXPECT_GE(highlight.x + highlight.image->GetWidth(), box.right - shift);
        EXPECT_GE(highlight.y + highlight.image->GetHeight(), box.bottom);
    } else {
        EXPECT_EQ(highlight.x, box.left);
        EXPECT_EQ(highlight.y, box.top);
        EXPECT_EQ(highlight.image->GetWidth(), box.right - box.left);
        EXPECT_EQ(highlight.image->GetHeight(), box.bottom - box.top);
    }
}

// Under a lesson the field goes on keeping its still bottom (on the 3-D path, as the device's
// commands): every screen drawn with it equals the screen drawn without it.
TEST_F(TutorFieldTest, TheScreenUnderALessonIsTheSameWithTheFieldsKeptBottom)
{
    reach_first_level_to_learn(1);
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>(600));
    ASSERT_TRUE(app->mDDInterface->mIs3D);
    const auto screen = [this](bool layer) {
        desktop_under().set_layer_cache(layer);
        const TestSupport::Picture shown = picture();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < shown.height; ++y) {
            const uint32_t* row = shown.pixels + static_cast<size_t>(y) * static_cast<size_t>(shown.pitch / 4);
            pixels.insert(pixels.end(), row, row + shown.width);
        }
        return pixels;
    };
    for (int i = 0; i < 4; ++i) {
        desktop_under().set_layer_cache(true);
        step(1);
        const std::vector<uint32_t> kept = screen(true);
        EXPECT_GT(desktop_under().kept_layer_entries(), 0u) << "frame " << i;
        EXPECT_TRUE(kept == screen(false)) << "frame " << i;
    }
    desktop_under().set_layer_cache(true);
}

INSTANTIATE_TEST_SUITE_P(Lessons, TutorPanelLessonTest,
    ::testing::Values(
        PanelLesson{1, nullptr, "menu/tutor/search_by_title", "menu/game/interface/tasks_list/region_without_dark"},
        PanelLesson{19, "tutor_lesson_ghosts/@time_to_teach", "menu/tutor/ghosts",
            "menu/game/interface/ghosts/region_without_dark"},
        PanelLesson{
            18, "tutor_lesson_time/@time_to_teach", "menu/tutor/time", "menu/game/interface/time/region_without_dark"},
        PanelLesson{11, "tutor_lesson_tip/@time_to_teach", "menu/tutor/tip", nullptr}),
    [](const ::testing::TestParamInfo<PanelLesson>& info) { return "Lesson" + std::to_string(info.param.lesson); });

TEST_F(TutorFieldTest, TheTaskObjectLessonPointsAtTheChestOnceItIsTheTaskAndIsTaughtWhenItOpens)
{
    reach_first_level_to_learn(12, {{"tutor_lesson_dyn_obj/@time_to_teach", "0.5"}});
    ASSERT_TRUE(step_until_playing());
    // The chest is the closing action: it becomes the task once every listed object is taken (the
    // level's two and the three drawn at its start).
    step(60);
    EXPECT_EQ(overlay(), nullptr) << "the chest is not the task yet";
    click_object("teacup");
    click_object("candlestick");
    for (int round = 0; round < 10 && overlay() == nullptr; ++round) {
        logic::Game& game = desktop_under().game();
        for (logic::MaterialObj* obj : game.tasks_list()->task_objs(game.objs()))
            click_object(obj->m_name);
    }
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>(300));
    gui::TutorTooltip& tooltip = the_tooltip();
    EXPECT_EQ(tooltip.text(), tovak::ui::skin()->text("menu/tutor/dyn_obj"));
    logic::MaterialObj* chest = named("chest");
    ASSERT_NE(chest, nullptr);
    const logic::FieldRect box = chest->m_shape->drawn_rect();
    const math::Point2<int> target{
        static_cast<int>((box.left + box.right) * 0.5f), static_cast<int>((box.top + box.bottom) * 0.5f)};
    const math::Point2<int> placed = placed_for(target);
    EXPECT_EQ(tooltip.position().x, placed.x);
    EXPECT_EQ(tooltip.position().y, placed.y);
    // Its picture kept bright where it is drawn.
    auto renderer = boost::dynamic_pointer_cast<gui::ObjRenderer>(desktop_under().renderer_of(chest));
    ASSERT_TRUE(renderer);
    EXPECT_EQ(tooltip.highlight().image, renderer->drawer().image());
    EXPECT_EQ(tooltip.highlight().x, static_cast<int>(renderer->drawer().position().x));
    EXPECT_EQ(tooltip.highlight().y, static_cast<int>(renderer->drawer().position().y));
    ASSERT_TRUE(tooltip.highlight().image);

    // OK closes it; it is not taught by being shown, but by the chest opening.
    auto progress = controller().session().current_profile()->get_property<core::CampaignPlayer>();
    tooltip.close();
    ASSERT_TRUE(step_until([this] { return playing(); }, 60));
    EXPECT_FALSE(progress->is_lesson_shown(12));
    click_object("brass_key");
    click_object("chest");
    EXPECT_TRUE(step_until([&] { return progress->is_lesson_shown(12); }, 300));
}

// While the layout is being edited the panel is away: its lesson waits and comes once play is back.
TEST_F(TutorFieldTest, NoLessonComesOverTheEditorAndItsLessonComesAfter)
{
    reach_first_level_to_learn(19, {{"tutor_lesson_ghosts/@time_to_teach", "0.5"}});
    ASSERT_TRUE(step_until_playing());
    desktop_under().game().set_marking_mode(1);
    step(120);
    EXPECT_EQ(overlay(), nullptr);
    desktop_under().game().set_marking_mode(0);
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>(600));
    EXPECT_EQ(the_tooltip().text(), tovak::ui::skin()->text("menu/tutor/ghosts"));
}

} // namespace
} // namespace gametest
