#pragma once
// The tutor teaches the game while it is played: once a frame it asks its lessons, in order, whether
// one has something to say, and shows the first one's tooltips on an overlay that darkens the scene,
// pauses the play and plays the lesson sound. Once the overlay has closed, the next lesson waits
// "tutor/@teach_time_interval_min" seconds of the tutor's clock (the game time on a field, the
// mini-game's play time), which stands while the play is paused. What each player was taught is
// kept in the player's campaign progress, so a lesson teaches a player once.
#include "gui/field/Tutor.h"

#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

namespace tovak::ui {
class Control;
class MiniGameBase;
} // namespace tovak::ui

namespace tovak::brakken {

namespace core {
class CampaignPlayer;
class Session;
} // namespace core

namespace gui {
class SessionControllerBase;
}

namespace tutor {

class TutorField;
class TutorLesson;
class TutorMiniGame;

class Tutor : public brakken::Tutor {
public:
    using Lessons = std::vector<boost::shared_ptr<TutorLesson>>;

    // The game lessons on a field.
    Tutor(gui::SessionControllerBase& controller, std::unique_ptr<TutorField> field);
    // The mini-game lessons on a host screen.
    Tutor(gui::SessionControllerBase& controller, std::unique_ptr<TutorMiniGame> mini_game);
    ~Tutor() override;
    Tutor(const Tutor&) = delete;
    Tutor& operator=(const Tutor&) = delete;

    void update() override;
    void judge_bad_click(bool& counts) override;

    bool can_teach() const;
    // The overlay found every tooltip closed.
    void lesson_done();
    void pause_play();
    void resume_play();
    bool is_busy() const { return m_busy; }

    gui::SessionControllerBase& controller() const { return m_controller; }
    core::Session& session() const;
    // The current player's progress; null without a player.
    core::CampaignPlayer* campaign_player() const;
    // Whether the lesson was taught to the player. Without a player every lesson counts as untaught
    // and what is taught is kept for this tutor only.
    bool is_lesson_taught(int32_t id) const;
    void set_lesson_taught(int32_t id);
    TutorField* field() const { return m_field.get(); }
    tovak::ui::MiniGameBase* mini_game() const;
    const std::string& mini_game_type() const;
    tovak::ui::Control& host_control() const;
    // Seconds on the tutor's clock.
    float now() const;
    const Lessons& lessons() const { return m_lessons; }

private:
    void make_game_lessons();
    void make_mini_game_lessons();
    void attach_lessons();

    gui::SessionControllerBase& m_controller;
    std::unique_ptr<TutorField> m_field;
    std::unique_ptr<TutorMiniGame> m_mini_game;
    Lessons m_lessons;
    bool m_busy = false;
    float m_last_teach_time;
    std::vector<bool> m_taught_here;
    mutable bool m_warned = false;
};

} // namespace tutor
} // namespace tovak::brakken
