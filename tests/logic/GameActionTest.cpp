/*
 * Checks that an event and its poster share one payload, so that a listener's change gets back to
 * the poster. The creator defined here hands out a callback that notes the kind of each event and
 * edits bad-click payloads; a test posts through it and then looks at its own pointer. The
 * starting values of several payload flags are checked too.
 */
#include "logic/GameAction.h"

#include "logic/GameActionData.h"
#include "logic/GameCreator.h"
#include "logic/Shape.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <vector>

using namespace tovak::brakken::logic;

namespace {

// A creator whose event road runs through a listener that may change the payload.
class ListeningCreator : public GameCreator {
public:
    // Only the event callback does any work; the other overrides return empty values.
    boost::shared_ptr<Mission> make_mission() override { return {}; }
    ObjCallback obj_added_callback() override { return {}; }
    ObjQueryCallback obj_query_callback() override { return {}; }
    ObjCallback obj_removed_callback() override { return {}; }
    GameActionCallback game_action_callback() override
    {
        // The callback holds a plain pointer to the creator, so it may be called only while the
        // creator lives.
        return [this](boost::shared_ptr<GameAction> action) {
            kinds.push_back(action->kind);
            // The cast gives null for another payload type and for an absent payload, so those
            // events are noted but not changed.
            if (auto* bad_click = dynamic_cast<GameActionData_BadClick*>(action->payload.get()))
                bad_click->m_penalise = false;
        };
    }
    MousePointCallback mouse_point_callback() override { return {}; }
    ObjShapeCallback obj_shape_callback() override { return {}; }
    PresentationReaderCallback presentation_reader_callback() override { return {}; }
    ObjReaderCallback dyn_obj_reader_callback() override { return {}; }
    ObjReaderCallback static_obj_reader_callback() override { return {}; }
    ObjsDataManager objs_data() override { return {}; }
    PlayHistory play_history() override { return {}; }
    std::string level_name() override { return {}; }

    std::vector<int32_t> kinds;
};

TEST(GameActionTest, AnEventSharesItsPayloadAndNewPayloadsLetTheActionGoOn)
{
    auto payload = boost::make_shared<GameActionData_BadClick>();
    EXPECT_TRUE(payload->m_penalise);
    {
        GameAction action(action_bad_click, payload);
        // The two owners are the local pointer and the action; the count falls back to 1 when the
        // action leaves its block.
        EXPECT_EQ(payload.use_count(), 2);
        EXPECT_EQ(action.kind, 20);
    }
    EXPECT_EQ(payload.use_count(), 1);
    EXPECT_TRUE(GameActionData_OnClick().m_go_on);
    EXPECT_FALSE(GameActionDynObjUnlock(nullptr, {}).m_handled);
    EXPECT_FALSE(GameActionRunMiniGame("gears", "1", {}).m_handled);
    EXPECT_EQ(GameAction(action_life_lost, {}).payload, nullptr);
}

TEST(GameActionTest, APosterReadsBackWhatTheRoadChangedInThePayload)
{
    std::unique_ptr<GameCreator> creator = std::make_unique<ListeningCreator>();
    GameCreator::GameActionCallback post = creator->game_action_callback();
    auto bad_click = boost::make_shared<GameActionData_BadClick>();
    post(boost::make_shared<GameAction>(action_bad_click, bad_click));
    // A plain GameActionData fails the cast in the listener, so only its kind, 5, is recorded.
    post(boost::make_shared<GameAction>(action_objs_ready, boost::make_shared<GameActionData>()));
    EXPECT_FALSE(bad_click->m_penalise);
    EXPECT_EQ(static_cast<ListeningCreator&>(*creator).kinds, (std::vector<int32_t>{20, 5}));
    // A creator's empty slot raises when called.
    EXPECT_THROW(creator->mouse_point_callback()(), boost::bad_function_call);
}

} // namespace
