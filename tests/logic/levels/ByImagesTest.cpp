/*
 * Checks levels whose tasks are looks, that is image files, instead of titles. Tests write a level
 * through images(), load it and let auto_marking() return placements together with a
 * TasksListImages, or ask can_fill() whether the places and objects suffice. Others drive a task
 * list by hand as objects are taken, or send the lists through the streams and back. Marking is
 * repeated over several seeds, so what is expected must hold for whichever object or place gets
 * drawn.
 */
#include "ModeFixture.h"
#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/NecessaryObjectsImages.h"
#include "logic/TasksListImages.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace leveltest {
namespace {

using Task = TasksListImages::Task;

// Returns the inside of a play_params element: the attributes, the closing bracket of its start
// tag and the necessary_objects child. The caller supplies "<play_params " in front and the end
// tag behind. `extra` lands among the play_params attributes, `objects_attributes` in the child.
std::string images(const std::string& objects_attributes, const std::string& extra = {})
{
    return "play_mode=\"by_image\" image_type=\"icon\" " + extra + "><necessary_objects " + objects_attributes + "/>";
}

class ByImagesTest : public ModeTest {
protected:
    void SetUp() override
    {
        ModeTest::SetUp();
        catalogue("apple", "apple");
        catalogue("pear", "pear");
        catalogue("cup", "cup");
        catalogue("coin", "coin", {}, true, true); // an item
        // A second object showing the apple's look.
        auto green = boost::make_shared<StaticObjData>();
        green->set("green_apple", "apple.png");
        green->m_randomable = true;
        m_creator->catalogue().data().objects["green_apple"] = green;
    }
    static const std::vector<Task>& tasks_of(const AutoMarkingResult& result)
    {
        // The cast is to a reference, so a result holding another kind of list throws
        // std::bad_cast instead of being misread.
        return dynamic_cast<const TasksListImages&>(*result.tasks_list).m_tasks;
    }
};

TEST_F(ByImagesTest, LoadsLooksUpToTheFirstGapAndLogsTheFirstLookNoObjectShows)
{
    // There is no obj2, so reading stops after obj1 and obj3 is never reached.
    Game& game = level(images("num=\"2\" obj0=\"apple.png\" obj1=\"cup.png\" obj3=\"never\""), {});
    auto* list = dynamic_cast<NecessaryObjectsImages*>(game.level_marking().m_play_params.necessary_objects().get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_image_type, NecessaryObjectsImages::icon);
    EXPECT_EQ(list->m_presentation_names, (std::list<std::string>{"apple.png", "cup.png"}));

    // Only an item shows coin.png, and items do not count, so loading fails on obj0. nothing.png
    // would fail as well but comes second, and the log must not mention it.
    write_level("<play_params " + images("obj0=\"coin.png\" obj1=\"nothing.png\"") + "</play_params>" + kOneWindow);
    EXPECT_NE(load_error().find("\xce\xe1\xfa\xe5\xea\xf2\xfb"), std::string::npos);
    const std::string log = log_text();
    EXPECT_NE(
        log.find(TestSupport::AsLogged("\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed \xee\xe1\xfa\xe5\xea\xf2 c item = false \xe8 "
                                       "presentation_name = coin.png\n")),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("presentation_name = nothing.png"), std::string::npos);
}

TEST_F(ByImagesTest, ATaskShowsTheLookAsItsPlaceTurnsAndMirrorsIt)
{
    Place turned = make_place(10);
    turned.m_presentations[0].m_params.m_mirror_h = true;
    turned.m_presentations[0].m_params.set_angle(0.5f);
    // Several seeds are tried because the draw decides which of the two places each look lands on.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Game& game = level(images("num=\"2\" obj0=\"apple.png\" obj1=\"cup.png\""), {turned, make_place(20, {})}, seed);
        AutoMarkingResult result = game.level_marking().auto_marking(game);
        ASSERT_EQ(result.placements.size(), 2u);
        const auto& tasks = tasks_of(result);
        ASSERT_EQ(tasks.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            // The places stand at x 10 and 20, so the x of a placement tells whether it got the
            // turned one. Task i belongs to placement i, and the tasks keep the order of obj0 and
            // obj1.
            const bool on_turned = result.placements[i].m_presentation.m_point.x == 10.0f;
            const std::string look = i == 0 ? "apple.png" : "cup.png";
            const Task expected = on_turned ? Task{look, 0.5f, true, false} : Task{look, 0.0f, false, false};
            EXPECT_EQ(tasks[i], expected);
        }
    }
}

