#pragma once
// The crash reporter program's windows. The windowed back end draws them; headless, each window
// is recorded (class, title, size, position and controls) and answered from a script.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform::crash {

// A control's font: a face, a size in points, a weight.
struct ControlFont {
    std::string face = "Tahoma";
    int points = 8;
    bool bold = false;
};

struct WindowControl {
    std::string kind; // "EDIT" or "BUTTON"
    std::wstring text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool enabled = true;
    bool editable = false; // an edit box the user types into
    bool framed = false; // an edit box with a border and a vertical scroll bar
    ControlFont font;
};

struct WindowSpec {
    std::string className;
    std::wstring title;
    int x = 0;
    int y = 0;
    int width = 0; // client area
    int height = 0;
    std::vector<WindowControl> controls;
};

// How a window was left: the text of the button pressed (empty for the close box) and what the
// editable box holds.
struct WindowAnswer {
    std::wstring button;
    std::string text;
};

class ReporterWindowService {
public:
    virtual ~ReporterWindowService() = default;
    // Shows the window until a button or the close box ends it.
    virtual WindowAnswer Show(const WindowSpec& window) = 0;
    // The progress window stays up while `poll` answers true (it is called every 20 ms); `abort`
    // becomes true when the user presses Abort or closes it. Its first text gains a space and a
    // dot each second, up to nine of them, then starts again.
    virtual void ShowWhile(const WindowSpec& window, bool (*poll)(void* data, bool abort), void* data) = 0;
};

// Headless: every window is recorded; answers come from the script in order, then the close box.
// The progress window is never aborted by a user.
class ScriptedReporterWindows final : public ReporterWindowService {
public:
    WindowAnswer Show(const WindowSpec& window) override;
    void ShowWhile(const WindowSpec& window, bool (*poll)(void* data, bool abort), void* data) override;
    void Script(WindowAnswer answer);
    std::vector<WindowSpec> Shown() const;
    void Clear();

private:
    mutable std::mutex mLock;
    std::vector<WindowSpec> mShown;
    std::deque<WindowAnswer> mAnswers;
};

ReporterWindowService& GetReporterWindows();
ScriptedReporterWindows& GetScriptedReporterWindows();
void SetReporterWindows(ReporterWindowService* service); // nullptr: back to the scripted ones

} // namespace platform::crash
