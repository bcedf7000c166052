/*
 * Checks what a click at a field point does, and the spatial index that finds the objects there.
 * The fixture's click puts the creator's mouse at the point and calls the game's on_click, which
 * can only find objects that an update has indexed, so the tests place objects, update, then
 * click. What happened is read back from the creator's event log, the error, the lives, the
 * selection and the held items. A small tasks list that matches by object name decides which
 * clicks count. The last two tests run the index alone, without a game, against fixed and random
 * ranges.
 */
#include "GameFixture.h"
#include "library/HashRanger.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace gametest {
namespace {

class ClickTest : public GameTest {
protected:
    // An object whose drawn box the test pins, at that level.
    boost::shared_ptr<MaterialObj> boxed(
        const std::string& name, const FieldRect& box, int32_t level, int32_t window = 0)
    {
        // The object sits at the middle of the box, so {90, 90, 101, 101} puts it at (95.5, 95.5).
        // Its 20 unit square is not what gets hit: the pinned box is.
        Presentation presentation = at((box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f, level);
        presentation.m_window = window;
        auto obj = put(name, presentation);
        m_creator->shape_of(obj.get())->pin(box);
        return obj;
    }
    // Keeps the order in which objs_at lists the objects, which the tests compare. The weak
    // pointers are locked without a check, so the objects must still be alive.
    std::vector<std::string> names_at(float x, float y) const
    {
        std::vector<std::string> names;
        for (const auto& found : m_game->objs_hash_rangers().objs_at(*m_game, {x, y}))
            names.push_back(found.lock()->m_name);
        return names;
    }
};

// Any object whose name is listed is a task; taking one marks its task done.
class NamedTasks : public TasksList {
public:
    explicit NamedTasks(std::vector<std::string> names) : m_names(std::move(names)) { }
    // Works as a pure query because take changes nothing here.
    bool is_task_obj(const MaterialObj* obj) override { return take(obj) >= 0; }
    std::vector<MaterialObj*> task_objs(const std::vector<boost::shared_ptr<Obj>>&) override { return {}; }
    int32_t num_tasks() const override { return static_cast<int32_t>(m_names.size()); }
    // Gives the index of the first open task with the object's name, or -1. Marking it done is
    // left to code outside this class. A name listed twice stands for two tasks: the second index
    // is given once the first is done.
    int32_t take(const MaterialObj* obj) override
    {
        for (size_t i = 0; i < m_names.size(); ++i) {
            if (m_names[i] == obj->m_name && !is_task_done(static_cast<int32_t>(i)))
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    // A name's position is its task index, so the order must not change while the list is in use.
    std::vector<std::string> m_names;
};

TEST_F(ClickTest, BadClicksAddErrorThatFallsWithTimeAndCostLivesAboveTheFoulLine)
{
    empty_level();
    struct Step {
        float error;
        int32_t lives;
    };
    // Every click adds 2.0 and every 0.1 s update takes 0.1 off: 1.9 + 2 = 3.9, 3.8 + 2 = 5.8, 5.7
    // + 2 = 7.7. Lives drop at 5.8 and again at 7.7, so losing one does not reset the error.
    for (const Step& step : {Step{2.0f, 3}, Step{3.9f, 3}, Step{5.8f, 2}, Step{7.7f, 1}}) {
        click(10, 10);
        EXPECT_NEAR(m_game->bad_click_error(), step.error, 1e-4);
        EXPECT_EQ(m_game->lives(), step.lives);
        m_game->update(0.1f);
    }
    // 20 is the bad click itself; 6 follows the two clicks that cost a life.
    EXPECT_EQ(kinds(), (std::vector<int32_t>{20, 20, 20, 6, 20, 6}));

    empty_level(); // a new game: no error yet
    click(10, 10);
    click(10, 10);
    EXPECT_EQ(m_game->bad_click_error(), 4.0f);
    m_game->update(3.0f);
    EXPECT_NEAR(m_game->bad_click_error(), 1.0f, 1e-5);
    // Three more seconds would take 1.0 down to -2.0; the error stops at zero.
    m_game->update(3.0f);
    EXPECT_EQ(m_game->bad_click_error(), 0.0f);

    // Without the penalty the click still posts its 20 but adds no error.
    m_creator->m_penalise = false;
    click(10, 10);
    EXPECT_EQ(m_game->bad_click_error(), 0.0f);
    // Three clicks since the events were cleared and no 6 among them: an error of 4.0 does not
    // cost a life yet.
    EXPECT_EQ(kinds(), (std::vector<int32_t>{20, 20, 20}));

    // With no lives to begin with, losing one neither goes below zero nor posts an event.
    m_creator->m_history.m_lives = 0;
    empty_level();
    m_game->lose_life();
    EXPECT_EQ(m_game->lives(), 0);
    EXPECT_TRUE(kinds().empty());
}

TEST_F(ClickTest, ObjectsBecomeClickableAtTheNextUpdateAndOnlyWithABox)
{
    catalogue("cup", "cup");
    catalogue("flat", "flat");
    empty_level(by_title("num=\"0\""));
    put("cup", at(100, 100));
    click(100, 100);
    EXPECT_EQ(kinds(), (std::vector<int32_t>{20})); // not indexed yet
    // The box has no width, so the object stays out of the lookup although its presentation has a
    // size.
    boxed("flat", {300, 100, 300, 140}, 100);
    m_game->update(0.0f);
    EXPECT_EQ(names_at(100, 100), (std::vector<std::string>{"cup"}));
    EXPECT_TRUE(names_at(300, 120).empty());
    EXPECT_TRUE(m_game->objs_hash_rangers().obj_at(*m_game, {300, 120}).expired());
}

TEST_F(ClickTest, NearObjectsBelowTheBestAreDroppedAndTheRestSortedByLevel)
{
    for (const char* name : {"best", "a", "b", "c"})
        catalogue(name, name);
    empty_level();
    // Only this box contains the click at (100, 100). The others start 1 to 2 units beyond it,
    // near enough to be considered.
    boxed("best", {90, 90, 101, 101}, 3);
    boxed("a", {101, 101, 110, 110}, 1);
    boxed("b", {101.5f, 101, 110, 110}, 4);
    boxed("c", {102, 101, 110, 110}, 4);
    m_game->update(0.0f);
    // Object a, at level 1, is below best's level 3 and is dropped; b and c, at level 4, come
    // before best.
    EXPECT_EQ(names_at(100, 100), (std::vector<std::string>{"b", "c", "best"}));
    // The single lookup still prefers the object under the point to the near ones at a higher
    // level.
    EXPECT_EQ(m_game->objs_hash_rangers().obj_at(*m_game, {100, 100}).lock()->m_name, "best");
}

TEST_F(ClickTest, ANearTaskObjectIsTakenOverALowerObjectUnderThePoint)
{
    catalogue("cup", "cup");
    catalogue("pot", "pot");
    empty_level();
    m_game->set_tasks_list(boost::make_shared<NamedTasks>(std::vector<std::string>{"cup"}));
    // The pot contains the click but is no task, so the task object beside it must win.
    boxed("pot", {90, 90, 101, 110}, 3);
    boxed("cup", {102, 90, 120, 110}, 5); // 2 units from the click
    m_game->update(0.0f);
    click(100, 100);
    EXPECT_EQ(events(), (std::vector<std::string>{"8 take cup"}));
    EXPECT_EQ(m_game->tasks_list()->open_tasks(), 0);
}

TEST_F(ClickTest, AnItemIsHeldAndCountedForItsTask)
{
    catalogue("coin", "coin", {}, true, true);
    catalogue("ring", "ring", {}, true, true);
    empty_level();
    m_game->set_tasks_list(boost::make_shared<NamedTasks>(std::vector<std::string>{"coin"}));
    put("coin", at(100, 100));
    put("ring", at(300, 100));
    m_game->update(0.0f);
    click(100, 100);
    click(300, 100);
    // The ring is no task, yet it is taken as an item and causes no bad click.
    EXPECT_EQ(events(), (std::vector<std::string>{"8 take coin item", "8 take ring item"}));
    EXPECT_EQ(m_game->tasks_list()->open_tasks(), 0);
    EXPECT_EQ(m_game->held_items().items(), (std::vector<HeldItem>{{"coin", 1}, {"ring", 1}}));
}

TEST_F(ClickTest, PairsAreTakenFromASelectionOfTheSameTitle)
{
    // The two cups are different objects that share a title, which is what makes them a pair. Only
    // cup2 is listed as a task.
    catalogue("cup", "cup");
    catalogue("cup2", "cup");
    catalogue("pot", "pot");
    catalogue("coin", "coin", {}, true, true);
    empty_level("<play_params play_mode=\"search_pairs\" task_mode=\"titles\"><necessary_objects num=\"0\"/>"
                "</play_params>");
    m_game->set_tasks_list(boost::make_shared<NamedTasks>(std::vector<std::string>{"cup2"}));
    put("cup", at(100, 100));
    put("cup2", at(300, 100));
    put("pot", at(500, 100));
    put("coin", at(700, 100));
    m_game->update(0.0f);

    click(100, 100); // selects: not a bad click
    EXPECT_TRUE(kinds().empty());
    click(500, 100); // another title: the selection moves, a bad click
    // The pot is selected by now, so this is a second mismatch: another bad click, and the
    // selection moves back to the cup.
    click(100, 100);
    EXPECT_EQ(m_game->selected().lock()->m_name, "cup");
    // Completes the pair: both objects go, the selected one first, and the selection is cleared.
    click(300, 100);
    // An item needs no partner and is taken at once.
    click(700, 100);
    EXPECT_EQ(events(),
        (std::vector<std::string>{"20 bad click", "20 bad click", "8 take cup", "8 take cup2", "8 take coin item"}));
    EXPECT_TRUE(m_game->selected().expired());
}

TEST_F(ClickTest, DifferencesAreTakenWhereThePicturesDisagree)
{
    for (const char* name : {"cup", "vase", "pot", "hat"})
        catalogue(name, name);
    // Written out in full because empty_level always adds the single window. The pictures stand
    // side by side, so a right-hand object at x = 200 is clicked at 400 + 200 = 600.
    write_level("<play_params play_mode=\"search_differences\"><necessary_objects num=\"0\"/></play_params>"
                "<window0 position=\"0;0\" dimensions=\"400;600\"/><window1 position=\"400;0\" dimensions=\"400;600\"/>"
                "<plane0 dimensions=\"800;600\"/>");
    start();
    clear_events();
    // The clicked picture's object counts for the task.
    m_game->set_tasks_list(boost::make_shared<NamedTasks>(std::vector<std::string>{"pot", "hat"}));
    auto in_right = [](Presentation presentation) {
        presentation.m_window = 1;
        return presentation;
    };
    put("cup", at(100, 100));
    put("cup", in_right(at(100, 100)));
    put("vase", at(200, 300));
    put("pot", in_right(at(200, 300)));
    put("hat", at(300, 500));
    m_game->update(0.0f);

    click(900, 100); // outside both pictures: ignored
    EXPECT_TRUE(kinds().empty());
    click(100, 100); // the same in both: a bad click
    EXPECT_EQ(kinds(), (std::vector<int32_t>{20}));
    click(600, 300); // the right picture's pot against the left's vase
    click(300, 500); // only on the left
    // The clicked picture's object is logged first, then its counterpart. The hat has none and
    // goes alone.
    EXPECT_EQ(events(), (std::vector<std::string>{"20 bad click", "8 take pot", "8 take vase", "8 take hat"}));
    EXPECT_EQ(m_game->tasks_list()->open_tasks(), 0);
}

TEST(HashRangerTest, VisitsOverlapsInRowThenLeftEdgeThenInsertionOrder)
{
    using Ranger = tovak::hashranger::HashRanger<float, int>;
    using Range = tovak::hashranger::Range<float>;
    Ranger ranger(1.0f);
    // Ranges are given as left, top, right, bottom. With cells of 1 the top edge 2 puts this one
    // in row 2.
    ranger.insert({5, 2, 8, 4}, 1);
    const auto second = ranger.insert({5, 2, 9, 4}, 2); // same row and left edge: after the first
    ranger.insert({0, 1, 5, 3}, 3); // an earlier row
    ranger.insert({-20, 2.5f, 4.5f, 3}, 4); // wide, starting far left
    ranger.insert({0, 0, 10, 10}, 5);
    auto visited = [&ranger](const Range& box) {
        std::vector<int> values;
        ranger.search(box, [&values](const Ranger::Entry& entry) { values.push_back(entry.value); });
        return values;
    };
    // Row 0 holds 5 and row 1 holds 3. Row 2 follows by left edge: 4 at -20, then 1 and 2, both at
    // 5, as inserted.
    EXPECT_EQ(visited({4, 2, 6, 3}), (std::vector<int>{5, 3, 4, 1, 2}));
    EXPECT_EQ(visited({10, 0, 20, 10}), (std::vector<int>{})); // touching at x = 10 only
    EXPECT_EQ(visited({9.5f, 4, 20, 10}), (std::vector<int>{5})); // touching the others' bottoms
    ranger.erase(second);
    EXPECT_EQ(visited({4, 2, 6, 3}), (std::vector<int>{5, 3, 4, 1}));
    EXPECT_EQ(ranger.size(), 4u);
    // From -20 to 4.5 is 24.5, the width of range 4; the height of 10 comes from range 5.
    EXPECT_EQ(ranger.widest(), 24.5f);
    EXPECT_EQ(ranger.tallest(), 10.0f);

    // Far-off ranges share the outermost rows and are still found.
    ranger.insert({0, 1e12f, 1, 2e12f}, 6);
    ranger.insert({0, -3e12f, 1, -2e12f}, 7);
    EXPECT_EQ(visited({0, 1.5e12f, 1, 1.6e12f}), (std::vector<int>{6}));
    EXPECT_EQ(visited({0, -2.5e12f, 1, -2.4e12f}), (std::vector<int>{7}));
}

// Random ranges, inserted and erased (rows emptied and filled again, the widest and tallest
// ranges gone), searched with random boxes: the visits are those of every overlapping range, in
// row order, then left-edge order, then insertion order.
TEST(HashRangerTest, VisitsWhatAScanOfEveryRangeFindsInTheSameOrder)
{
    using Ranger = tovak::hashranger::HashRanger<float, int>;
    using Range = tovak::hashranger::Range<float>;
    // Positions are drawn from a tenth of the extent below zero up to the extent, so 800 gives -80
    // to 800; sides run from 0.5 to largest.
    struct Case {
        float cell, extent, largest;
        int ranges;
    };
    const Case cases[] = {{1.0f, 800.0f, 128.0f, 2000}, {1.0f, 50.0f, 30.0f, 400}, {16.0f, 300.0f, 200.0f, 600}};
    for (const Case& c : cases) {
        // A fixed seed per case makes a failure repeatable.
        std::mt19937 random(static_cast<unsigned>(c.ranges));
        std::uniform_real_distribution<float> at(-c.extent * 0.1f, c.extent), size(0.5f, c.largest);
        Ranger ranger(c.cell);
        struct Kept {
            Range range;
            int value;
            // What insert returned, needed to erase the range later. It has to stay usable while
            // other ranges come and go.
            Ranger::Position position;
        };
        std::vector<Kept> kept;
        // The cast drops the fraction towards zero, so with cells of 16 both -10 and 10 are in row
        // 0, and 40 is in row 2. The ranger must choose rows the same way for the orders to agree.
        auto row_of = [&c](float y) { return static_cast<int>(y / c.cell); };
        auto visited = [&ranger](const Range& box) {
            std::vector<int> values;
            ranger.search(box, [&values](const Ranger::Entry& entry) { values.push_back(entry.value); });
            return values;
        };
        // The reference result: a plain scan with strict comparisons, so ranges that only touch
        // the box are left out.
        auto scanned = [&](const Range& box) {
            std::vector<const Kept*> found;
            for (const Kept& k : kept)
                if (k.range.x0 < box.x1 && k.range.x1 > box.x0 && k.range.y0 < box.y1 && k.range.y1 > box.y0)
                    found.push_back(&k);
            // kept holds the ranges in insertion order: a stable sort keeps it among equals.
            std::stable_sort(found.begin(), found.end(), [&](const Kept* a, const Kept* b) {
                const int ra = row_of(a->range.y0), rb = row_of(b->range.y0);
                return ra != rb ? ra < rb : a->range.x0 < b->range.x0;
            });
            std::vector<int> values;
            for (const Kept* k : found)
                values.push_back(k->value);
            return values;
        };
        // Survivors carry over: 2000 ranges shrink to 500, the next round starts from 2500 and
        // leaves 625. New ranges thus go in among old ones.
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < c.ranges; ++i) {
                const float x = at(random), y = at(random);
                // Some left edges shared, to check the order among equals.
                const Range range{i % 5 == 0 ? std::floor(x) : x, y, x + size(random), y + size(random)};
                // Unique across the rounds, so comparing values tells every range apart, even
                // those with equal left edges.
                const int value = round * c.ranges + i;
                kept.push_back({range, value, ranger.insert(range, value)});
            }
            for (int q = 0; q < 200; ++q) {
                // Every fourth box has no size and is a single point, which still finds the ranges
                // it lies strictly inside.
                const float x = at(random), y = at(random), side = q % 4 == 0 ? 0.0f : size(random) * 0.5f;
                const Range box{x, y, x + side, y + side};
                ASSERT_EQ(visited(box), scanned(box)) << "round " << round << " box " << x << ", " << y;
            }
            // Three ranges in four go, the largest first, emptying whole rows.
            std::vector<size_t> order(kept.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // Sorts indices by width plus height and leaves kept alone, since its insertion order
            // is what the scan relies on.
            std::stable_sort(order.begin(), order.end(), [&kept](size_t a, size_t b) {
                const Range &ra = kept[a].range, &rb = kept[b].range;
                return (ra.x1 - ra.x0) + (ra.y1 - ra.y0) > (rb.x1 - rb.x0) + (rb.y1 - rb.y0);
            });
            std::vector<bool> gone(kept.size(), false);
            for (size_t n = 0; n < order.size() * 3 / 4; ++n) {
                ranger.erase(kept[order[n]].position);
                gone[order[n]] = true;
            }
            // Survivors are copied in their old order, so kept matches the ranger again and still
            // runs by insertion.
            std::vector<Kept> left;
            for (size_t i = 0; i < kept.size(); ++i)
                if (!gone[i])
                    left.push_back(kept[i]);
            kept.swap(left);
            for (int q = 0; q < 200; ++q) {
                const float x = at(random), y = at(random), side = size(random);
                const Range box{x, y, x + side, y + side};
                ASSERT_EQ(visited(box), scanned(box)) << "round " << round << " after erasing";
            }
        }
    }
}

} // namespace
} // namespace gametest
