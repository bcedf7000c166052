/*
 * Checks where debug text goes: to stderr, converted from 1251 to UTF-8, only while output is
 * enabled, and to an installed sink unchanged in both cases. The switch and the sink are global to
 * the process, so the test puts both back.
 */
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Collect(std::string_view text, void* context) { static_cast<std::string*>(context)->append(text); }

TEST(DebugOutput, GoesToStderrWhenEnabledAndAlwaysToTheSink)
{
    const bool wasEnabled = platform::IsDebugOutputEnabled();
    std::string captured;
    platform::SetDebugSink(Collect, &captured);

    platform::EnableDebugOutput(true);
    EXPECT_TRUE(platform::IsDebugOutputEnabled());
    testing::internal::CaptureStderr();
    platform::DebugOutput("Cyrillic \xC0\xFF\n"); // 1251 text reaches the terminal as UTF-8
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cyrillic \xD0\x90\xD1\x8F\n");

    platform::EnableDebugOutput(false);
    testing::internal::CaptureStderr();
    platform::DebugOutput("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The sink gets the text as given, enabled or not.
    EXPECT_EQ(captured, "Cyrillic \xC0\xFF\nquiet");
    // The sink holds a pointer to the local string, so it must be removed before that string goes.
    platform::SetDebugSink(nullptr, nullptr);
    platform::DebugOutput("after");
    EXPECT_EQ(captured, "Cyrillic \xC0\xFF\nquiet");
    platform::EnableDebugOutput(wasEnabled);
}

} // namespace
