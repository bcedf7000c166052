// The campaign's order as a player meets it. The map offers the levels of the first open group
// that are not won yet, in any order; a dialog's answer records a choice, and once the answer's
// level is over the map starts the first level of the first open group by itself. Every way
// through is played out here, each answer of each dialog taken in turn.
#include "tools/datagen/lint/CampaignRules.h"
#include "tools/datagen/lint/XmlTree.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace datalint {

namespace fs = std::filesystem;

namespace {

const char* const kCampaign = "logic/levels/campaign.xml";
const char* const kDialogs = "logic/levels/dialogs.xml";

struct Choice {
    std::string text; // "d1-2": the dialog's id and the answer's place among its question's answers
    std::string answer; // what the button says
};

struct Level {
    std::string address; // "chapter0/group1/level0"
    std::string button;
    std::vector<std::string> rooms; // the game actions' level files
    std::vector<std::string> dialogs;
    std::vector<Choice> choices; // of all its dialogs
};

struct Group {
    std::vector<std::string> choices; // all needed to open it
    std::vector<size_t> levels; // into the campaign's levels
};

// The answers a dialog can report: every answer of every question in it, nested ones included,
// numbered among the answers of their own question.
void CollectChoices(const XmlTree& node, const std::string& id, std::vector<Choice>& out)
{
    if (node.name == "question") {
        int place = 0;
        for (const XmlTree& child : node.children)
            if (child.name == "answer")
                out.push_back({id + "-" + std::to_string(place++), child.Attribute("text")});
    }
    for (const XmlTree& child : node.children)
        CollectChoices(child, id, out);
}

class OrderCheck {
public:
    explicit OrderCheck(const fs::path& data) : mData(data) { }

    std::vector<Finding> Run()
    {
        if (!fs::is_regular_file(mData / kCampaign) || !Read())
            return std::move(mFindings);
        Explore(std::vector<bool>(mLevels.size(), false), {});
        return std::move(mFindings);
    }

private:
    using Passed = std::vector<bool>;
    using Choices = std::set<std::string>;

    bool Read()
    {
        XmlTree campaign, dialogs;
        std::string error;
        if (!ReadXmlTree(mData / kCampaign, campaign, error)) {
            Report(kCampaign, "", error);
            return false;
        }
        std::map<std::string, std::vector<Choice>> answers;
        if (fs::is_regular_file(mData / kDialogs) && ReadXmlTree(mData / kDialogs, dialogs, error)) {
            const XmlTree* q = dialogs.Child("q");
            const XmlTree* subs = q ? q->Child("sub_quests") : nullptr;
            for (const XmlTree& sub : subs ? subs->children : std::vector<XmlTree>{})
                CollectChoices(sub, sub.name, answers[sub.name]);
        }
        // As the game reads the campaign: numbered elements up to the first one missing.
        for (int c = 0;; ++c) {
            const XmlTree* chapter = campaign.Child("chapter" + std::to_string(c));
            if (!chapter || !chapter->Has("background"))
                break;
            for (int g = 0;; ++g) {
                const XmlTree* group = chapter->Child("group" + std::to_string(g));
                if (!group || !group->Has("num_tips") || !group->Has("num_fouls"))
                    break;
                Group read;
                for (int k = 0; group->Has("choice" + std::to_string(k)); ++k)
                    read.choices.push_back(group->Attribute("choice" + std::to_string(k)));
                for (int l = 0;; ++l) {
                    const XmlTree* level = group->Child("level" + std::to_string(l));
                    if (!level || !level->Has("level_button_id"))
                        break;
                    Level at;
                    at.address = chapter->name + "/" + group->name + "/" + level->name;
                    at.button = level->Attribute("level_button_id");
                    for (int a = 0;; ++a) {
                        const XmlTree* action = level->Child("action" + std::to_string(a));
                        if (!action || !action->Has("type"))
                            break;
                        const std::string type = action->Attribute("type");
                        if (type == "game")
                            at.rooms.push_back(action->Attribute("fname"));
                        if (type == "dialog") {
                            at.dialogs.push_back(action->Attribute("id"));
                            const auto& found = answers[action->Attribute("id")];
                            at.choices.insert(at.choices.end(), found.begin(), found.end());
                        }
                    }
                    read.levels.push_back(mLevels.size());
                    mLevels.push_back(std::move(at));
                }
                mGroups.push_back(std::move(read));
            }
        }
        return true;
    }

    // The first open group with a level not won, as the map chooses it; none when the campaign is over.
    const Group* FirstOpen(const Passed& passed, const Choices& choices) const
    {
        for (const Group& group : mGroups) {
            bool open = true;
            for (const std::string& needed : group.choices)
                open = open && choices.count(needed) != 0;
            if (!open)
                continue;
            for (size_t level : group.levels)
                if (!passed[level])
                    return &group;
        }
        return nullptr;
    }

    // The map at this point of the campaign: each level it offers may be clicked.
    void Explore(const Passed& passed, const Choices& choices)
    {
        std::string key(passed.begin(), passed.end());
        for (const std::string& choice : choices)
            key += "|" + choice;
        if (!mSeen.insert(key).second)
            return;
        const Group* group = FirstOpen(passed, choices);
        if (!group)
            return;
        for (size_t level : group->levels)
            if (!passed[level])
                Play(level, passed, choices);
    }

    void Play(size_t index, Passed passed, const Choices& choices)
    {
        const Level& level = mLevels[index];
        for (const std::string& room : level.rooms)
            for (size_t other = 0; other < mLevels.size(); ++other)
                for (const std::string& won : passed[other] ? mLevels[other].rooms : std::vector<std::string>{})
                    if (won == room)
                        Report(kCampaign, level.address,
                            "plays the room " + room + " again, already won at " + mLevels[other].address);
        passed[index] = true;
        if (level.choices.empty()) {
            Explore(passed, choices);
            return;
        }
        for (const Choice& choice : level.choices) {
            Choices after = choices;
            after.insert(choice.text);
            const Group* next = FirstOpen(passed, after);
            if (!next) {
                Explore(passed, after);
                continue;
            }
            const size_t first = next->levels.front();
            if (passed[first]) {
                Report(kCampaign, level.address,
                    "the answer \"" + choice.answer + "\" (" + choice.text + ") makes the map start "
                        + mLevels[first].address + " (button " + mLevels[first].button + "), a level already won");
                continue;
            }
            Play(first, passed, after);
        }
    }

    void Report(const std::string& file, const std::string& key, const std::string& problem)
    {
        if (mReported.insert(file + key + problem).second)
            mFindings.push_back({file, key, problem});
    }

    fs::path mData;
    std::vector<Level> mLevels;
    std::vector<Group> mGroups;
    std::set<std::string> mSeen, mReported;
    std::vector<Finding> mFindings;
};

} // namespace

std::vector<Finding> CheckCampaignOrder(const fs::path& data) { return OrderCheck(data).Run(); }

} // namespace datalint
