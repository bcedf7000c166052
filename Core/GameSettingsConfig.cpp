/*
 * Ties configuration keys to fields of the logic's settings. Each LogicSetting reads its key
 * through the base class on refresh and then copies the value into its field of
 * logic::game_settings(). The screen sizes are also offered to other code as read-only references.
 */
#include "Core/GameSettingsConfig.h"

#include "library/ui/ConfigValue.h"
#include "logic/GameSettings.h"

namespace tovak::brakken::core {

namespace {

using logic::GameSettings;

// A value of the application store that hands what it holds to one field of the logic's settings.
template <class T>
class LogicSetting : public ui::ConfigValueReadOnly<T> {
public:
    // The default comes from a freshly built GameSettings, so it is defined only there.
    LogicSetting(const char* key, T GameSettings::*field)
        : ui::ConfigValueReadOnly<T>(key, GameSettings().*field), m_field(field)
    {
    }
    bool refresh() override
    {
        // The base must refresh first, or the old value would be copied. The copy is made whatever
        // the result, overwriting a value the logic set itself.
        const bool added = ui::ConfigValueReadOnly<T>::refresh();
        logic::game_settings().*m_field = this->value();
        return added;
    }

private:
    T GameSettings::*m_field;
};

LogicSetting<int> g_num_lifes("game/@num_lifes", &GameSettings::num_lifes);
LogicSetting<int> g_screen_width("screen/@lx", &GameSettings::screen_width);
LogicSetting<int> g_screen_height("screen/@ly", &GameSettings::screen_height);
LogicSetting<float> g_tip_restore_time("game/@tip_restore_time", &GameSettings::tip_restore_time);
LogicSetting<float> g_search_size("game/@objs_box_search_size", &GameSettings::objs_box_search_size);
LogicSetting<float> g_click_error("bad_clicks/@click_error", &GameSettings::click_error);
LogicSetting<float> g_error_fall_speed("bad_clicks/@error_fall_speed", &GameSettings::error_fall_speed);
LogicSetting<float> g_error_for_foul("bad_clicks/@error_for_foul", &GameSettings::error_for_foul);
LogicSetting<bool> g_auto_mission_complete("game/@auto_mission_complete", &GameSettings::auto_mission_complete);

} // namespace

// These references must follow the objects they bind to.
const ui::ConfigValueReadOnly<int>& screen_width = g_screen_width;
const ui::ConfigValueReadOnly<int>& screen_height = g_screen_height;

// Kept by hand: a new LogicSetting has to be added here too.
std::vector<std::string> game_setting_keys()
{
    return {g_num_lifes.key(), g_screen_width.key(), g_screen_height.key(), g_tip_restore_time.key(),
        g_search_size.key(), g_click_error.key(), g_error_fall_speed.key(), g_error_for_foul.key(),
        g_auto_mission_complete.key()};
}

} // namespace tovak::brakken::core
