#pragma once
// The settings record a game's create was given, as the game's own type.
#include "library/ui/gui/MiniGameBase.h"

#include <string>

namespace tovak::minigames {

// Raises "The <game> game was given the settings of another game".
[[noreturn]] void raise_settings_of_another_game(const std::string& game);

template <class Settings>
const Settings& own_settings(const ui::MiniGameSettingsBase& settings, const std::string& game)
{
    const auto* own = dynamic_cast<const Settings*>(&settings);
    if (own == nullptr)
        raise_settings_of_another_game(game);
    return *own;
}

} // namespace tovak::minigames
