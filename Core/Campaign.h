#pragma once
// The campaign: chapters of groups of levels, each level a list of actions, read once from
// "campaign.xml" in the levels folder. Accessors given an index at or beyond the count raise
// std::out_of_range: a play position read from a file may name a chapter that is not there.
#include "Core/LevelActionDescriptor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tovak::brakken::core {

class Campaign {
public:
    struct Level {
        std::string level_button_id;
        std::vector<LevelActionDescriptor> actions;
        // The index of the first game action; all bits set when there is none.
        uint32_t game_action_index() const;
    };

    struct Group {
        uint32_t num_tips = 0;
        uint32_t num_fouls = 0;
        std::vector<Level> levels;
        std::vector<std::string> choices;
        uint32_t num_levels() const { return static_cast<uint32_t>(levels.size()); }
        const Level& level(uint32_t index) const;
    };

    struct Chapter {
        std::string background;
        std::vector<Group> groups;
        uint32_t num_groups() const { return static_cast<uint32_t>(groups.size()); }
        const Group& group(uint32_t index) const;
    };

    // Reads levels folder + "/campaign.xml"; raises std::runtime_error "Cannot open campaign file"
    // when it cannot be read whole.
    Campaign();
    ~Campaign();
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;

    uint32_t num_chapters() const;
    const Chapter& chapter(uint32_t index) const;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace tovak::brakken::core
