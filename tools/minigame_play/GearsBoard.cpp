// The gears game in the play tool: its settings read the board's file themselves; the solver sets
// a loose gear that joins the start gear's chain once every gear has come to rest.
#include "BoardType.h"
#include "GearsSolver.h"
#include "gears/Gear.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"

namespace minigameplay {

namespace {

class GearsBoard : public PlayedBoard {
public:
    GearsBoard(const std::string& file, const std::string& node, const PlayHost& host)
        : m_settings(file, node, host.mouse, host.game_event)
    {
        m_game.create(m_settings);
    }

    tovak::ui::MiniGameBase& game() override { return m_game; }

    std::optional<Gesture> next_move() override
    {
        for (const auto& gear : m_game.gears())
            if (gear->is_held() || gear->state() == tovak::gears::Gear::State::attaching
                || gear->state() == tovak::gears::Gear::State::detaching)
                return std::nullopt;
        const auto move = minigametest::next_gears_move(m_game);
        if (!move)
            return std::nullopt;
        return drag(move->press, move->release);
    }

private:
    tovak::gears::GearsSettings m_settings;
    tovak::gears::Gears m_game;
};

std::unique_ptr<PlayedBoard> make(
    const tovak::ui::XmlFile&, const std::string& file, const std::string& node, const PlayHost& host)
{
    return std::make_unique<GearsBoard>(file, node, host);
}

} // namespace

extern const BoardType kGearsBoard{"gears", &make};

} // namespace minigameplay
