/*
 * Checks how lamps, dynamic objects, compounds and carried objects answer clicks, which cursor
 * they ask for and which events they post. Most tests call on_click on the object itself, whose
 * result says whether the click did anything, while cursors go through the mouse and an update.
 * Keys and parts come from the held items, and unlocking finishes only when the creator runs the
 * stored continuation.
 */
#include "GameFixture.h"
#include "logic/CompoundObjData.h"
#include "logic/DynamicObjData.h"
#include "logic/GameActionData.h"

namespace gametest {
namespace {

class ObjectsTest : public GameTest { };

TEST_F(ObjectsTest, LampsSwitchOnlyWhenTheyMayAndUseOneKeyItemToLight)
{
    catalogue("lamp", "lamp");
    catalogue("match", "match", {"fire"}, true, true);
    empty_level();
    auto lamp = put("lamp", at(100, 100));

    light("lamp", "", false);
    lamp->m_lit = true;
    EXPECT_FALSE(lamp->on_click()); // lit, and cannot be turned off
    EXPECT_TRUE(kinds().empty());

    // Replaces the light source in the catalogue; the lamp already placed follows the new rules.
    light("lamp", "fire", true);
    lamp->m_lit = false;
    EXPECT_FALSE(lamp->on_click()); // needs a match
    hold("match", 2);
    EXPECT_TRUE(lamp->on_click());
    EXPECT_TRUE(lamp->m_lit);
    // Lighting used one of the two matches; turning off below uses none.
    EXPECT_EQ(held("match"), 1);
    EXPECT_TRUE(lamp->on_click()); // off again, nothing used
    EXPECT_FALSE(lamp->m_lit);
    EXPECT_EQ(held("match"), 1);
    EXPECT_EQ(kinds(), (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(events().front(), "4 light lamp on");

    // Cursors: turn on without a key, a match when one is held, turn off when lit.
    m_game->update(0.0f);
    light("lamp", "", true);
    EXPECT_EQ(cursor_at(100, 100), cursor_turn_on);
    light("lamp", "fire", true);
    // The lamp is off here and one match is still held, so it offers to be lit.
    EXPECT_EQ(cursor_at(100, 100), cursor_match);
    lamp->m_lit = true;
    EXPECT_EQ(cursor_at(100, 100), cursor_turn_off);
    EXPECT_EQ(cursor_at(300, 300), cursor_pointer);
}

TEST_F(ObjectsTest, AOneStateDynamicObjectAdvancesInPlaceAndOffersToOpen)
{
    empty_level();
    auto vase = put_dyn("vase", {at(200, 200)});
    m_game->update(0.0f);
    EXPECT_TRUE(vase->on_click());
    // With a single state the advance ends at state 0 again, but the event is still posted.
    EXPECT_EQ(vase->m_state, 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"10 next state vase state 0"}));
    EXPECT_EQ(cursor_at(200, 200), cursor_lock_open);
}

TEST_F(ObjectsTest, AKeyLockUsesOneKeyAndStaysPendingUntilItsContinuationRuns)
{
    catalogue("key", "key", {}, false, true);
    // Runs once with the unlock left pending on the object and once with the creator handling it.
    // Only m_unlock_pending differs; both need the continuation.
    for (bool handled : {false, true}) {
        SCOPED_TRACE(handled);
        empty_level();
        m_creator->m_handle_unlocks = handled;
        auto chest = put_dyn("chest", {at(300, 300), at(300, 320)}, {}, "key");
        EXPECT_FALSE(chest->on_click()); // no key held
        hold("key", 2);
        EXPECT_TRUE(chest->on_click());
        EXPECT_EQ(held("key"), 1);
        EXPECT_FALSE(chest->m_locked);
        EXPECT_FALSE(chest->m_active);
        EXPECT_EQ(chest->m_unlock_pending, !handled);
        EXPECT_EQ(kinds(), (std::vector<int32_t>{9}));

        EXPECT_FALSE(chest->on_click()); // unlocking: light handling only
        // One continuation was waiting. It makes the chest active again, and the update after it
        // shows state 1.
        EXPECT_EQ(m_creator->run_unlocks(), 1u);
        EXPECT_TRUE(chest->m_active);
        EXPECT_FALSE(chest->m_unlock_pending);
        m_game->update(0.0f);
        EXPECT_EQ(chest->m_state, 1);
        EXPECT_EQ(chest->m_presentation->m_point, (tovak::math::Point2<float>(300, 320)));
        EXPECT_EQ(kinds(), (std::vector<int32_t>{9, 10}));
        clear_events();
    }
}

TEST_F(ObjectsTest, AMiniGameLockAsksForItsGameAndOpensOnlyWhenItIsWon)
{
    empty_level();
    // The key is empty, so put_dyn does not set the lock flag; the mini-game alone keeps the box
    // locked.
    auto box = put_dyn("box", {at(300, 300), at(300, 300)}, {}, "", "puzzle");
    EXPECT_TRUE(box->on_click());
    ASSERT_EQ(kinds(), (std::vector<int32_t>{7}));
    EXPECT_EQ(log().back(), "7 mini-game puzzle puzzle1");
    EXPECT_EQ(m_creator->finish_mini_games(false), 1u);
    // A lost game leaves the box locked but active, so the next click can ask for the game again.
    EXPECT_TRUE(box->m_locked);
    EXPECT_TRUE(box->m_active);
    EXPECT_EQ(kinds(), (std::vector<int32_t>{7}));

    EXPECT_TRUE(box->on_click());
    m_creator->finish_mini_games(true);
    EXPECT_FALSE(box->m_locked);
    // Two requests for the game, then a single unlock for the one that was won.
    EXPECT_EQ(kinds(), (std::vector<int32_t>{7, 7, 9}));
}

TEST_F(ObjectsTest, DynamicObjectsAskForTheCursorOfWhatAClickWouldDo)
{
    empty_level();
    auto locked = put_dyn("locked", {at(100, 100), at(100, 100)}, {}, "key");
    // The second state is marked separate, so a click would show a separate view: the magnifier.
    // The door has the same states without the mark and offers to open.
    auto peek = put_dyn("peek", {at(300, 100), at(300, 100)}, {false, true});
    auto door = put_dyn("door", {at(500, 100), at(500, 100)});
    auto idle = put_dyn("idle", {at(700, 100)});
    idle->set_task_target(false);
    m_game->update(0.0f);
    struct Case {
        float x;
        int32_t cursor;
    };
    for (const Case& c :
        {Case{100, cursor_lock}, Case{300, cursor_magnify}, Case{500, cursor_lock_open}, Case{700, cursor_pointer}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(cursor_at(c.x, 100), c.cursor);
    }
    EXPECT_TRUE(kinds().empty()); // deactivating posts nothing
    idle->set_task_target(true);
    // Repeating the call changes nothing, so 12 is posted once.
    idle->set_task_target(true);
    EXPECT_EQ(kinds(), (std::vector<int32_t>{12}));
    (void)locked, (void)peek, (void)door;
}

TEST_F(ObjectsTest, ACompoundTakesItsPartsStrictlyInOrder)
{
    empty_level();
    auto data = boost::make_shared<CompoundObjData>();
    data->m_name = "vase";
    data->m_presentation_name = "vase_empty";
    data->m_parts = {{"a", "vase_a"}, {"b", "vase_ab"}};
    m_creator->catalogue().data().objects["vase"] = data;
    auto vase = boost::dynamic_pointer_cast<CompoundObj>(put("vase", at(100, 100)));
    ASSERT_TRUE(vase);
    EXPECT_EQ(vase->presentation_name(), "vase_empty");

    // The second part is held first and refused, because only the part at the front of the list
    // can go in.
    hold("b");
    EXPECT_FALSE(vase->on_click());
    hold("a");
    EXPECT_TRUE(vase->on_click());
    EXPECT_EQ(vase->presentation_name(), "vase_a");
    EXPECT_EQ(events(), (std::vector<std::string>{"13 compound vase vase_a"}));
    // The b held since the start fits now that a is in.
    EXPECT_TRUE(vase->on_click());
    EXPECT_EQ(vase->presentation_name(), "vase_ab");
    EXPECT_TRUE(vase->m_parts.empty());
    EXPECT_FALSE(vase->on_click());
    EXPECT_TRUE(m_game->held_items().items().empty());
}

TEST_F(ObjectsTest, ACompoundAsksForTheCandleOnlyForTheLampsItem)
{
    empty_level();
    catalogue("lantern_lit", "lantern");
    // Marks the presentation the wick leads to as a light source. That is what separates the
    // lantern from the urn, whose full presentation is none.
    light("lantern_lit", "fire", true);
    auto lantern = boost::make_shared<CompoundObjData>();
    lantern->m_name = "lantern";
    lantern->m_presentation_name = "lantern.png";
    lantern->m_parts = {{"wick", "lantern_lit.png"}};
    auto urn = boost::make_shared<CompoundObjData>();
    urn->m_name = "urn";
    urn->m_presentation_name = "urn.png";
    urn->m_parts = {{"flower", "urn_full.png"}};
    m_creator->catalogue().data().objects["lantern"] = lantern;
    m_creator->catalogue().data().objects["urn"] = urn;
    put("lantern", at(100, 100));
    put("urn", at(300, 100));
    m_game->update(0.0f);

    EXPECT_EQ(cursor_at(100, 100), cursor_pointer); // nothing to put in
    hold("wick");
    hold("flower");
    EXPECT_EQ(cursor_at(100, 100), cursor_candle);
    EXPECT_EQ(cursor_at(300, 100), cursor_attach);
}

TEST_F(ObjectsTest, CarriedObjectsFollowTheirCarrierAndKeepTheirLookWithoutIt)
{
    catalogue("cup", "cup");
    empty_level();
    auto door = put_dyn("door", {at(100, 100), at(200, 100), at(300, 100)});
    // Two presentations for the door's first two states; its third has none.
    auto cup = put("cup", at(100, 100), "door", {at(100, 110), at(200, 110)});
    ASSERT_EQ(cup->m_carrier.lock(), door);

    // A place with two presentations: x = 1 for the door's state 0 and, set below, x = 2 for state
    // 1.
    Place place("door", 2, at(1, 1));
    place.m_presentations[1] = at(2, 2);
    EXPECT_EQ(place.current_presentation(*m_game).m_point.x, 1.0f);
    door->next_state();
    m_game->update(0.0f);
    EXPECT_EQ(cup->m_presentation->m_point, (tovak::math::Point2<float>(200, 110)));
    EXPECT_EQ(place.current_presentation(*m_game).m_point.x, 2.0f);

    door->next_state(); // a third state the cup has no presentation for
    m_game->update(0.0f);
    EXPECT_EQ(cup->m_presentation->m_point, (tovak::math::Point2<float>(200, 110)));
    // State 2 is past the place's two presentations, so it falls back to the first, whereas the
    // cup keeps its last look.
    EXPECT_EQ(place.current_presentation(*m_game).m_point.x, 1.0f);

    m_game->take_obj(door.get());
    m_game->update(0.0f);
    // The local pointer still owns the door after the game gave it up; the cup's weak pointer
    // expires only once this is released.
    door.reset();
    m_game->update(0.0f);
    EXPECT_TRUE(cup->m_carrier.expired());
    EXPECT_EQ(cup->m_presentation->m_point, (tovak::math::Point2<float>(200, 110)));
    EXPECT_EQ(place.current_presentation(*m_game).m_point.x, 1.0f); // unknown carrier: the first
}

TEST_F(ObjectsTest, UnplaceablePlacementsAreReportedAndMakeNothing)
{
    empty_level();
    put_dyn("door", {at(100, 100)});
    // A name that is in the catalogue, but with a dynamic record, which cannot be placed as a
    // material object.
    auto record = boost::make_shared<DynamicObjData>();
    record->m_name = "gate";
    m_creator->catalogue().data().objects["gate"] = record;
    const size_t before = m_game->objs().size();
    EXPECT_FALSE(put("nothing", at(1, 1)));
    EXPECT_FALSE(put("gate", at(1, 1)));
    EXPECT_EQ(m_game->objs().size(), before);

    // Made outside the game's object list, only to ask for a presentation name while its own name
    // leads to the dynamic record.
    StaticObj detached;
    detached.m_name = "gate";
    detached.m_game = m_game.get();
    EXPECT_EQ(detached.presentation_name(), ""); // not a static record
}

} // namespace
} // namespace gametest
