// Demo recording and playback: the message stream of everything that reached the application
// from outside, stamped with the update count, and its replay into the widget manager.
#include "engine/app/AppBase.h"
#include "engine/graphics/DDInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/WindowsMessages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Engine {

using namespace platform;

namespace {

// Message codes of the long form (the short form has 0: relative move, 1: button).
enum DemoCode {
    // These numbers are stored in the demo itself in five bits, so a new code must lie between 0
    // and 31, and renumbering one makes existing recordings replay as something else.
    kDemoMouse = 0,
    kDemoActivate = 1,
    kDemoSize = 2,
    kDemoKeyDown = 3,
    kDemoKeyUp = 4,
    kDemoChar = 5,
    kDemoClose = 6,
    kDemoMouseEnter = 7,
    kDemoMouseLeave = 8,
    kDemoLoadingComplete = 9,
    kDemoRegistryRead = 11,
    kDemoRegistryWrite = 12,
    kDemoData = 18,
    kDemoWheel = 21,
    kDemoDisplayMode = 23,
    // The largest value five bits can hold. It has no payload and does nothing in playback except
    // carry its share of a long gap between updates.
    kDemoFiller = 31,
};

// These share their values with kDemoMouse and kDemoActivate, so a code means nothing without the
// form bit that playback keeps in mDemoShortMessage.
constexpr int kShortMouse = 0;
constexpr int kShortButton = 1;
// Every message takes at least this many bits: the shortest header with the smallest payload,
// or the long header alone. Fewer bits left are the padding of the last byte.
constexpr int kMinMessageBits = 10;

// WM_MOUSEWHEEL lies above this range, which is why the wheel reaches the switch in
// RecordDeferredMessage.
bool IsMouseMessage(uint32_t message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP; }

// The button code of a mouse button message (0 for a move), and whether it presses.
int DemoButton(uint32_t message, bool& down)
{
    // The codes run from -2 to 3 because they travel in three signed bits, which hold -4 to 3. For
    // a move this flag stays true, but the caller ignores it when the code is 0.
    down = true;
    switch (message) {
    case WM_LBUTTONDOWN:
        return 1;
    case WM_LBUTTONDBLCLK:
        return 2;
    case WM_RBUTTONDOWN:
        return -1;
    case WM_RBUTTONDBLCLK:
        return -2;
    case WM_MBUTTONDOWN:
        return 3;
    case WM_LBUTTONUP:
        down = false;
        return 1;
    case WM_RBUTTONUP:
        down = false;
        return -1;
    case WM_MBUTTONUP:
        down = false;
        return 3;
    default:
        return 0;
    }
}

} // namespace

// --- Recording ---

void AppBase::WriteDemoHeader()
{
    // While recording, mDemoNextUpdate is the update of the last message written. A header has
    // four bits for the distance from it, so longer gaps are bridged by fillers: a gap of 40
    // becomes two fillers of 15 and a header of 10. Each filler has the layout of a long header
    // and counts as a message, as it does when ReadDemoHeader reads it.
    int32_t gap = mUpdateCount - mDemoNextUpdate;
    while (gap > 15) {
        mDemoBuffer.WriteBits(15, 4);
        mDemoBuffer.WriteBits(0, 1);
        mDemoBuffer.WriteBits(kDemoFiller, 5);
        mDemoNextUpdate += 15;
        ++mDemoMessageCount;
        gap -= 15;
    }
    mDemoBuffer.WriteBits(static_cast<uint32_t>(gap < 0 ? 0 : gap), 4);
    mDemoNextUpdate = mUpdateCount;
    ++mDemoMessageCount;
}

// Writes 6 header bits in the short form and 10 in the long. The stream holds no payload length,
// so the caller must write the payload next, in exactly the widths PlayDemoMessage or the
// synchronised reader takes; one wrong width shifts everything after it.
void AppBase::WriteDemoMessage(bool shortForm, int code)
{
    WriteDemoHeader();
    mDemoBuffer.WriteBits(shortForm ? 1 : 0, 1);
    mDemoBuffer.WriteBits(static_cast<uint32_t>(code), shortForm ? 1 : 5);
}