TEST_F(ByImagesTest, ObjectsSharingALookMakeOneTaskAndExtrasFillUpToTheNumber)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        // No look is listed, so all three tasks are extras. Four objects can be drawn, as the coin
        // is an item, but apple and green_apple share apple.png. That leaves exactly three looks,
        // sorted below because the draw order changes with the seed.
        Game& game = level(images("num=\"3\""), free_places(6), seed);
        AutoMarkingResult result = game.level_marking().auto_marking(game);
        std::vector<std::string> looks;
        for (const Task& task : tasks_of(result))
            looks.push_back(task.presentation_name);
        std::sort(looks.begin(), looks.end());
        EXPECT_EQ(looks, (std::vector<std::string>{"apple.png", "cup.png", "pear.png"}));
        EXPECT_EQ(result.placements.size(), 3u);

        // One listed look plus the extras cup.png and pear.png make three tasks, one short of the
        // four asked for. The free places are not the limit, since there are six.
        Game& required = level(images("num=\"4\" obj0=\"apple.png\""), free_places(6), seed);
        result = required.level_marking().auto_marking(required);
        ASSERT_EQ(tasks_of(result).size(), 3u); // the green apple shows a look already asked for
        EXPECT_EQ(tasks_of(result)[0].presentation_name, "apple.png");
        // The search matches both "apple" and "green_apple": either may stand for the look, but
        // not both.
        EXPECT_EQ(
            std::count_if(result.placements.begin(), result.placements.end(),
                [](const ObjPlacement& placement) { return placement.m_name.find("apple") != std::string::npos; }),
            1);
    }
}

TEST_F(ByImagesTest, AnObjectIsATargetOnlyWhileItShowsAShownLook)
{
    Game& game = level(images(""), {});
    TasksListImages tasks;
    tasks.m_tasks = {{"apple.png"}, {"cup.png"}};
    LookObj apple(game, "apple", "apple.png");
    EXPECT_FALSE(tasks.is_task_obj(&apple)); // output group 0 shows nothing
    // The two shown slots cover both tasks, and the refill is requested after the group size has
    // changed.
    tasks.m_output_group = 2;
    tasks.request_refill();
    EXPECT_TRUE(tasks.is_task_obj(&apple));
    // The name stays "apple" while the look changes, which shows that a target is recognised by
    // its current look.
    apple.m_look = "apple_bitten.png";
    EXPECT_FALSE(tasks.is_task_obj(&apple));
    // The list gets a copy of the object, made while it still shows the bitten look.
    EXPECT_TRUE(tasks.task_objs({boost::make_shared<LookObj>(apple)}).empty());
    apple.m_look = "apple.png";
    EXPECT_EQ(tasks.take(&apple), 0);
    tasks.take_obj(&apple);
    EXPECT_TRUE(tasks.is_task_done(0));
    // The look matches again, but its only task is done, so the object is no longer a target.
    EXPECT_FALSE(tasks.is_task_obj(&apple));
}

