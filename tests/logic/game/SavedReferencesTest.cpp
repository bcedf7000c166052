// The references a saved game holds besides its objects list: the pairs selection and the object
// open in its separate window.
#include "GameFixture.h"
#include "SavedBodies.h"
#include "logic/DynamicObjData.h"

namespace gametest {
namespace {

class SavedReferencesTest : public GameTest {
protected:
    void TearDown() override
    {
        // The restored game was built on the fixture's m_creator, so it goes before the base class
        // tears its own state down.
        m_restored.reset();
        GameTest::TearDown();
    }
    // Builds a fresh game with an empty set of level files and fills it from the saved bytes. A
    // second call in one test would drop the game restored before.
    bool restore(const std::string& bytes)
    {
        m_restored = std::make_unique<Game>(*m_creator, boost::make_shared<tovak::brakken::core::XmlLevelFiles>());
        return restore_body(*m_restored, *m_creator, bytes);
    }
    std::unique_ptr<Game> m_restored;
};

TEST_F(SavedReferencesTest, APairsSelectionIsABackReferenceToItsObject)
{
    catalogue("cup", "cup");
    catalogue("pot", "pot");
    empty_level("<play_params play_mode=\"search_pairs\" task_mode=\"titles\"><necessary_objects num=\"0\"/>"
                "</play_params>");
    put("pot", at(100, 100));
    put("cup", at(300, 100));
    m_game->update(0.0f);
    click(300, 100);
    ASSERT_EQ(m_game->selected().lock()->m_name, "cup");

    const std::string bytes = save_body(*m_game);
    // The name is searched for with its prefix, a 32-bit 3 and then "cup". The length 7 is given
    // because the zero bytes would otherwise end the string early.
    EXPECT_EQ(occurrences(bytes, std::string("\x03\0\0\0cup", 7)), 1u); // its body once
    ASSERT_TRUE(restore(bytes));
    auto selected = m_restored->selected().lock();
    ASSERT_TRUE(selected);
    // Compares pointers, not names: a selection rebuilt as a separate copy would still be called
    // "cup" but would fail here.
    EXPECT_EQ(selected, m_restored->find_obj(selected.get()));
    EXPECT_EQ(selected->m_name, "cup");
}

TEST_F(SavedReferencesTest, AnExpiredSeparateWindowIsSavedAsNothing)
{
    empty_level();
    auto box = put_dyn("box", {at(100, 100), at(400, 300)}, {false, true});
    box->next_state();
    ASSERT_EQ(m_game->dyn_obj_in_separate_window().lock(), box);
    m_game->take_obj(box.get());
    m_game->update(0.0f);
    // The local pointer is an owner as well, so the weak reference can expire only once it is
    // dropped.
    box.reset();
    ASSERT_TRUE(m_game->dyn_obj_in_separate_window().expired());

    const std::string bytes = save_body(*m_game);
    ASSERT_TRUE(restore(bytes));
    EXPECT_TRUE(m_restored->objs().empty());
    EXPECT_TRUE(m_restored->dyn_obj_in_separate_window().expired());
    // Saving again must give the same bytes, so the lost reference leaves no trace that changes
    // from one save to the next.
    EXPECT_EQ(save_body(*m_restored), bytes);
}

TEST_F(SavedReferencesTest, AnOpenSeparateWindowAndACarrierComeBackOnTheirObject)
{
    empty_level();
    auto record = boost::make_shared<DynamicObjData>();
    record->m_name = "box";
    m_creator->catalogue().data().objects["box"] = record;
    catalogue("cup", "cup");
    auto box = put_dyn("box", {at(100, 100), at(400, 300)}, {false, true});
    put("cup", at(100, 100), "box", {at(100, 100), at(400, 300)});
    // One step takes the box to state 1, which puts it in the separate window before the save.
    box->next_state();

    ASSERT_TRUE(restore(save_body(*m_game)));
    auto open = m_restored->dyn_obj_in_separate_window().lock();
    ASSERT_TRUE(open);
    EXPECT_EQ(open, m_restored->find_dyn_obj("box").lock());
    EXPECT_EQ(open->m_state, 1);
    // The cup inside it is carried by the restored box.
    ASSERT_EQ(m_restored->objs().size(), 2u);
    auto cup = boost::dynamic_pointer_cast<MaterialObj>(m_restored->objs()[1]);
    EXPECT_EQ(cup->m_carrier.lock(), open);
}

} // namespace
} // namespace gametest
