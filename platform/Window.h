#pragma once
// The program's window: its message queue of Windows-numbered records, its timers and mouse
// tracking (shared by every back end), and the services a back end provides (showing, full
// screen, title, capture, cursor position and shape, icon). A back end's Pump turns its own
// events into records; headless, tests post them.
#include "platform/FrameBuffer.h"
#include "platform/InputTranslator.h"
#include "platform/WindowsMessages.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace platform {

struct WindowPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const WindowPoint&, const WindowPoint&) = default;
};

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The thickness of the frame the desktop draws around the client area (caption included).
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const FrameInsets&, const FrameInsets&) = default;
};

// The system cursors the program shows, and none.
enum class SystemCursor {
    Arrow,
    Hand,
    IBeam,
    No,
    SizeAll,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    Wait,
    AppStarting,
    Cross,
    Hidden
};

enum class ShowCommand { Hide, Show, ShowNoActivate, Minimize, Restore };

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window() = default;

    // --- Message queue (any thread may post; the rest is for the main thread) ---
    void PostMessage(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
    void PostMessage(const MessageRecord& record) { PostMessage(record.message, record.wparam, record.lparam); }
    // Takes (or with `remove` false, looks at) the oldest queued record. Does not pump.
    bool PeekMessage(MessageRecord& out, bool remove = true);
    // Pumps and waits until a record is queued. False when none can come any more (headless:
    // nothing queued and no timer to wait for).
    bool GetMessage(MessageRecord& out);
    size_t QueuedMessageCount() const;
    // Whether a record with this message number is queued.
    bool IsQueued(uint32_t message) const;
    // Turns the back end's pending events into records, then posts due timers and hover reports.
    void Pump();

    // --- Timers: WM_TIMER with the id as wparam every `periodMs` (at most one queued per id) ---
    void SetTimer(uintptr_t id, uint32_t periodMs);
    void KillTimer(uintptr_t id);

    // --- Mouse tracking: WM_MOUSEHOVER and WM_MOUSELEAVE, once per request ---
    void TrackMouseEvent(uint32_t flags, uint32_t hoverTimeMs = HOVER_DEFAULT);
    // The last pointer position (packed as an lparam); readable from any thread.
    intptr_t LastMousePosition() const { return mInput.LastMousePosition(); }
    // The input state behind the records (tests drive a headless window through it).
    InputTranslator& Input() { return mInput; }
    const InputTranslator& Input() const { return mInput; }
    // Posts every record of a translation.
    void PostMessages(const InputTranslator::Messages& records);

    // --- Back-end services ---
    virtual void Show(ShowCommand command) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool HasFocus() const = 0;
    virtual void BringToFront() = 0;
    // Full screen is a desktop-sized window with the picture letterboxed; the client size and
    // mouse coordinates stay those of the picture.
    virtual bool SetFullScreen(bool on) = 0;
    virtual bool IsFullScreen() const = 0;
    virtual WindowSize ClientSize() const = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // Position of the window's client area on the desktop.
    virtual WindowPoint Position() const = 0;
    virtual void SetPosition(int x, int y) = 0;
    // The desktop's frame around the client area (zero until the window is shown, or when the
    // desktop draws none).
    virtual FrameInsets Borders() const = 0;
    // With a maximise box the window can be maximised (WM_SIZE with SIZE_MAXIMIZED).
    virtual void SetMaximizeBox(bool on) = 0;
    virtual void SetTitle(const std::wstring& title) = 0;
    virtual std::wstring Title() const = 0;
    virtual void SetCapture(bool on) = 0;
    virtual bool HasCapture() const = 0;
    // The pointer in client coordinates, and whether it is over this window's client area.
    virtual WindowPoint CursorPosition() const = 0;
    virtual bool IsMouseOver() const = 0;
    virtual void SetCursor(SystemCursor cursor) = 0;
    virtual SystemCursor Cursor() const = 0;
    // A colour cursor with its hot spot; false on failure. The top byte of each pixel is its alpha,
    // unless every top byte is 0, in which case the picture is opaque (as for the icon).
    virtual bool SetColorCursor(const FrameView& image, int hotX, int hotY) = 0;
    virtual void SetIcon(const FrameView& image) = 0;

    // --- The cursor's display count, kept as Windows keeps it: each show adds one, each hide
    // takes one away, and the cursor is seen over the window while the count is 0 or more (and
    // its shape is not Hidden). Answers the new count.
    int ShowCursor(bool show);
    int CursorDisplayCount() const { return mCursorDisplayCount; }
    bool CursorDisplayed() const { return mCursorDisplayCount >= 0; }

protected:
    // Back end: queue records for its pending events.
    virtual void PumpEvents() = 0;
    // Back end: wait for events, at most `milliseconds` (the time to the next timer; UINT32_MAX
    // when no timer runs). False when no event can ever come.
    virtual bool WaitForEvents(uint32_t milliseconds) = 0;
    // The records of Windows for a change of activation (gained: WM_ACTIVATEAPP, WM_ACTIVATE,
    // WM_SETFOCUS; lost: WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS).
    void PostActivation(bool active);
    // Milliseconds until the next timer is due (0 when one is due, UINT32_MAX with no timer).
    uint32_t TimeToNextTimer() const;
    // Back end: the display count crossed 0 (shown: it became 0 from -1; hidden: -1 from 0).
    virtual void OnCursorDisplayChanged(bool /*shown*/) { }

private:
    struct Timer {
        uint32_t periodMs = 0;
        uint32_t dueTick = 0;
    };
    void PostDueTimers();

    mutable std::mutex mQueueLock;
    std::deque<MessageRecord> mQueue;
    std::map<uintptr_t, Timer> mTimers;
    InputTranslator mInput;
    int mCursorDisplayCount = 0;
};

} // namespace platform
