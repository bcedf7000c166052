// The player's options, each with one default: in a store that lacks them, whoever registered the
// keys first, the field, the dialogs' wave, the screen system and the options model all read the
// same value.
#include "Core/CursorManager.h"
#include "gui/screens/BasicScreen.h"
#include "gui/screens/OptionsModel.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/WavePushScreenEffect.h"
#include "library/ui/Config.h"
#include "library/ui/gui/ScreenControl.h"
#include "tests/gui/screens/GameScreenFixture.h"

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

using PlayerOptionsTest = GameScreenTest;

TEST_F(PlayerOptionsTest, EveryReaderOfAnOptionTheStoreLacksSeesItsOneDefault)
{
    reach_first_level();
    tovak::ui::Config& store = tovak::ui::user_config();
    store.load(program() / "no-such-store.xml");
    ASSERT_TRUE(store.elements().empty());

    // 3-D drawing: the field and the wave of a dialog pushed over it.
    EXPECT_TRUE(desktop().acceleration_3d()) << "the field";
    BasicModalScreen dialog(screens(), "");
    dialog.control().set_dimensions(tovak::ui::Size(40, 20));
    WavePushScreenEffect wave(&dialog);
    wave.start();
    EXPECT_LT(wave.progress(), 1.0f) << "the wave runs only with 3-D";
    // The custom cursors: the screen system's frame.
    step();
    EXPECT_TRUE(screens().cursor_manager().custom_cursors()) << "the screen system";

    // The options screen's model.
    const OptionsModel model(screens());
    EXPECT_TRUE(model.full_screen());
    EXPECT_TRUE(model.acceleration_3d());
    EXPECT_TRUE(model.custom_cursors());
    EXPECT_EQ(model.sound_volume(), 50);
    EXPECT_EQ(model.music_volume(), 50);
}

} // namespace
} // namespace gametest
