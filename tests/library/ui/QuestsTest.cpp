// The quest script engine on a small dialog file: loading, dialogs, actions, conditions, texts.
#include "library/ui/Quests.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/DebugOutput.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tovak::ui::quests;
using platform::test::ScratchFolder;

const std::string kDialogs = std::string(BRAKKEN_TEST_DATA) + "/library/ui/dialogs.xml";
const std::string kTexts = std::string(BRAKKEN_TEST_DATA) + "/library/ui/dialog_texts.xml";

// Cuts each wide character down to a char, so it suits ASCII texts. Others are compared as wide
// literals or as UTF-8.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Records what the engine tells its listener; conditions named "lucky" hold when `lucky` is set.
struct Recorder : QuestsEvents {
    std::vector<std::string> events;
    bool lucky = false;
    void on_sub_quest_enabled(SubQuest& s) override { events.push_back("enabled " + s.m_name); }
    void on_sub_quest_disabled(SubQuest& s) override { events.push_back("disabled " + s.m_name); }
    void on_action(const QuestCommand& c) override { events.push_back("action " + c.m_name); }
    // The question is recorded before it is answered, so an empty event list proves that the
    // listener was not asked.
    bool check_condition(const QuestCommand& c) override
    {
        events.push_back("condition " + c.m_name);
        return c.m_name == "lucky" && lucky;
    }
};

// Turns each visited step into one line. A question also shows its number of answers, as in
// "elder? Will you help? (5)".
struct Page : QuestDialogEvents {
    std::vector<std::string> shown;
    void fill_phrase(const QuestDialogPhrase& p) override { shown.push_back(p.m_talker + ": " + Narrow(p.m_text)); }
    void fill_answers(const QuestDialogQuestion& q) override
    {
        shown.push_back(q.m_talker + "? " + Narrow(q.m_text) + " (" + std::to_string(q.answer_count()) + ")");
    }
};

class QuestsTest : public ::testing::Test {
protected:
    // A constructor cannot use ASSERT, which returns from the function, so a failed load leaves
    // the pointers null here and the test body has to notice.
    QuestsTest()
    {
        EXPECT_TRUE(table.load(kDialogs));
        q = table.find_quest("q");
        a = q ? q->find_sub_quest("a") : nullptr;
    }
    // Step 1 of the dialog of "a" is its question; steps 0 and 2 are phrases.
    QuestDialogAnswer& answer(size_t index) { return *a->dialog()->question(1)->answer(index); }

    // The table holds the quests, and the two pointers below lead into it. The reload test looks
    // its quest up again after loading.
    Quests table;
    Quest* q = nullptr;
    SubQuest* a = nullptr;
};

