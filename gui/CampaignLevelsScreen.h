#pragma once
// Until the campaign screen leads through chapters, groups, dialogs and comics, this screen plays
// the hidden-object levels of the campaign's first group in order, each with its LevelID: the
// level-complete screen leads to the next, leaving a level (its autosave written) or the end of
// the last one leads back to the screen below.
#include "Core/ProgressLevelID.h"
#include "gui/BasicScreen.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace tovak::brakken::core {
class Session;
}

namespace tovak::brakken::gui {

class GameScreen;

class CampaignLevelsScreen : public BasicScreen {
public:
    struct Level {
        core::LevelID id;
        std::string name; // the level's files without extension
    };

    explicit CampaignLevelsScreen(ScreenSystem& system);
    ~CampaignLevelsScreen() override;

    // The hidden-object levels of the first group of the first chapter, in order.
    static std::vector<Level> first_group_levels(core::Session& session);

    const std::vector<Level>& levels() const { return m_levels; }
    // The game screen of the level being played, empty between levels.
    const boost::shared_ptr<GameScreen>& game_screen() const { return m_game; }

    void on_calculate() override;

private:
    void start_level(size_t index);

    std::vector<Level> m_levels;
    size_t m_next = 0;
    bool m_advance = true; // the last level ended complete (or none was played yet)
    boost::shared_ptr<GameScreen> m_game;
};

} // namespace tovak::brakken::gui
