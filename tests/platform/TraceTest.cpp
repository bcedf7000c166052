// The run's trace: lines headed by the milliseconds since the start, pictures beside them, and
// nothing at all without a folder.
#include "platform/Trace.h"

#include "platform/Clock.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// The lines of a trace with their leading milliseconds taken off (false when one has none).
bool Milestones(const std::string& text, std::vector<std::string>& lines)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space == 0 || space == std::string::npos || line.find_first_not_of("0123456789") != space)
            return false;
        lines.push_back(line.substr(space + 1));
    }
    return true;
}

TEST(Trace, WritesMilestonesAndFramesIntoItsFolderOnlyWhenGivenOne)
{
    test::ScratchFolder folder;
    SetTraceFolder("");
    EXPECT_FALSE(TraceEnabled());
    TraceLine("unseen");
    EXPECT_FALSE(TraceFrame(FrameBuffer(4, 4, 0x123456).View(), "unseen"));

    SetTraceFolder(folder / "trace");
    EXPECT_TRUE(TraceEnabled());
    TraceLine("first frame");
    TraceLine("top Menu");
    EXPECT_TRUE(TraceFrame(FrameBuffer(4, 4, 0x123456).View(), "frame-1"));
    std::vector<std::string> lines;
    EXPECT_TRUE(Milestones(test::Slurp(folder / "trace/trace.txt"), lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"first frame", "top Menu"}));
    EXPECT_TRUE(std::filesystem::exists(folder / "trace/frame-1.png"));

    SetTraceFolder(folder / "lines", false);
    EXPECT_FALSE(TraceFrame(FrameBuffer(4, 4, 0x123456).View(), "frame-2")) << "pictures left out";
    EXPECT_FALSE(std::filesystem::exists(folder / "lines/frame-2.png"));
    SetTraceFolder("");
}

} // namespace
} // namespace platform
