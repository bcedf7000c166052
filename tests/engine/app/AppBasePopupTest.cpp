// A system dialog over the full-screen display: the display presents by copying while it is up.
#include "AppBaseFixture.h"
#include "engine/graphics/DDInterface.h"
#include "platform/DirectDrawEnvironment.h"

namespace apptest {
namespace {

TEST_F(AppBaseTest, FullScreenPopupPresentsWithoutFlippingPages)
{
    TestApp& app = MakeApp();
    app.mIsWindowed = false;
    app.Init();
    ASSERT_NE(app.mDDInterface, nullptr);
    ASSERT_FALSE(app.mWindowIsWindowed);

    int flips = platform::dd::CallCount("Flip");
    ASSERT_TRUE(app.mDDInterface->Redraw(nullptr));
    EXPECT_EQ(platform::dd::CallCount("Flip"), flips + 1);

    // The page the dialog is drawn on must stay in front.
    app.BeginPopup();
    ASSERT_TRUE(app.mPopupActive);
    flips = platform::dd::CallCount("Flip");
    const int blits = platform::dd::CallCount("Blt");
    ASSERT_TRUE(app.mDDInterface->Redraw(nullptr));
    EXPECT_EQ(platform::dd::CallCount("Flip"), flips);
    EXPECT_GT(platform::dd::CallCount("Blt"), blits);

    app.EndPopup();
    flips = platform::dd::CallCount("Flip");
    ASSERT_TRUE(app.mDDInterface->Redraw(nullptr));
    EXPECT_EQ(platform::dd::CallCount("Flip"), flips + 1);
}

} // namespace
} // namespace apptest
