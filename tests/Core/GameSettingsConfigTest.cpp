/*
 * Checks that the application's store has every game setting and that a refresh hands the stored
 * values on to the logic's settings.
 */
#include "Core/GameSettingsConfig.h"

#include "CatalogueFixture.h"
#include "library/ui/Config.h"
#include "logic/GameSettings.h"

#include <gtest/gtest.h>

namespace {

using tovak::brakken::logic::game_settings;

TEST(GameSettingsConfigTest, TheStoreHoldsEveryKeyAndHandsItsValuesToTheLogic)
{
    {
        // The inner block ends the life of `settings`, whose destructor puts the earlier texts
        // back and refreshes. The checks after the block depend on that.
        coretest::Settings settings;
        tovak::ui::app_config().refresh_values();
        for (const std::string& key : tovak::brakken::core::game_setting_keys())
            EXPECT_TRUE(tovak::ui::app_config().value_exist(key.c_str())) << key;
        // Read as text, so the stored form itself is compared, not a converted number.
        EXPECT_EQ(tovak::ui::app_config().value<std::string>("bad_clicks/@error_for_foul", ""), "5");
        settings.set<float>("bad_clicks/@click_error", 3.5f);
        settings.set<bool>("game/@auto_mission_complete", false);
        settings.set<int>("screen/@lx", 1024);
        EXPECT_EQ(game_settings().click_error, 3.5f);
        EXPECT_FALSE(game_settings().auto_mission_complete);
        EXPECT_EQ(game_settings().screen_width, 1024);
    }
    EXPECT_EQ(game_settings().click_error, 2.0f); // the values put back
    EXPECT_TRUE(game_settings().auto_mission_complete);
}

} // namespace
