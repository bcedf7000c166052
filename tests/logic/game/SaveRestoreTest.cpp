// A running game saved and read back into a fresh game.
#include "SaveFixture.h"
#include "logic/TasksList.h"

namespace gametest {
namespace {

class SaveRestoreTest : public SaveFixture {
protected:
    // Names and presentations of the objects, in list order.
    static std::vector<std::string> objects_of(const Game& game)
    {
        // One line of text for each object makes the order count in a comparison and lets a failed
        // one print readable differences.
        std::vector<std::string> lines;
        for (const auto& obj : game.objs()) {
            auto* material = dynamic_cast<const MaterialObj*>(obj.get());
            std::ostringstream line;
            line << material->m_name.get() << " " << material->presentation_name() << " "
                 << material->m_presentation->m_point.x << "," << material->m_presentation->m_point.y << " "
                 << material->m_presentation->m_level;
            lines.push_back(line.str());
        }
        return lines;
    }
    static bool asked(const TestGameCreator& creator, const std::string& slot)
    {
        // Compares whole strings, so a request for "slot 12" is not mistaken for "slot 1".
        return std::find(creator.m_requests.begin(), creator.m_requests.end(), slot) != creator.m_requests.end();
    }
};

TEST_F(SaveRestoreTest, AGameWithATaskDoneAndTheKeyHeldComesBackEqual)
{
    start(1);
    m_game->update(0.033f);
    click("cup");
    click("key");
    // Removes the two taken objects and settles the tasks before saving, so that the save has
    // nothing pending to carry out.
    m_game->update(0.033f);
    ASSERT_EQ(m_game->use_tip().size(), 1u);
    // Using the tip brought the readiness to 0. A quarter is neither empty nor full, so a default
    // value after the restore would show.
    m_game->restore_tip(0.25f);
    const std::string bytes = save_body(*m_game);

    ASSERT_TRUE(restore(bytes));
    Game& restored = *m_restored;
    EXPECT_TRUE(restored.is_active());
    // The mission and the play history must come from the saved body, not from new requests to the
    // creator.
    EXPECT_FALSE(asked(*m_restored_creator, "slot 1")); // make_mission
    EXPECT_FALSE(asked(*m_restored_creator, "slot 12")); // play_history
    EXPECT_EQ(restored_events(), (std::vector<std::string>{"5 objects ready"}));
    EXPECT_EQ(objects_of(restored), objects_of(*m_game));
    // The objects must belong to the new game and have shapes again, not just equal values.
    for (const auto& obj : restored.objs()) {
        auto* material = dynamic_cast<const MaterialObj*>(obj.get());
        EXPECT_EQ(material->m_game, &restored);
        EXPECT_TRUE(material->m_shape) << material->m_name;
    }
    EXPECT_EQ(restored.held_items().items(), m_game->held_items().items());
    EXPECT_EQ(restored.held_items().items().size(), 1u);
    EXPECT_EQ(restored.lives(), m_game->lives());
    EXPECT_EQ(restored.tip_readiness(), 0.25f);
    EXPECT_EQ(restored.mission()->state(), Mission::running);
    EXPECT_EQ(restored.mission()->m_game, &restored);
    // The level shows two titles; the cup is done and the vase remains.
    EXPECT_EQ(restored.tasks_list()->open_tasks(), 1);
    EXPECT_EQ(restored.tasks_list()->shown_tasks(), m_game->tasks_list()->shown_tasks());
    EXPECT_EQ(restored.game_time(), m_game->game_time());
    // Nothing pending and nothing playing: saved again, the same bytes.
    EXPECT_EQ(save_body(restored), bytes);

    // And it plays on to its end.
    m_game = std::move(m_restored);
    // Moved after the game: the assignment above destroys the old game while its creator still
    // exists, the order start() and TearDown() keep as well. From here on click() and named() act
    // on the restored game.
    m_creator = std::move(m_restored_creator);
    m_game->update(0.033f);
    click("vase");
    // The chest becomes the target once both titles are done and an update has run; clicked
    // earlier it would be a bad click. The key is still held from before the save.
    m_game->update(0.033f);
    click("chest");
    m_creator->run_unlocks();
    m_game->update(0.033f);
    EXPECT_EQ(m_game->mission()->state(), Mission::complete_state);
}

TEST_F(SaveRestoreTest, HeldItemsFromThePlayHistoryAreCleanedSoTheSaveReadsBack)
{
    // Equal names are merged, 1 + 1 = 2, and counts of zero or less are dropped before merging. In
    // the third case the coin therefore ends at 2, not at -3 + 2 = -1, and comes after the key.
    const struct {
        std::vector<HeldItem> history;
        std::vector<HeldItem> held;
    } cases[] = {
        {{{"key", 1}, {"key", 1}}, {{"key", 2}}},
        {{{"key", 0}}, {}},
        {{{"coin", -3}, {"key", 1}, {"coin", 2}, {"key", 0}}, {{"key", 1}, {"coin", 2}}},
    };
    for (const auto& c : cases) {
        m_start_items = c.history;
        start(1);
        EXPECT_EQ(m_game->held_items().items(), c.held);
        ASSERT_TRUE(restore(save_body(*m_game)));
        EXPECT_EQ(m_restored->held_items().items(), c.held);
    }
}

TEST_F(SaveRestoreTest, AChestSavedWhileItOpensOpensAtTheFirstUpdate)
{
    start(1);
    m_game->update(0.033f);
    click("cup");
    click("vase");
    m_game->update(0.033f);
    click("key");
    click("chest");
    // run_unlocks() is not called here, so the game is saved between the click and the opening.
    ASSERT_TRUE(m_game->find_dyn_obj("chest").lock()->m_unlock_pending);

    ASSERT_TRUE(restore(save_body(*m_game)));
    auto chest = m_restored->find_dyn_obj("chest").lock();
    // The creator's continuation cannot be saved. The chest comes back active with no unlock
    // pending, and the next update opens it without run_unlocks().
    EXPECT_TRUE(chest->m_active);
    EXPECT_FALSE(chest->m_unlock_pending);
    const size_t mark = m_restored_creator->m_log.size();
    m_restored->update(0.033f);
    EXPECT_EQ(m_restored_creator->m_log.back(), "10 next state chest state 1");
    // Shows that the last line was logged by this update and is not left from the restore.
    EXPECT_GT(m_restored_creator->m_log.size(), mark);
    EXPECT_EQ(m_restored->mission()->state(), Mission::complete_state);
}

TEST_F(SaveRestoreTest, TheLoseLifeScreenIsAnnouncedOnlyWhenItWasDue)
{
    start(1);
    std::string bytes = save_body(*m_game);
    // Version, active, time and reserved value come first.
    ASSERT_EQ(bytes[10], 0);
    // This byte says whether the lose-life screen was due. Set to 1, it makes the restored game
    // announce 1 ahead of the usual 5.
    bytes[10] = 1;
    ASSERT_TRUE(restore(bytes));
    EXPECT_EQ(m_restored_creator->kinds(), (std::vector<int32_t>{1, 5}));
}

TEST_F(SaveRestoreTest, TheFixturesBodyIsStableAndNamesEachClassOnce)
{
    start(1);
    // The fixed seed makes the layout, and with it the bytes, repeatable enough to compare with a
    // stored file.
    const std::string bytes = save_body(*m_game);
    const std::filesystem::path golden = kFolder / "fixture_body.bin";
    if (std::getenv("BRAKKEN_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << bytes;
    // Opened after the optional rewrite, whose temporary stream has already closed the file at the
    // end of its statement.
    std::ifstream in(golden, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes)
        << "BRAKKEN_UPDATE_GOLDEN=1 rewrites " << golden;

    // Three static objects, the chest, the mission, the plane and the tasks list.
    ASSERT_EQ(m_game->objs().size(), 4u);
    // Three static objects share a single "StaticObj" in the body, so a repeated class must not
    // write its name again. The search matches prefixes: a longer class name beginning the same
    // way would be counted too.
    for (const char* name : {"StaticObj", "DynamicObj", "Mission", "Plane", "TasksListTitles"})
        EXPECT_EQ(occurrences(bytes, std::string("class tovak::brakken::logic::") + name), 1u) << name;
}

TEST_F(SaveRestoreTest, AnObjectTakenInTheSameFrameIsNotSaved)
{
    start(1);
    m_game->update(0.033f);
    click("key");
    const std::string bytes = save_body(*m_game);
    // No update ran after the click, so the key was still listed; saving carries out the removal
    // and leaves 3 of 4 objects.
    EXPECT_EQ(m_game->objs().size(), 3u); // removed by the save
    ASSERT_TRUE(restore(bytes));
    EXPECT_EQ(objects_of(*m_restored), objects_of(*m_game));
}

TEST_F(SaveRestoreTest, AnAnimatedObjectKeepsItsStepItsObjectAndItsRunningAnimation)
{
    start(1);
    auto clock = put_clock();
    ASSERT_TRUE(clock);
    ASSERT_TRUE(clock->on_click());
    // Step A runs from 0 to 1.0 s, so this single update ends it and leaves the vase at x = 600 +
    // 30 = 630.
    m_game->update(1.0f); // A ends: a vase beside it
    ASSERT_TRUE(clock->on_click()); // B plays until 2.0 s
    const std::string bytes = save_body(*m_game);

    prepare_restore();
    // The clock must be in the new catalogue before the body is read. Hence restore() gets false:
    // preparing again would replace this creator by one without the clock.
    catalogue_clock(*m_restored_creator);
    ASSERT_TRUE(restore(bytes, false));
    boost::shared_ptr<AnimatedObj> restored;
    for (const auto& obj : m_restored->objs()) {
        if (auto animated = boost::dynamic_pointer_cast<AnimatedObj>(obj))
            restored = animated;
    }
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->m_steps.m_index, 1);
    EXPECT_TRUE(restored->m_animating);
    EXPECT_EQ(restored->presentation_name(), "clock_b"); // until the saved end
    auto left = restored->m_created[0].obj.lock();
    ASSERT_TRUE(left);
    EXPECT_EQ(restored->m_created[0].count, 1);
    // The saved link must lead to the vase in the game's list, not to a second copy of it.
    EXPECT_EQ(m_restored->find_obj(left.get()), left); // the very object of the list
    EXPECT_EQ(left->m_presentation->m_point.x, 630.0f);

    // The clock resumes at 1.0 s: this half second reaches 1.5, with B still playing, and the next
    // reaches 2.0, where the index wraps from 1 to 0.
    m_restored->update(0.5f);
    EXPECT_EQ(restored->m_steps.m_index, 1);
    m_restored->update(0.5f);
    EXPECT_EQ(restored->m_steps.m_index, 0);
    EXPECT_EQ(restored->presentation_name(), "clock_a");
}

} // namespace
} // namespace gametest
