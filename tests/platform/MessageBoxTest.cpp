/*
 * Checks how message boxes are answered without a window. Requests go to a current service, by
 * default a headless sink that records them and replies from queued answers; a test can install
 * its own service instead. That choice is shared state, so it is put back before the test ends.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

using platform::MessageButtons;

TEST(MessageBox, HeadlessSinkRecordsBoxesAndAnswersFromItsScript)
{
    platform::MessageBoxSink& sink = platform::GetHeadlessMessageBoxSink();
    sink.Clear();
    ASSERT_EQ(&platform::GetMessageBoxService(), &sink);

    // Answers are used up in the order queued, one for each box shown.
    sink.Script(platform::IdNo);
    sink.Script(platform::IdCancel);
    EXPECT_EQ(platform::ShowMessageBox(L"Brakken", L"Quit?", MessageButtons::YesNo, platform::MessageIcon::Question),
        platform::IdNo);
    EXPECT_EQ(platform::ShowMessageBox(L"Brakken", L"Save?", MessageButtons::YesNoCancel), platform::IdCancel);

    // Script used up: the first button of the set.
    const struct {
        MessageButtons buttons;
        int answer;
    } defaults[] = {
        {MessageButtons::Ok, platform::IdOk},
        {MessageButtons::OkCancel, platform::IdOk},
        {MessageButtons::AbortRetryIgnore, platform::IdAbort},
        {MessageButtons::YesNoCancel, platform::IdYes},
        {MessageButtons::YesNo, platform::IdYes},
        {MessageButtons::RetryCancel, platform::IdRetry},
    };
    // With nothing queued, the reply depends on the button set alone, so a box never waits for a
    // user.
    for (const auto& d : defaults)
        EXPECT_EQ(platform::ShowMessageBox(L"c", L"t", d.buttons), d.answer);

    // Two scripted boxes and six defaults make eight, kept in the order shown.
    ASSERT_EQ(sink.Shown().size(), 8u);
    EXPECT_EQ(sink.Shown()[0].caption, L"Brakken");
    EXPECT_EQ(sink.Shown()[0].text, L"Quit?");
    EXPECT_EQ(sink.Shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(sink.Shown()[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(sink.Shown()[1].text, L"Save?");
    sink.Clear();
    EXPECT_TRUE(sink.Shown().empty());
}

TEST(MessageBox, AnInstalledServiceTakesOverUntilRemoved)
{
    struct Fixed final : platform::MessageBoxService {
        int Show(const platform::MessageBoxRequest& request) override
        {
            last = request.text;
            return platform::IdRetry;
        }
        // A copy of the text, so it can still be read once the request is gone.
        std::wstring last;
    } fixed;
    platform::SetMessageBoxService(&fixed);
    EXPECT_EQ(platform::ShowMessageBox(L"c", L"hello"), platform::IdRetry);
    EXPECT_EQ(fixed.last, L"hello");
    // Null brings the headless sink back. It has to happen before the local service goes out of
    // scope, or later boxes would reach a dead object.
    platform::SetMessageBoxService(nullptr);
    EXPECT_EQ(&platform::GetMessageBoxService(), &platform::GetHeadlessMessageBoxSink());
}

} // namespace
