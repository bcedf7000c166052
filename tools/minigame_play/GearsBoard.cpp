// The gears game in the play tool: its settings read the board's file themselves; the solver sets
// a loose gear that joins the start gear's chain once every gear has come to rest. A given state
// is each gear's position: a gear that stands on a free axis's point is set on that axis, the
// others lie loose where they are.
#include "BoardType.h"
#include "GearsSolver.h"
#include "gears/Gear.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"

#include <cmath>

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

    bool set_state(const std::string& text) override
    {
        const auto& gears = m_game.gears();
        const auto positions = state_numbers(text);
        if (!positions || positions->size() != 2 * gears.size())
            return false;
        const auto at = [&](size_t gear) {
            return tovak::math::Point2<int>{(*positions)[2 * gear], (*positions)[2 * gear + 1]};
        };
        // The start and finish gears never leave their axes.
        for (size_t g = 0; g < gears.size(); ++g)
            if (!gears[g]->is_free() && axis_at(at(g)) != m_game.axis_of(*gears[g]))
                return false;
        for (size_t g = 0; g < gears.size(); ++g) {
            if (!gears[g]->is_free())
                continue;
            const tovak::math::Point2<int> point = at(g);
            const int axis = axis_at(point);
            if (axis >= 0 && !m_game.gear_on(axis)) {
                // It comes to rest on the axis over the next steps, as a gear let go there does.
                gears[g]->set_position(m_game.axis_point(axis));
                m_game.attach_to_axis(gears[g], axis);
            } else {
                gears[g]->set_position({static_cast<float>(point.x), static_cast<float>(point.y)});
            }
        }
        return true;
    }

private:
    // The axis whose point the game writes as this position, -1 for none.
    int axis_at(tovak::math::Point2<int> point) const
    {
        const auto& axes = m_game.axes();
        for (size_t a = 0; a < axes.size(); ++a)
            if (std::lround(axes[a].m_point.x) == point.x && std::lround(axes[a].m_point.y) == point.y)
                return static_cast<int>(a);
        return -1;
    }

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