// Turns a window message into zero, one or two records. A press at a new position gives a position
// record and then a button record with gap 0, so both play in the same update.
void AppBase::RecordDeferredMessage(const DeferredMessage& msg)
{
    const uint32_t message = msg.mMessage;
    if (IsMouseMessage(message)) {
        if (mAppHidden || mWidgetManager == nullptr)
            return; // not handled either
        // The demo holds the position the widget manager is given, so that a run letterboxed in
        // full screen replays in a window of any size.
        int x = GetXLParam(msg.mLParam);
        int y = GetYLParam(msg.mLParam);
        mWidgetManager->MapMousePoint(x, y);
        const int dx = x - mDemoMouseX;
        const int dy = y - mDemoMouseY;
        // A position record only when the pointer moved; a button then plays where the last
        // record left the pointer.
        if (dx != 0 || dy != 0) {
            // Six signed bits hold these distances. Going from (100, 80) to (110, 75) stores 10
            // and -5; the low six bits of -5 are 111011, which the signed read turns back into -5.
            // That takes 18 bits with the header, against 34 for the absolute form.
            if (std::abs(dx) < 32 && std::abs(dy) < 32) {
                WriteDemoMessage(true, kShortMouse);
                mDemoBuffer.WriteBits(static_cast<uint32_t>(dx), 6);
                mDemoBuffer.WriteBits(static_cast<uint32_t>(dy), 6);
            } else {
                WriteDemoMessage(false, kDemoMouse);
                // Absolute coordinates are read back unsigned, so each field covers 0 to 4095.
                mDemoBuffer.WriteBits(static_cast<uint32_t>(x), 12);
                mDemoBuffer.WriteBits(static_cast<uint32_t>(y), 12);
            }
        }
        bool down = true;
        const int button = DemoButton(message, down);
        if (button != 0) {
            WriteDemoMessage(true, kShortButton);
            mDemoBuffer.WriteBits(down ? 1 : 0, 1);
            mDemoBuffer.WriteBits(static_cast<uint32_t>(button), 3);
        }
        // The next distance is measured from here. Playback adds up the same distances in the same
        // two fields, so they must hold the mapped position and not the raw one.
        mDemoMouseX = x;
        mDemoMouseY = y;
        return;
    }
    switch (message) {
    case WM_ACTIVATEAPP:
        // Only the main window counts; activation messages sent to another window leave no record.
        if (msg.mHWnd == mHWnd) {
            WriteDemoMessage(false, kDemoActivate);
            mDemoBuffer.WriteBits(msg.mWParam != 0 ? 1 : 0, 1);
        }
        break;
    case WM_SIZE:
        if (msg.mHWnd == mHWnd) {
            WriteDemoMessage(false, kDemoSize);
            // Only the minimised state is kept, not the new size. WriteBool takes a whole byte,
            // hence the eight bits playback asks for.
            mDemoBuffer.WriteBool(msg.mWParam == SIZE_MINIMIZED);
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // System keys share the code of ordinary keys, so playback cannot tell them apart.
        WriteDemoMessage(false, kDemoKeyDown);
        mDemoBuffer.WriteBits(msg.mWParam, 8);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        WriteDemoMessage(false, kDemoKeyUp);
        mDemoBuffer.WriteBits(msg.mWParam, 8);
        break;
    case WM_CHAR:
        WriteDemoMessage(false, kDemoChar);
        // This bit announces a 16-bit character. Playback also accepts 0, followed by 8 bits.
        mDemoBuffer.WriteBits(1, 1);
        mDemoBuffer.WriteBits(msg.mWParam, 16);
        break;
    case WM_CLOSE:
        if (msg.mHWnd == mHWnd || msg.mHWnd == mInvisHWnd)
            WriteDemoMessage(false, kDemoClose);
        break;
    case WM_MOUSEWHEEL:
        WriteDemoMessage(false, kDemoWheel);
        // Stored as signed notches: a delta of -240 becomes -2, and playback hands -2 to
        // MouseWheel.
        mDemoBuffer.WriteBits(static_cast<uint32_t>(GetWheelDeltaWParam(msg.mWParam) / WHEEL_DELTA), 8);
        break;
    default:
        break;
    }
}

void AppBase::RecordDemoClose()
{
    // Once shutdown has begun no further close record is written.
    if (mRecording && !mShutdown)
        WriteDemoMessage(false, kDemoClose);
}

void AppBase::RecordDisplayMode()
{
    // The rate is refreshed even when nothing is being recorded; only the record below depends on
    // mRecording.
    if (mDDInterface != nullptr)
        mRefreshRate = static_cast<int32_t>(mDDInterface->mRefreshRate);
    if (mRecording) {
        WriteDemoMessage(false, kDemoDisplayMode);
        mDemoBuffer.WriteBool(mIsWindowed);
        // The rate has one byte, so it can be 255 at most.
        mDemoBuffer.WriteByte(static_cast<uint8_t>(mRefreshRate));
    }
}

// --- Playback ---

int AppBase::DemoBitsLeft() const { return mDemoBuffer.BitCount() - mDemoBuffer.ReadBitPos(); }

// A header that has been read but not played keeps the demo alive even with no bits left, since a
// final close record has no payload. Otherwise fewer than 10 bits cannot be a message: the
// smallest are 4 + 1 + 5 for a long header and 4 + 1 + 1 + 4 for a button.
bool AppBase::DemoExhausted() const { return mDemoBroken || (mDemoNeedHeader && DemoBitsLeft() < kMinMessageBits); }

void AppBase::AbandonDemo(const char* reason)
{
    // Only the first reason is reported, because later ones usually follow from it.
    if (!mDemoBroken) {
        char line[160];
        std::snprintf(line, sizeof(line), "Demo playback stopped at message %d: %s\r\n", mDemoMessageCount, reason);
        DebugOutput(line);
    }
    // From here DemoExhausted stays true, so no more messages are played. The shutdown at the end
    // of a recording is skipped too, as it requires an unbroken demo.
    mDemoBroken = true;
    mDemoNeedHeader = true;
}

// Reads a header once and keeps it until its update comes. With the last message at update 100 and
// a gap of 3, calls at 100 to 102 return false without reading again, and the call at 103 returns
// true. The test is for equality, so playback has to be offered every update count. Whoever takes
// the message must set mDemoNeedHeader again.
bool AppBase::ReadDemoHeader()
{
    if (mDemoNeedHeader) {
        if (DemoExhausted())
            return false;
        mDemoMessageBitPos = mDemoBuffer.ReadBitPos();
        mDemoNextUpdate += static_cast<int32_t>(mDemoBuffer.ReadBits(4));
        mDemoShortMessage = mDemoBuffer.ReadBits(1) != 0;
        mDemoMessageCode = static_cast<int32_t>(mDemoBuffer.ReadBits(mDemoShortMessage ? 1 : 5));
        mDemoNeedHeader = false;
        ++mDemoMessageCount;
    }
    return mDemoNextUpdate == mUpdateCount;
}

void AppBase::PlayDemoMessages()
{
    if (!mPlaying)
        return;
    // A recording that lost its close record (the program was killed) ends where its data and
    // its updates end, as the close record would have ended it.
    if (!mShutdown && !mDemoBroken && DemoExhausted() && mUpdateCount >= mDemoTotalUpdates) {
        DebugOutput("Demo playback reached the end of the recording\r\n");
        // Set before Shutdown so that synchronised questions asked from then on get a default
        // answer instead of looking for records that are not there.
        mDemoClosed = true;
        Shutdown();
        return;
    }
    // Plays everything stamped with this update, in recorded order, and leaves the first later
    // message waiting with its header read. The conditions are tested again each time because a
    // message may shut down the application or break the demo.
    while (!mShutdown && !DemoExhausted() && ReadDemoHeader()) {
        // The synchronised readers take their messages themselves, inside the update or the
        // handling that made them; met here, the demo is out of step.
        if (!mDemoShortMessage
            && (mDemoMessageCode == kDemoRegistryRead || mDemoMessageCode == kDemoRegistryWrite
                || mDemoMessageCode == kDemoData)) {
            AbandonDemo("a synchronised answer with no question");
            return;
        }
        // The header is released before the message is handled, since handling it may ask a
        // synchronised question, and TakeSyncMessage must then read the next header and not find
        // this one.
        mDemoNeedHeader = true;
        PlayDemoMessage();
    }
}

void AppBase::PlayDemoMessage()
{
    // Each payload is checked before it is read, and read before any widget is called: a widget
    // may read further records through the synchronised calls and move the read position.
    auto need = [this](int bits) {
        if (DemoBitsLeft() >= bits)
            return true;
        AbandonDemo("the message ends early");
        return false;
    };
    // Every mouse message reached the widgets as a move first, also where the pointer stayed: a
    // button gets that move here, unless it follows the move of nothing that earlier recordings
    // wrote for it.
    const bool afterPosition = mDemoAfterPosition;
    // Cleared on every message, so only a button directly after the position record is affected.
    mDemoAfterPosition = false;
    if (mDemoShortMessage) {
        if (mDemoMessageCode == kShortMouse) {
            if (!need(12))
                return;
            const int32_t dx = static_cast<int32_t>(mDemoBuffer.ReadBits(6, true));
            const int32_t dy = static_cast<int32_t>(mDemoBuffer.ReadBits(6, true));
            mDemoMouseX += dx;
            mDemoMouseY += dy;
            if (mWidgetManager != nullptr)
                mWidgetManager->MouseMove(mDemoMouseX, mDemoMouseY);
            // Only a relative move of (0, 0) sets this; after any other record the next button
            // sends its own MouseMove.
            mDemoAfterPosition = dx == 0 && dy == 0;
        } else {
            if (!need(4))
                return;
            const bool down = mDemoBuffer.ReadBits(1) != 0;
            // Read as signed: the bits 111 are -1, the right button, and 011 is 3, the middle one.
            const int button = static_cast<int>(mDemoBuffer.ReadBits(3, true));
            if (mWidgetManager != nullptr) {
                if (!afterPosition)
                    mWidgetManager->MouseMove(mDemoMouseX, mDemoMouseY);
                if (down)
                    mWidgetManager->MouseDown(mDemoMouseX, mDemoMouseY, button);
                else
                    mWidgetManager->MouseUp(mDemoMouseX, mDemoMouseY, button);
            }
        }
        return;
    }
    switch (mDemoMessageCode) {
    case kDemoMouse:
        if (!need(24))
            return;
        mDemoMouseX = static_cast<int32_t>(mDemoBuffer.ReadBits(12));
        mDemoMouseY = static_cast<int32_t>(mDemoBuffer.ReadBits(12));
        if (mWidgetManager != nullptr)
            mWidgetManager->MouseMove(mDemoMouseX, mDemoMouseY);
        break;
    case kDemoActivate:
        if (!need(1))
            return;
        mActive = mDemoBuffer.ReadBits(1) != 0;
        RecomputeFocus();
        // Coming back in full screen needs everything drawn again.
        if (mActive && !mWindowIsWindowed && mWidgetManager != nullptr)
            mWidgetManager->MarkAllDirty();
        // Losing activation while a URL is pending is taken as the sign that it was opened.
        if (mURLPending && !mActive)
            URLOpenSucceeded(mLastURL);
        break;
    case kDemoSize: {
        if (!need(8))
            return;
        const bool minimized = mDemoBuffer.ReadBool();
        // Only a change of state mutes or unmutes, so a plain resize does not do it a second time.
        if (!mShutdown && minimized != mMinimized) {
            mMinimized = minimized;
            if (minimized) {
                Mute(true);
            } else {
                Unmute(true);
                if (mWidgetManager != nullptr)
                    mWidgetManager->MarkAllDirty();
            }
        }
        RecomputeFocus();
        break;
    }
    case kDemoKeyDown:
    case kDemoKeyUp: {
        if (!need(8))
            return;
        const int key = static_cast<int>(mDemoBuffer.ReadBits(8));
        if (mWidgetManager != nullptr) {
            if (mDemoMessageCode == kDemoKeyDown)
                mWidgetManager->KeyDown(key);
            else
                mWidgetManager->KeyUp(key);
        }
        break;
    }
    case kDemoChar: {
        // Checked in two steps because the first bit decides whether 16 or 8 more are needed.
        if (!need(1))
            return;
        const bool wide = mDemoBuffer.ReadBits(1) != 0;
        if (!need(wide ? 16 : 8))
            return;
        const uint32_t ch = mDemoBuffer.ReadBits(wide ? 16 : 8);
        if (mWidgetManager != nullptr)
            mWidgetManager->KeyChar(static_cast<wchar_t>(ch));
        break;
    }
    case kDemoClose:
        Shutdown();
        break;
    case kDemoMouseEnter:
        mMouseInWindow = true;
        ApplyCursor();
        break;
    case kDemoMouseLeave:
        // The record has no position of its own, so the exit is reported where the pointer was
        // last played.
        if (mWidgetManager != nullptr)
            mWidgetManager->MouseExit(mDemoMouseX, mDemoMouseY);
        mMouseInWindow = false;
        ApplyCursor();
        break;
    case kDemoLoadingComplete:
        mDemoLoadingComplete = true;
        break;
    case kDemoWheel:
        if (!need(8))
            return;
        if (mWidgetManager != nullptr)
            mWidgetManager->MouseWheel(static_cast<int>(mDemoBuffer.ReadBits(8, true)));
        break;
    case kDemoDisplayMode:
        // One byte for the flag and one for the rate, as RecordDisplayMode writes them. Only the
        // two fields change here; no window is switched.
        if (!need(16))
            return;
        mIsWindowed = mDemoBuffer.ReadBool();
        mRefreshRate = mDemoBuffer.ReadByte();
        break;
    default:
        break; // fillers and the crash reporter's closing record
    }
}

void AppBase::ReadDemoDisplayMode()
{
    // Requires a display mode record as the next message. ReadDemoHeader is called only to load
    // the header, after the check that one is there; its result, whether the message is due now,
    // is dropped.
    if (DemoExhausted() || (ReadDemoHeader(), mDemoShortMessage) || mDemoMessageCode != kDemoDisplayMode
        || DemoBitsLeft() < 16) {
        ShowError("Invalid demo file.");
        FatalExit(1);
    }
    mDemoNeedHeader = true;
    mIsWindowed = mDemoBuffer.ReadBool();
    mRefreshRate = mDemoBuffer.ReadByte();
}

// --- Synchronised answers ---

bool AppBase::TakeSyncMessage(int code)
{
    if (DemoExhausted()) {
        AbandonDemo("a synchronised answer is missing");
        return false;
    }
    // The result is ignored on purpose: the answer is matched by its place in the stream and its
    // code, not by its update. A header that PlayDemoMessages left waiting is used as it is.
    ReadDemoHeader();
    if (mDemoShortMessage || mDemoMessageCode != code) {
        AbandonDemo("a synchronised question met another message");
        return false;
    }
    // The caller must read the payload next, as nothing else will skip it.
    mDemoNeedHeader = true;
    return true;
}

// When recording, stores the buffer as a 32-bit byte count and its bytes; when playing, replaces
// the contents with the recorded ones. If the demo is closed or broken, the buffer keeps what the
// caller put in.
void AppBase::SyncDemoBuffer(Buffer& buffer)
{
    if (mRecording) {
        WriteDemoMessage(false, kDemoData);
        mDemoBuffer.WriteInt32(buffer.ByteCount());
        mDemoBuffer.WriteBytes(buffer.Data(), buffer.ByteCount());
        return;
    }
    if (!mPlaying || mDemoClosed || !TakeSyncMessage(kDemoData))
        return;
    if (DemoBitsLeft() < 32) {
        AbandonDemo("a data block ends early");
        return;
    }
    const int32_t length = mDemoBuffer.ReadInt32();
    // Tested before the allocation, so a damaged length cannot ask for a huge block. With 100 bits
    // left, 12 bytes are the most allowed.
    if (length < 0 || length > DemoBitsLeft() / 8) {
        AbandonDemo("a data block is longer than the demo");
        return;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    mDemoBuffer.ReadBytes(bytes.data(), length);
    buffer.Clear();
    buffer.SetData(bytes.data(), length);
}

void AppBase::SyncDemoString(std::string& text)
{
    if (!mRecording && !mPlaying)
        return;
    Buffer buffer;
    // The live value goes in first, so when playback has no answer the same text comes out again.
    buffer.WriteString(text);
    SyncDemoBuffer(buffer);
    buffer.Rewind();
    text = buffer.ReadString();
}

void AppBase::SyncDemoByte(uint8_t& value)
{
    if (!mRecording && !mPlaying)
        return;
    Buffer buffer;
    buffer.WriteByte(value);
    SyncDemoBuffer(buffer);
    // Reading has to start at the first byte of whatever the buffer now holds, live or recorded.
    buffer.Rewind();
    value = buffer.ReadByte();
}

// The return value tells whether playback answered at all; false leaves the write to the caller.
// The recorded outcome is in `succeeded`.
bool AppBase::PlayDemoRegistryWrite(bool& succeeded)
{
    if (!mPlaying)
        return false;
    succeeded = true;
    // After the end of the recording writes count as successful.
    if (mDemoClosed)
        return true;
    // The order matters: the bit can be looked for only after the header has been taken.
    if (!TakeSyncMessage(kDemoRegistryWrite) || DemoBitsLeft() < 1) {
        succeeded = false;
        return true;
    }
    succeeded = mDemoBuffer.ReadBits(1) != 0;
    return true;
}

void AppBase::RecordRegistryWrite(bool succeeded)
{
    if (!mRecording)
        return;
    // Only the outcome is stored, not the value written.
    WriteDemoMessage(false, kDemoRegistryWrite);
    mDemoBuffer.WriteBits(succeeded ? 1 : 0, 1);
}

// Returns true whenever a demo is playing, even if the value was not found; `found` carries that.
// On entry `length` is the room in `data` and must not be null, and on success it becomes the
// recorded size. `type` may be null.
bool AppBase::PlayDemoRegistryRead(uint32_t* type, uint8_t* data, uint32_t* length, bool& found)
{
    if (!mPlaying)
        return false;
    found = false;
    if (mDemoClosed || !TakeSyncMessage(kDemoRegistryRead) || DemoBitsLeft() < 1)
        return true;
    if (mDemoBuffer.ReadBits(1) == 0)
        return true;
    // Two 32-bit fields, type and length, come before the bytes.
    if (DemoBitsLeft() < 64) {
        AbandonDemo("a registry answer ends early");
        return true;
    }
    const uint32_t recordedType = static_cast<uint32_t>(mDemoBuffer.ReadInt32());
    const int32_t recordedLength = mDemoBuffer.ReadInt32();
    if (recordedLength < 0 || recordedLength > DemoBitsLeft() / 8) {
        AbandonDemo("a registry answer is longer than the demo");
        return true;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(recordedLength));
    // The bytes are taken out of the stream before the size check below, so an answer that does
    // not fit still leaves the next header in place.
    mDemoBuffer.ReadBytes(bytes.data(), recordedLength);
    if (static_cast<uint32_t>(recordedLength) > *length) {
        // The caller's buffer is too small: the read fails, as it would have in the recorded run.
        DebugOutput("Demo registry answer larger than the reader's buffer\r\n");
        return true;
    }
    if (type != nullptr)
        *type = recordedType;
    if (recordedLength > 0)
        std::memcpy(data, bytes.data(), bytes.size());
    *length = static_cast<uint32_t>(recordedLength);
    found = true;
    return true;
}

// A missing value costs a single bit after the header. A found value of 4 bytes takes 1 + 32 + 32
// + 32 = 97 bits, in the order PlayDemoRegistryRead reads them.
void AppBase::RecordRegistryRead(bool found, uint32_t type, const uint8_t* data, uint32_t length)
{
    if (!mRecording)
        return;
    WriteDemoMessage(false, kDemoRegistryRead);
    mDemoBuffer.WriteBits(found ? 1 : 0, 1);
    if (!found)
        return;
    mDemoBuffer.WriteInt32(static_cast<int32_t>(type));
    mDemoBuffer.WriteInt32(static_cast<int32_t>(length));
    mDemoBuffer.WriteBytes(data, static_cast<int>(length));
}

// Playback answers this record by setting mDemoLoadingComplete at the same update.
void AppBase::RecordLoadingComplete()
{
    if (mRecording)
        WriteDemoMessage(false, kDemoLoadingComplete);
}

// Looks only at a header already read and reads none itself, so it is false between taking one
// message and loading the next header.
bool AppBase::DemoMessageDue() const { return !mDemoNeedHeader && mDemoNextUpdate == mUpdateCount; }

} // namespace Engine
