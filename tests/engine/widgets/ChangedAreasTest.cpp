// A lone dirty widget that tells its changed areas is drawn there only, over the kept frame, and
// whole whenever the frame cannot be trusted: before its first drawing, after a redraw of all, a
// drawing over the frame at an untold place, another widget on top or a new frame image. What was
// drawn over the frame moving away with no widget changed draws the widgets again at the place
// told: there only under the same conditions, else every widget whole.
#include "WidgetTestSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;
using namespace WidgetTest;

namespace {

std::string Text(const Rect& r)
{
    return std::to_string(r.mX) + "," + std::to_string(r.mY) + " " + std::to_string(r.mWidth) + "x"
        + std::to_string(r.mHeight);
}

// Draws nothing; logs the clip of each drawing in frame pixels, and tells `mChanged` when asked.
class AreasWidget : public Widget {
public:
    std::vector<std::string>* mLog = nullptr;
    bool mTells = true;
    std::vector<Rect> mChanged;

    bool GetChangedAreas(std::vector<Rect>& areas) override
    {
        areas.insert(areas.end(), mChanged.begin(), mChanged.end());
        return mTells;
    }
    void Draw(Graphics* g) override { mLog->push_back(Text(g->mClipRect)); }
};

// The lines of the log that give a drawing's clip ("x,y wxh"), in order.
std::vector<std::string> DrawnClips(const std::vector<std::string>& log)
{
    std::vector<std::string> drawn;
    for (const std::string& line : log)
        if (line.find(' ') != std::string::npos && line.find(',') != std::string::npos)
            drawn.push_back(line);
    return drawn;
}

TEST(ChangedAreas, TheManagerDrawsThemOverTheKeptFrameOrTheWholeWidgetWhenItCannotTrustTheFrame)
{
    FakeApp app;
    WidgetManager manager(&app);
    MemoryImage screen, other;
    screen.Create(200, 100);
    other.Create(200, 100);
    manager.mImage = &screen;
    std::vector<std::string> log;
    AreasWidget base;
    base.mLog = &log;
    base.Resize(10, 0, 190, 100);
    RecordingWidget top("top", &log, 0, 0, 20, 20);
    manager.AddWidget(&base);

    const std::string whole = "10,0 190x100";
    struct Step {
        const char* what;
        std::function<void()> action;
        std::vector<std::string> drawn; // the clips of the base's drawings
    } steps[] = {
        {"the first drawing", [] {}, {whole}},
        {"two areas, in the widget's own places",
            [&] {
                base.mChanged = {Rect(0, 0, 5, 5), Rect(50, 60, 10, 10)};
            },
            {"10,0 5x5", "60,60 10x10"}},
        {"nothing changed", [&] { base.mChanged.clear(); }, {}},
        {"a redraw of all", [&] { manager.MarkAllDirty(); }, {whole}},
        {"something drawn over the frame", [&] { manager.FrameDrawnOver(Rect(100, 10, 4, 4)); }, {"100,10 4x4"}},
        {"overlapping areas, drawn as one",
            [&] {
                base.mChanged = {Rect(0, 0, 10, 10), Rect(100, 50, 5, 5)};
                manager.FrameDrawnOver(Rect(15, 5, 10, 10));
            },
            {"10,0 15x15", "110,50 5x5"}},
        {"at a place not told",
            [&] {
                base.mChanged.clear();
                manager.FrameDrawnOver();
            },
            {whole}},
        {"a widget that cannot tell", [&] { base.mTells = false; }, {whole}},
        {"it tells again", [&] { base.mTells = true; }, {}},
        {"another widget on top", [&] { manager.AddWidget(&top); }, {whole}},
        {"still under it", [] {}, {whole}},
        {"on top again", [&] { manager.RemoveWidget(&top); }, {whole}},
        {"moved", [&] { base.Resize(0, 0, 190, 100); }, {"0,0 190x100"}},
        {"a new frame image", [&] { manager.mImage = &other; }, {"0,0 190x100"}},
        {"the kept frame is trusted again", [] {}, {}},
        {"drawing whole asked for", [&] { manager.mDrawChangedAreas = false; }, {"0,0 190x100"}},
    };
    for (const Step& step : steps) {
        step.action();
        base.MarkDirty();
        log.clear();
        EXPECT_TRUE(manager.DrawScreen()) << step.what;
        const std::vector<std::string> drawn = DrawnClips(log);
        EXPECT_EQ(drawn, step.drawn) << step.what;
        EXPECT_EQ(manager.mLastPassWhole, step.drawn.size() == 1 && step.drawn[0].find("x100") != std::string::npos)
            << step.what;
    }
    manager.RemoveAllWidgets();
}

TEST(ChangedAreas, WhatWasDrawnOverMovingAwayDrawsTheWidgetsThereAgain)
{
    FakeApp app;
    WidgetManager manager(&app);
    MemoryImage screen;
    screen.Create(200, 100);
    manager.mImage = &screen;
    std::vector<std::string> log;
    AreasWidget base;
    base.mLog = &log;
    base.Resize(0, 0, 200, 100);
    AreasWidget top;
    top.mLog = &log;
    top.mTells = false;
    top.Resize(50, 50, 20, 20);
    manager.AddWidget(&base);
    EXPECT_TRUE(manager.DrawScreen());

    const std::string whole = "0,0 200x100";
    struct Step {
        const char* what;
        std::function<void()> action;
        std::vector<std::string> drawn; // the clips of the drawings, in order
    } steps[] = {
        {"the base tells", [] {}, {"30,40 8x8"}},
        {"the base cannot tell", [&] { base.mTells = false; }, {whole}},
        {"it tells again", [&] { base.mTells = true; }, {"30,40 8x8"}},
        {"another widget on top", [&] { manager.AddWidget(&top); }, {whole, "50,50 20x20"}},
        {"under it still", [] {}, {whole, "50,50 20x20"}},
        {"on top again", [&] { manager.RemoveWidget(&top); }, {whole}},
        {"the frame kept", [] {}, {"30,40 8x8"}},
    };
    for (const Step& step : steps) {
        step.action();
        manager.FrameDrawnOver(Rect(30, 40, 8, 8));
        manager.RedrawDrawnOver();
        log.clear();
        EXPECT_TRUE(manager.DrawScreen()) << step.what;
        const std::vector<std::string> drawn = DrawnClips(log);
        EXPECT_EQ(drawn, step.drawn) << step.what;
    }
    log.clear();
    EXPECT_FALSE(manager.DrawScreen()) << "nothing drawn over, nothing changed";
    EXPECT_TRUE(log.empty());
    manager.RemoveAllWidgets();
}

} // namespace
