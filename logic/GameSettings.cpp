/*
 * Holds the one settings object, built with its defaults on first call.
 */
#include "logic/GameSettings.h"

namespace tovak::brakken::logic {

GameSettings& game_settings()
{
    static GameSettings settings;
    return settings;
}

} // namespace tovak::brakken::logic