TEST_F(QuestsTest, LoadsQuestsSubQuestsAndDialogs)
{
    ASSERT_TRUE(a);
    EXPECT_EQ(table.m_quests.size(), 2u);
    EXPECT_EQ(Narrow(q->m_header), "Main quest");
    EXPECT_EQ(q->m_status, 0);
    // The empty name between "b" and "c" is kept as an entry of the list.
    EXPECT_EQ(q->m_initial_enabled, (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(q->m_enabled, q->m_initial_enabled);
    ASSERT_EQ(q->m_enable_conditions.size(), 1u);
    EXPECT_EQ(q->m_enable_conditions[0].m_name, "level_done");
    EXPECT_EQ(a->m_holder, "elder");
    EXPECT_EQ(q->find_sub_quest("b")->dialog(), nullptr);
    EXPECT_EQ(q->find_sub_quest("zz"), nullptr);
    EXPECT_EQ(table.find_quest("zz"), nullptr);

    Page page;
    // Steps -1 and 3 lie outside the three steps of the dialog. Visiting them shows nothing,
    // whereas asking for phrase 3 or question 3 directly throws.
    for (int step = -1; step <= 3; ++step)
        a->dialog()->visit_step(page, step);
    EXPECT_EQ(page.shown, (std::vector<std::string>{"elder: Hello", "elder? Will you help? (5)", "hero: Bye"}));
    // A step that exists but is a question gives a null phrase; a step past the end throws.
    EXPECT_EQ(a->dialog()->phrase(1), nullptr);
    EXPECT_THROW(a->dialog()->phrase(3), std::out_of_range);
    EXPECT_THROW(a->dialog()->question(3), std::out_of_range);
    const auto& question = a->dialog()->question(1);
    EXPECT_EQ(question->m_owner, a);
    EXPECT_THROW(question->answer(5), std::out_of_range);
    EXPECT_EQ(question->index_of_answer(&answer(3)), 3);
    EXPECT_EQ(question->index_of_answer(nullptr), -1);
    // An answer can carry a dialog of its own, with steps counted from 0 again.
    ASSERT_TRUE(answer(1).dialog());
    EXPECT_EQ(Narrow(answer(1).dialog()->phrase(0)->m_text), "A long story");

    std::string id;
    EXPECT_TRUE(q->m_enable_conditions[0].attribute("id", id));
    EXPECT_EQ(id, "3");
    // A missing attribute returns false and leaves the output untouched, so id still holds the "3"
    // of the call before.
    EXPECT_FALSE(q->m_enable_conditions[0].attribute("name", id));
    EXPECT_EQ(id, "3");
}

TEST(QuestNames, EnabledSubQuestLists)
{
    // A semicolon ends a name, and blanks straight after it are skipped, while blanks before it or
    // at the start of the list belong to the name. In "a; ;" the blank is skipped and the second
    // semicolon ends an empty name, giving "a" and "". A semicolon at the very end adds no further
    // name.
    const struct {
        const char* list;
        std::vector<std::string> names;
    } cases[] = {
        {"a;  b;;c;", {"a", "b", "", "c"}},
        {" a ;\t\r\nb ", {" a ", "b "}},
        {";", {""}},
        {"a; ;", {"a", ""}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_sub_quest_names(c.list), c.names) << c.list;
}

TEST_F(QuestsTest, ActionsDoWhatTheirTableSays)
{
    // The actions run on sub-quest "a" of quest "q". An empty name for disable_sub_quest means "a"
    // itself, while a missing attribute means that nothing happens. next_sub_quest enables the
    // named sub-quest before it disables "a", and still disables "a" when the name is unknown.
    // Setting the status to done disables "a" as well.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<std::string> events;
        int status;
        const char* detail;
    } cases[] = {
        {"enable_sub_quest", {{"name", "b"}}, {"enabled b"}, 0, ""},
        {"enable_sub_quest", {{"name", "zz"}}, {}, 0, ""},
        {"enable_sub_quest", {}, {}, 0, ""},
        {"disable_sub_quest", {{"name", ""}}, {"disabled a"}, 0, ""},
        {"disable_sub_quest", {{"name", "c"}}, {"disabled c"}, 0, ""},
        {"disable_sub_quest", {}, {}, 0, ""},
        {"next_sub_quest", {{"name", "b"}}, {"enabled b", "disabled a"}, 0, ""},
        {"next_sub_quest", {{"name", "zz"}}, {"disabled a"}, 0, ""},
        {"next_sub_quest", {}, {}, 0, ""},
        {"open_next_sub_quest", {{"name", "c"}}, {"enabled c", "disabled a"}, 0, ""},
        {"open_next_sub_quest", {}, {}, 0, ""},
        {"set_detail", {{"text", "Find \xCA"}}, {}, 0, "Find \xD0\x9A"},
        {"set_detail", {}, {}, 0, ""},
        {"set_quest_status", {{"status", "done"}}, {"disabled a"}, 1, ""},
        {"set_quest_status", {{"status", "maybe"}}, {}, 0, ""},
        {"set_quest_status", {}, {}, 0, ""},
    };
    for (const auto& c : cases) {
        // Actions change the status, the detail and the opened flag, so each row starts from a
        // newly loaded table.
        Quests fresh;
        ASSERT_TRUE(fresh.load(kDialogs));
        Quest& quest = *fresh.find_quest("q");
        SubQuest& sub = *quest.find_sub_quest("a");
        QuestCommand command{c.name, {}};
        for (const auto& [name, value] : c.attributes)
            command.m_attributes[name] = value;
        Recorder recorder;
        // The result says that the action's name is known, not that it had an effect: rows with
        // missing attributes return true too.
        EXPECT_TRUE(sub.execute_action(recorder, command)) << c.name;
        EXPECT_EQ(recorder.events, c.events) << c.name;
        EXPECT_EQ(quest.m_status, c.status) << c.name;
        // The single byte \xCA comes out as the letter U+041A, which is D0 9A in UTF-8, so the
        // attribute is read in a one-byte code page.
        EXPECT_EQ(platform::WideToUtf8(quest.m_detail), c.detail) << c.name;
        // Of the actions in the table, open_next_sub_quest with a name is the one that marks "c"
        // as opened. next_sub_quest sends the same kind of events without setting the flag.
        EXPECT_EQ(
            quest.find_sub_quest("c")->m_opened, std::string(c.name) == "open_next_sub_quest" && !c.attributes.empty())
            << c.name;
    }
    // "none" takes a finished quest back.
    Recorder recorder;
    // Set by hand, so that the change back to 0 can come from the action alone.
    q->m_status = 1;
    EXPECT_TRUE(a->execute_action(recorder, QuestCommand{"set_quest_status", {{"status", "none"}}}));
    EXPECT_EQ(q->m_status, 0);
    EXPECT_FALSE(a->execute_action(recorder, QuestCommand{"give_item", {}}));
    EXPECT_TRUE(recorder.events.empty()) << "execute_action leaves unknown actions to its caller";
}

TEST_F(QuestsTest, UnknownActionsGoToTheListenerAndTheRestStillRun)
{
    Recorder recorder;
    a->run_actions(recorder);
    // "play_sound" is not known to execute_action, so run_actions passes it to the listener in its
    // place in the sequence and goes on with the actions after it.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"enabled c", "action play_sound", "disabled a"}));
    EXPECT_EQ(q->m_status, 1);

    recorder.events.clear();
    answer(0).run_actions(recorder);
    // "disabled a" is sent again although the first run already sent it, so the event is not held
    // back for a sub-quest disabled before.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"enabled b", "disabled a", "action give_item"}));
    EXPECT_EQ(Narrow(q->m_detail), "Help the elder");
}

TEST_F(QuestsTest, ConditionsDecideWhichAnswersShow)
{
    // This listener gives false for the conditions passed to it, so an answer that depends on one
    // stays hidden.
    QuestsEvents& none = default_quests_events();
    Recorder recorder;
    EXPECT_TRUE(answer(0).check_conditions(none)) << "no conditions";
    EXPECT_FALSE(answer(2).check_conditions(none)) << "quest q is not done";
    EXPECT_FALSE(answer(3).check_conditions(none)) << "the default listener knows no condition";
    recorder.lucky = true;
    EXPECT_TRUE(answer(3).check_conditions(recorder));
    // All conditions of an answer have to hold. This one needs the quest status "none" as well as
    // "lucky".
    EXPECT_TRUE(answer(4).check_conditions(recorder));

    // Once done, "none" is false and the listener is not asked after it.
    a->execute_action(recorder, QuestCommand{"set_quest_status", {{"status", "done"}}});
    EXPECT_TRUE(answer(2).check_conditions(none));
    recorder.events.clear();
    EXPECT_FALSE(answer(4).check_conditions(recorder));
    EXPECT_TRUE(recorder.events.empty());

    // A "quest_status" the engine cannot decide is false, with a warning, and the listener is not
    // asked.
    const std::vector<std::pair<QuestCommand, const char*>> undecided = {
        {{"quest_status", {{"status", "done"}}}, "needs \"name\" and \"status\""},
        {{"quest_status", {{"name", "q"}}}, "needs \"name\" and \"status\""},
        {{"quest_status", {{"name", "zz"}, {"status", "done"}}}, "unknown quest \"zz\""},
        {{"quest_status", {{"name", "other"}, {"status", "started"}}}, "unknown status \"started\""},
    };
    for (const auto& [condition, logged] : undecided) {
        // Replaces the answer's conditions with the single one under test, so the result depends
        // on nothing else.
        answer(0).m_conditions = {condition};
        std::string log;
        // The sink is a plain function with a context pointer, so the lambda captures nothing and
        // gets the string through that pointer.
        platform::SetDebugSink(
            [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
        recorder.events.clear();
        EXPECT_FALSE(answer(0).check_conditions(recorder)) << logged;
        // Has to come before log goes out of scope at the end of this turn, or later output would
        // be appended to a destroyed string.
        platform::SetDebugSink(nullptr, nullptr);
        EXPECT_TRUE(recorder.events.empty()) << logged;
        EXPECT_NE(log.find(logged), std::string::npos) << log;
    }
}

TEST_F(QuestsTest, ReloadingKeepsStatusAndTheEnabledListWhileTheFileListsTheSameSubQuests)
{
    Recorder recorder;
    // Brings the status to 1. The events for "c" and "a" go to the recorder, which leaves
    // m_enabled alone, so "a" is still in the list expected after the reload.
    a->run_actions(recorder);
    // "d" is not in the file's list, so finding it after the reload shows that the list was kept
    // and not read anew.
    q->m_enabled.push_back("d");
    q->find_sub_quest("c")->m_opened = true;
    table.find_quest("other")->m_status = 1;

    ASSERT_TRUE(table.load(kDialogs));
    Quest* again = table.find_quest("q");
    EXPECT_EQ(again->m_status, 1);
    EXPECT_EQ(table.find_quest("other")->m_status, 1);
    EXPECT_EQ(again->m_enabled, (std::vector<std::string>{"a", "b", "", "c", "d"}));
    EXPECT_FALSE(again->find_sub_quest("c")->m_opened) << "sub-quests keep no state";

    // Another list of enabled sub-quests starts from the file's; a new quest is added.
    ScratchFolder folder;
    // The list for q is now "b" alone, which differs from the one loaded before, so the entries
    // gathered at run time are dropped. The status does not depend on the list and stays 1.
    platform::WriteFileAtomically(
        folder / "dialogs.xml", "<quests><q enabled_sub_quests=\"b\"/><new header=\"New\"/></quests>");
    ASSERT_TRUE(table.load(folder / "dialogs.xml"));
    EXPECT_EQ(table.find_quest("q")->m_status, 1);
    EXPECT_EQ(table.find_quest("q")->m_enabled, (std::vector<std::string>{"b"}));
    // The three are q, other and new: a quest that the second file does not mention stays in the
    // table.
    EXPECT_EQ(table.m_quests.size(), 3u);

    // Files that cannot be used leave the table alone.
    platform::WriteFileAtomically(folder / "other_root.xml", "<dialogs><q/></dialogs>");
    // The quest "broken" is complete before the text breaks off in the next tag. A loader that
    // added quests while reading would leave it behind, which the last check rules out.
    platform::WriteFileAtomically(folder / "broken.xml", "<quests><broken header=\"x\"/><q");
    for (const char* name : {"missing.xml", "other_root.xml", "broken.xml"})
        EXPECT_FALSE(table.load(folder / name)) << name;
    EXPECT_EQ(table.m_quests.size(), 3u);
    EXPECT_EQ(table.find_quest("broken"), nullptr);
}

TEST_F(QuestsTest, TranslatedTextsReplaceTheLoadedOnes)
{
    ASSERT_TRUE(load_texts(kTexts, "menu/dialogs", table));
    // A wide literal, because Narrow would lose the Cyrillic letters.
    EXPECT_EQ(q->m_header, L"\u0413\u043b\u0430\u0432\u043d\u044b\u0439");
    EXPECT_EQ(Narrow(a->m_header), "First, translated");
    Page page;
    for (int step = 0; step < 3; ++step)
        a->dialog()->visit_step(page, step);
    EXPECT_EQ(page.shown,
        (std::vector<std::string>{
            "elder: Hello, translated", "elder? Question, translated (5)", "hero: Bye, translated"}));
    EXPECT_EQ(Narrow(answer(0).m_text), "Yes, translated");
    EXPECT_EQ(Narrow(answer(1).m_text), "More, translated");
    // The texts also reach a dialog nested inside an answer.
    EXPECT_EQ(Narrow(answer(1).dialog()->phrase(0)->m_text), "A long story, translated");
    EXPECT_EQ(Narrow(answer(2).m_text), "Only when done") << "no text, no change";
    EXPECT_EQ(Narrow(q->find_sub_quest("b")->m_header), "Second");
    EXPECT_EQ(Narrow(table.find_quest("other")->m_header), "Other quest");

    // Without the prefix the paths start at "quests", which this file does not have.
    Quests plain;
    ASSERT_TRUE(plain.load(kDialogs));
    // A readable file in which no path matches still counts as success and changes nothing. The
    // missing file below is what returns false.
    EXPECT_TRUE(load_texts(kTexts, "", plain));
    EXPECT_EQ(Narrow(plain.find_quest("q")->m_header), "Main quest");
    EXPECT_FALSE(load_texts(kTexts + ".missing", "menu/dialogs", plain));
}

} // namespace
