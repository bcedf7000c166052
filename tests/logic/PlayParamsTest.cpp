/*
 * Checks how play parameters are loaded from level attributes: which words are accepted, what
 * follows from the chosen mode, and how the titles of the necessary objects are read and validated
 * against the catalogue. Tests describe a level as a map of attribute paths, turn it into a
 * LevelDocument and load it. Refusals are compared by the text of the raised error, and failed
 * title checks also by what they add to the log.
 */
#include "logic/PlayParams.h"

#include "CatalogueFixture.h"
#include "OwnLog.h"
#include "library/LogStream.h"
#include "logic/LevelDocument.h"
#include "logic/NecessaryObjectsTitles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using namespace tovak::brakken::logic;

const std::string kP = "level/play_params";
const std::string kNotCorrect = "\xce\xe1\xfa\xe5\xea\xf2\xfb \xe7\xe0\xe4\xe0\xed\xe8\xff - \xed\xe5 "
                                "\xea\xee\xf0\xf0\xe5\xea\xf2\xed\xfb";

// Keys are paths below kP, so "/@play_mode" is set as "level/play_params/@play_mode".
LevelDocument document(const std::map<std::string, std::string>& attributes)
{
    LevelDocument result;
    for (const auto& [key, text] : attributes)
        result.set(kP + key, text);
    return result;
}

std::string log_text() { return TestSupport::OwnLogText(); }

// The text of the error loading raises, or "loaded".
std::string load_text(const ObjsDataManager& objects, const std::map<std::string, std::string>& attributes)
{
    // Loads into a fresh object, so nothing carries over between cases. Exceptions not derived
    // from std::runtime_error pass through and fail the test.
    PlayParams params;
    try {
        params.load(objects, document(attributes), kP);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "loaded";
}

TEST(PlayParams, RefusesUnknownWordsAndUnmetTitles)
{
    logictest::Catalogue catalogue;
    catalogue.presentation("cup.png", "cup");
    catalogue.still("cup", "cup.png");
    struct Case {
        std::map<std::string, std::string> attributes;
        std::string expected;
    };
    // A missing attribute is reported as an empty word, and the spelling is case-sensitive, so
    // "By_title" is refused. The catalogue knows "cup" but not "plate": by_title refuses the
    // plate, while mode none loads it without the title check.
    const Case cases[] = {
        {{}, "Wrong play_mode: "},
        {{{"/@play_mode", "By_title"}}, "Wrong play_mode: By_title"},
        {{{"/@play_mode", "by_image"}, {"/@image_type", "outline"}}, "Wrong image_type: outline"},
        {{{"/@play_mode", "search_pairs"}}, "Wrong task_mode: "},
        {{{"/@play_mode", "by_title"}, {"/necessary_objects/@obj0", "cup"}}, "loaded"},
        {{{"/@play_mode", "by_title"}, {"/necessary_objects/@obj0", "plate"}}, kNotCorrect},
        {{{"/@play_mode", "none"}, {"/necessary_objects/@obj0", "plate"}}, "loaded"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(load_text(catalogue.m_objects, c.attributes), c.expected);
}

TEST(PlayParams, TitleKeysPicturesAndTheActionFollowTheMode)
{
    struct Case {
        std::map<std::string, std::string> attributes;
        std::string title_key;
        int32_t pictures;
    };
    // The mode supplies a default title key, which a tasks_list_title_key attribute replaces.
    // Searching for differences is the one mode here with two pictures.
    const Case cases[] = {
        {{{"/@play_mode", "search_pairs"}, {"/@task_mode", "num"}}, "menu/tasks_lists/pairs", 1},
        {{{"/@play_mode", "search_pairs"}, {"/@task_mode", "titles"}, {"/@tasks_list_title_key", "mine"}}, "mine", 1},
        {{{"/@play_mode", "search_differences"}}, "menu/tasks_lists/differences", 2},
        {{{"/@play_mode", "by_title"}}, "", 1},
        {{{"/@play_mode", "none"}, {"/necessary_action/@title_key", "open"}, {"/necessary_action/@dyn_obj_id", "box"}},
            "", 1},
    };
    for (const Case& c : cases) {
        PlayParams params;
        // An empty catalogue is enough, since no case names a necessary object.
        params.load(ObjsDataManager(), document(c.attributes), kP);
        EXPECT_EQ(params.tasks_list_title_key(), c.title_key);
        EXPECT_EQ(params.num_pictures(), c.pictures);
    }
    PlayParams none;
    // Index 4 is the case with the necessary action; a case inserted before it would shift the
    // index.
    none.load(ObjsDataManager(), document(cases[4].attributes), kP);
    EXPECT_FALSE(none.necessary_objects());
    EXPECT_EQ(none.necessary_action().dyn_obj_id, "box");
    EXPECT_TRUE(none.necessary_action().pending());
}

TEST(PlayParams, TitlesLoadUpToTheFirstGapAndValidationLogsTheFirstMissingTitle)
{
    NecessaryObjectsTitles titles;
    // There is no obj2, so reading stops there and "never" is not taken. The number 4 comes from
    // the num attribute, not from the two titles found.
    titles.load(
        document({{"/n/@obj0", "cup"}, {"/n/@obj1", "key"}, {"/n/@obj3", "never"}, {"/n/@num", "4"}}), kP + "/n");
    EXPECT_EQ(titles.m_titles, (std::list<std::string>{"cup", "key"}));
    EXPECT_EQ(titles.m_num, 4u);

    logictest::Catalogue catalogue;
    catalogue.presentation("key.png", "key");
    catalogue.still("key", "key.png").m_item = true; // items do not count
    catalogue.presentation("cup.png", "cup");
    catalogue.still("cup", "cup.png");
    // "cup" passes, "key" exists but only as an item, and "saucer" is unknown. The order matters:
    // the failure at "key" ends the validation before "saucer" is reached.
    titles.m_titles = {"cup", "key", "saucer"};
    // Only what this validation wrote: other tests of this program log missing titles too.
    const size_t before = log_text().size();
    EXPECT_FALSE(titles.validate(catalogue.m_objects));
    const std::string log = log_text().substr(before);
    EXPECT_NE(log.find(TestSupport::AsLogged(
                  "\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed \xee\xe1\xfa\xe5\xea\xf2 c item = false \xe8 title = key")),
        std::string::npos)
        << log;
    // A second logged title would mean that validation went on after the first failure.
    EXPECT_EQ(log.find("title = saucer"), std::string::npos);
}

} // namespace