TEST_F(ByImagesTest, CanFillCountsLooksAndExtras)
{
    struct Case {
        const char* what;
        std::string attributes;
        std::list<Place> places;
        bool answer;
    };
    // The extras are counted over objects that may be drawn: apple, pear, cup and green_apple, but
    // not the coin. Five extras therefore fail even with six places, while three extras on three
    // places pass because there are three different looks.
    const std::vector<Case> cases = {
        {"two looks, two places", "num=\"2\" obj0=\"apple.png\" obj1=\"cup.png\"", free_places(2), true},
        {"two looks, one place", "num=\"2\" obj0=\"apple.png\" obj1=\"cup.png\"", free_places(1), false},
        {"a pre-filled green apple meets the apple", "num=\"2\" obj0=\"apple.png\" obj1=\"cup.png\"",
            {make_place(1, {}, "green_apple"), make_place(2)}, true},
        // Kept as the editor has always warned: fewer wanted tasks than listed looks.
        {"num below the looks", "num=\"1\" obj0=\"apple.png\" obj1=\"cup.png\"", free_places(4), false},
        {"three extras from three looks", "num=\"3\"", free_places(3), true},
        {"five extras from four spares", "num=\"5\"", free_places(6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game& game = level(images(c.attributes), c.places);
        EXPECT_EQ(game.level_marking().can_fill(game), c.answer);
    }
}

TEST_F(ByImagesTest, StreamFormsKeepTasksAndTheImageType)
{
    TasksListImages tasks;
    tasks.m_tasks = {{"a.png", 0.5f, true, false}};
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    tasks.write(out);
    const std::string bytes = buffer.str();
    // The expected end of the stream starts with 14 bytes: a 32-bit count of 1, a zero byte, a
    // 32-bit length of 5 and the five letters of "a.png". The angle's four bytes and two flag
    // bytes follow, 20 in all.
    std::string tail = std::string("\x01\0\0\0\0\x05\0\0\0a.png", 14);
    const float half = 0.5f;
    char angle[4];
    // Takes the float's bytes as they lie in memory, so the angle is compared bit for bit.
    std::memcpy(angle, &half, 4);
    tail += std::string(angle, 4) + std::string("\x01\0", 2);
    // Guards the subtraction below, which is unsigned and would wrap if the stream were shorter
    // than the tail.
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    EXPECT_EQ(bytes.substr(0, 1), std::string(1, '\0'));

    std::stringbuf in_buffer(bytes);
    tovak::io::IStream in(&in_buffer);
    TasksListImages restored;
    restored.read(in);
    EXPECT_EQ(restored.m_tasks, tasks.m_tasks);

    auto* factory = tovak::find_factory("class tovak::brakken::logic::NecessaryObjectsImages");
    ASSERT_TRUE(factory);
    std::unique_ptr<tovak::io::Object> made(static_cast<tovak::io::Object*>(factory->create()));
    auto& list = dynamic_cast<NecessaryObjectsImages&>(*made);
    // A list fresh from the factory holds type 3, so the value found after reading must have come
    // from the stream.
    EXPECT_EQ(list.m_image_type, 3);
    NecessaryObjectsImages written(NecessaryObjectsImages::part);
    written.m_num = 2;
    written.m_presentation_names = {"a.png", "b.png"};
    std::stringbuf list_buffer;
    tovak::io::OStream list_out(&list_buffer);
    written.write(list_out);
    // The zero bytes need the explicit length: 18 bytes stand before the names, and each name
    // takes a 32-bit length of 5 and five letters, so 18 + 9 + 9 = 36.
    EXPECT_EQ(
        list_buffer.str(), std::string("\0\x02\0\0\0\0\0\0\0\0\x02\0\0\0\x02\0\0\0\x05\0\0\0a.png\x05\0\0\0b.png", 36));
    std::stringbuf list_in_buffer(list_buffer.str());
    tovak::io::IStream list_in(&list_in_buffer);
    list.read(list_in);
    EXPECT_EQ(list.m_image_type, NecessaryObjectsImages::part);
    EXPECT_EQ(list.m_presentation_names, written.m_presentation_names);
}

} // namespace
} // namespace leveltest
