/*
 * Turns the campaign XML into nested vectors once, in the constructor, and afterwards hands out
 * const references into them. Each reader fills one node and calls the reader for its children
 * with a longer path; a false return ends the caller's counting loop. Nothing changes the vectors
 * after the scan, so a reference holds as long as its Campaign lives.
 */
#include "Core/Campaign.h"

#include "library/Logger.h"
#include "library/ThrowPoint.h"
#include "library/ui/XmlFile.h"

#include <limits>
#include <stdexcept>

namespace tovak::brakken::core {
namespace {

template <class T>
const T& checked(const std::vector<T>& list, uint32_t index, const char* what)
{
    // The index is unsigned, so one comparison covers the range: index 3 of 3 chapters throws "No
    // campaign chapter 3 of 3".
    if (index >= list.size())
        throw std::out_of_range(
            std::string("No campaign ") + what + " " + std::to_string(index) + " of " + std::to_string(list.size()));
    return list[index];
}

// The button id decides whether the level exists: without it the caller drops the level and stops
// counting. A level without actions is still accepted.
bool read_level(const ui::XmlFile& document, const std::string& path, Campaign::Level& level)
{
    if (!document.value_exist(path + "/@level_button_id"))
        return false;
    level.level_button_id = document.get_string(path + "/@level_button_id");
    for (int a = 0;; ++a) {
        LevelActionDescriptor action;
        if (!action.load(document, path + "/action" + std::to_string(a)))
            break;
        level.actions.push_back(action);
    }
    return true;
}

bool read_group(const ui::XmlFile& document, const std::string& path, Campaign::Group& group)
{
    const std::string tips = path + "/@num_tips";
    const std::string fouls = path + "/@num_fouls";
    // A group lacking either number counts as absent, which ends the chapter's groups without an
    // error.
    if (!document.value_exist(tips) || !document.value_exist(fouls))
        return false;
    group.num_tips = campaign_number(document, tips);
    group.num_fouls = campaign_number(document, fouls);
    for (int l = 0;; ++l) {
        Campaign::Level level;
        if (!read_level(document, path + "/level" + std::to_string(l), level))
            break;
        group.levels.push_back(std::move(level));
    }
    // Choices are attributes of the group itself and may be missing altogether; the list then
    // stays empty and the group is still accepted.
    for (int k = 0;; ++k) {
        const std::string key = path + "/@choice" + std::to_string(k);
        if (!document.value_exist(key))
            break;
        group.choices.push_back(document.get_string(key));
    }
    return true;
}

bool read_chapter(const ui::XmlFile& document, const std::string& path, Campaign::Chapter& chapter)
{
    if (!document.value_exist(path + "/@background"))
        return false;
    chapter.background = document.get_string(path + "/@background");
    for (int g = 0;; ++g) {
        Campaign::Group group;
        if (!read_group(document, path + "/group" + std::to_string(g), group))
            break;
        chapter.groups.push_back(std::move(group));
    }
    return true;
}

} // namespace

class Campaign::Impl {
public:
    void scan(const std::string& folder)
    {
        const std::string file = folder + "/campaign.xml";
        ui::XmlFile document;
        if (!document.load(file.c_str())) {
            // A cut file is refused whole: a campaign with its later chapters missing would lock
            // the player out of them without a word.
            std::string message = "Cannot open campaign file " + file;
            if (!document.error().empty()) {
                tovak::error_log << file << ": " << document.error() << std::endl;
                message += ": " + document.error();
            }
            tovak::throw_runtime_error(
                __FILE__, __LINE__, "tovak::brakken::core::Campaign::Impl::scan", message.c_str());
        }
        // Numbers must start at 0 and have no gap: with chapter0, chapter1 and chapter3 in the
        // file, the missing chapter2 ends the loop and two chapters are kept.
        for (int c = 0;; ++c) {
            Chapter chapter;
            if (!read_chapter(document, "chapter" + std::to_string(c), chapter))
                break;
            chapters.push_back(std::move(chapter));
        }
    }

    std::vector<Chapter> chapters;
};

Campaign::Campaign() : m_impl(std::make_unique<Impl>()) { m_impl->scan(levels_folder()); }

// Defined here because unique_ptr needs the complete Impl to delete it.
Campaign::~Campaign() = default;

uint32_t Campaign::num_chapters() const { return static_cast<uint32_t>(m_impl->chapters.size()); }

const Campaign::Chapter& Campaign::chapter(uint32_t index) const { return checked(m_impl->chapters, index, "chapter"); }

const Campaign::Group& Campaign::Chapter::group(uint32_t index) const { return checked(groups, index, "group"); }

const Campaign::Level& Campaign::Group::level(uint32_t index) const { return checked(levels, index, "level"); }

uint32_t Campaign::Level::game_action_index() const
{
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].kind == LevelActionDescriptor::game)
            return static_cast<uint32_t>(i);
    }
    // This is no usable index, so callers must test for it before indexing actions.
    return std::numeric_limits<uint32_t>::max();
}

} // namespace tovak::brakken::core
