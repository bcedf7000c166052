/*
 * Checks the lists that hold listeners by action kind and call them when an action is notified.
 * The tests cover order and removal, then lists that change while a notify is running, either by
 * removal or by new subscriptions, and last a listener with no function in it. Each test records
 * the calls made, so both who was called and in which order can be compared.
 */
#include "Core/GameActionListeners.h"

#include <gtest/gtest.h>

#include <boost/function/function_base.hpp>
#include <string>
#include <vector>

namespace core = tovak::brakken::core;

namespace {

struct Action {
    int kind = 0;
};

using Lists = core::ActionListenerLists<Action>;

TEST(GameActionListeners, ListenersOfTheKindRunInSubscriptionOrder)
{
    Lists lists;
    std::vector<std::string> calls;
    lists.subscribe(5, [&](const Action&) { calls.push_back("a"); });
    Lists::Handle b = lists.subscribe(5, [&](const Action&) { calls.push_back("b"); });
    lists.subscribe(6, [&](const Action&) { calls.push_back("other kind"); });
    lists.subscribe(5, [&](const Action&) { calls.push_back("c"); });
    lists.notify(Action{5});
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    calls.clear();
    lists.unsubscribe(b);
    // Removing the same handle twice does nothing more, and neither does a handle that came from
    // another set of lists: "a" and "c" still run afterwards.
    lists.unsubscribe(b);
    Lists others;
    lists.unsubscribe(others.subscribe(5, [](const Action&) {}));
    lists.notify(Action{5});
    lists.notify(Action{7});
    // 40 is beyond the kinds the lists hold; notifying it calls nobody, and subscribing to 23,
    // also beyond them, returns a null handle.
    lists.notify(Action{40});
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(lists.subscribe(23, [](const Action&) {}), nullptr);
}

TEST(GameActionListeners, UnsubscribingDuringNotifyIsSafe)
{
    struct Case {
        const char* what;
        int removing; // which listener the first one removes: 0 itself, 1 the next one, -1 none
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    // When "a" removes the next listener, "b" is skipped already in the running notify. In the
    // second round "a" removes a handle that is gone, which must do no harm.
    const Case cases[] = {
        {"itself", 0, {"a", "b", "c"}, {"b", "c"}},
        {"the next one", 1, {"a", "c"}, {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lists lists;
        std::vector<std::string> calls;
        Lists::Handle handles[3];
        // The listener owns a string, so a node freed too early shows under the sanitizers.
        std::string name = "a";
        // `handles` is captured by reference because its entries are filled in only after this
        // listener is made; they are read when the notify runs.
        handles[0] = lists.subscribe(1, [&, name](const Action&) {
            calls.push_back(name);
            lists.unsubscribe(handles[c.removing]);
        });
        handles[1] = lists.subscribe(1, [&](const Action&) { calls.push_back("b"); });
        handles[2] = lists.subscribe(1, [&](const Action&) { calls.push_back("c"); });
        lists.notify(Action{1});
        EXPECT_EQ(calls, c.first);
        calls.clear();
        lists.notify(Action{1});
        EXPECT_EQ(calls, c.second);
    }
}

TEST(GameActionListeners, ANotifyCallsOnlyThoseSubscribedWhenItBegan)
{
    Lists lists;
    int late = 0;
    int inner = 0;
    lists.subscribe(2, [&](const Action& action) {
        lists.subscribe(2, [&](const Action&) { ++late; });
        // The counter lets only the first call nest, else the notifies would never end. The nested
        // notify runs this listener again and then the first late one, which makes `late` 1; the
        // second late one came after the nested notify began, and the outer notify calls neither.
        if (action.kind == 2 && inner++ == 0)
            lists.notify(Action{2}); // nested: removal is deferred to the outermost notify
    });
    lists.notify(Action{2});
    EXPECT_EQ(late, 1) << "only the nested notify saw the first late listener";
}

TEST(GameActionListeners, AnEmptyListenerRaises)
{
    Lists lists;
    lists.subscribe(0, Lists::Listener());
    // An empty function is accepted on subscribing and raises only when called. The listener stays
    // in the list after the exception.
    EXPECT_THROW(lists.notify(Action{0}), boost::bad_function_call);
    EXPECT_EQ(lists.size(0), 1u);
}

} // namespace
