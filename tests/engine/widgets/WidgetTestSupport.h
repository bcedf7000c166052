/*
 * Stands in for the application and for real widgets, and keeps what happened for later checks.
 * Widgets given the same log vector write to it in call order, so a test sees how their hooks
 * interleave, and Join turns that log into one string for a single comparison. Hooks whose base
 * version matters call it as well as recording.
 */
#pragma once

// Shared helpers of the widget tests: an application stand-in that records what the widgets ask
// of it, and a widget that records every hook the manager calls.

#include "engine/graphics/TestFont.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace WidgetTest {

class FakeApp : public Engine::WidgetSeams {
public:
    std::vector<int> mCursors;
    std::string mClipboard;
    std::function<bool()> mStep; // one main-loop step; false ends the application
    int mSteps = 0;
    std::vector<int> mKilledDialogs;

    void SetCursor(int cursorNum) override { mCursors.push_back(cursorNum); }
    void SetClipboard(const std::string& text) override { mClipboard = text; }
    std::string GetClipboard() override { return mClipboard; }
    // Without an mStep the first step returns false, so a loop driven by it ends instead of
    // running forever.
    bool RunStep(bool& updated) override
    {
        ++mSteps;
        updated = true;
        return mStep ? mStep() : false;
    }
    // Reports success for any id, whether or not such a dialog was ever opened.
    bool KillDialog(int id) override
    {
        mKilledDialogs.push_back(id);
        return true;
    }
    // Gives -1 when no cursor has been set.
    int LastCursor() const { return mCursors.empty() ? -1 : mCursors.back(); }
};

// Records hooks as short lines: "A down 3,4 b0 c1", "A up 3,4 b1 c1", "A enter", ...
class RecordingWidget : public Engine::Widget {
public:
    RecordingWidget(std::string name, std::vector<std::string>* log, int x, int y, int w, int h)
        : mName(std::move(name)), mLog(log)
    {
        Resize(x, y, w, h);
    }

    std::string mName;
    // Not owned; may be null, in which case nothing is recorded.
    std::vector<std::string>* mLog;
    std::function<void()> mOnUpdate;
    int mUpdates = 0;
    int mDraws = 0;

    void Update() override
    {
        Widget::Update();
        ++mUpdates;
        if (mOnUpdate)
            mOnUpdate();
    }
    // Counted but not logged, so drawing leaves the hook log alone.
    void Draw(Engine::Graphics*) override { ++mDraws; }
    void MouseEnter() override { Add("enter"); }
    void MouseLeave() override { Add("leave"); }
    void MouseMove(int x, int y) override { Add("move " + Pt(x, y)); }
    void MouseDrag(int x, int y) override { Add("drag " + Pt(x, y)); }
    void MouseDown(int x, int y, int b, int c) override
    {
        Add("down " + Pt(x, y) + " b" + std::to_string(b) + " c" + std::to_string(c));
    }
    void MouseUp(int x, int y, int b, int c) override
    {
        Add("up " + Pt(x, y) + " b" + std::to_string(b) + " c" + std::to_string(c));
    }
    void MouseWheel(int d) override { Add("wheel " + std::to_string(d)); }
    void KeyChar(wchar_t ch) override { Add("char " + std::to_string(static_cast<int>(ch))); }
    void KeyDown(int k) override
    {
        // Logged before the base call, so whatever the base version sets off appears after the key
        // in the log.
        Add("keydown " + std::to_string(k));
        Widget::KeyDown(k);
    }
    void KeyUp(int k) override { Add("keyup " + std::to_string(k)); }
    void GotFocus() override
    {
        // The base version runs first here, so the line is added once its work is done.
        Widget::GotFocus();
        Add("gotfocus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Add("lostfocus");
    }

private:
    static std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void Add(const std::string& what)
    {
        if (mLog != nullptr)
            mLog->push_back(mName + " " + what);
    }
};

inline std::string Join(const std::vector<std::string>& lines)
{
    std::ostringstream out;
    // The separator precedes every line but the first, so an empty log gives an empty string.
    for (size_t i = 0; i < lines.size(); ++i)
        out << (i ? " | " : "") << lines[i];
    return out.str();
}

} // namespace WidgetTest
