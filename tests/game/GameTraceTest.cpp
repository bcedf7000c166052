// The trace's screen lines: each screen that comes on top, and the first frame shown with it,
// also when a screen comes back on top before any frame showed the one that covered it.
#include "GameTrace.h"

#include "library/ui/gui/ScreenStack.h"
#include "platform/FrameBuffer.h"
#include "platform/Trace.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct Level : tovak::screens::Screen {
    using Screen::Screen;
};
struct Loading : tovak::screens::Screen {
    using Screen::Screen;
};

// The trace's lines without their times, each screen's class by its last name only.
std::vector<std::string> lines_of(const std::string& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find(' ') + 1);
        const size_t scope = line.rfind("::");
        if (scope != std::string::npos)
            line = line.substr(0, line.find(' ') + 1) + line.substr(scope + 2);
        lines.push_back(line);
    }
    return lines;
}

TEST(GameTraceTest, AScreenBackOnTopBeforeAnyFrameShowedTheOtherIsShownAnew)
{
    const platform::test::ScratchFolder folder;
    platform::SetTraceFolder(folder.Path(), false);
    {
        tovak::screens::ScreenSystem system;
        Level level(system);
        Loading loading(system);
        const platform::FrameBuffer frame(4, 4);
        tovak::brakken::GameTrace trace;
        trace.frame_presented(frame.View()); // nothing on top yet
        trace.top_screen(&level);
        trace.frame_presented(frame.View());
        trace.frame_presented(frame.View());
        trace.top_screen(&loading);
        trace.top_screen(&level);
        trace.frame_presented(frame.View());
        trace.top_screen(&loading);
        trace.frame_presented(frame.View());
        trace.top_screen(&loading);
        trace.frame_presented(frame.View());
    }
    platform::SetTraceFolder("");
    EXPECT_EQ(lines_of(folder / "trace.txt"),
        (std::vector<std::string>{"first frame", "top Level", "shown Level", "top Loading", "top Level", "shown Level",
            "top Loading", "shown Loading"}));
}

} // namespace
