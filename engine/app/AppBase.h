#pragma once
// The engine's application object: exactly one per process, reached through gApplication. It
// owns the main window, the display interface, the widget manager, the resource manager, the
// sound manager and the music interface, the open dialogs and the set of memory images; it runs
// start-up, the window procedure with its queue of deferred messages, and the fixed-step main
// loop with its cursor and loading threads. Applications derive from it and override its
// virtual operations.
#include "engine/app/DeferredMessageQueue.h"
#include "engine/app/PopupGuard.h"
#include "engine/app/ScreenModeSwitcher.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/graphics/SharedImage.h"
#include "engine/resources/ResourceHost.h"
#include "engine/toolbox/AspectRatio.h"
#include "engine/toolbox/Buffer.h"
#include "engine/toolbox/CriticalSection.h"
#include "engine/types/Rect.h"
#include "engine/widgets/ButtonListener.h"
#include "engine/widgets/WidgetSeams.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform::dd {
class PrimaryPresentation;
class Surface;
} // namespace platform::dd

namespace platform {
class InstanceLock;
class InstanceNotifier;
class Presenter;
class Window;
} // namespace platform

namespace Engine {

class Buffer;
class DDImage;
class DDInterface;
struct DebugOverlays;
class DSoundManager;
class Dialog;
class Image;
class MemoryImage;
class MusicInterface;
class ResourceManager;
class Widget;
class WidgetManager;

// A cursor as the window shows it: one of the window's system shapes.
using CursorHandle = int;

class AppBase : public ButtonListener,
                public DialogListener,
                public WidgetSeams,
                public DDInterfaceSeam,
                public ResourceHost {
public:
    AppBase();
    ~AppBase() override; // slot 17

    // --- Dialog listener: dialog buttons reach the application as button events ---
    void OnDialogButtonDown(int dialogId, int buttonId) override;
    void OnDialogButtonClicked(int dialogId, int buttonId) override;

    // --- Virtual operations, in slot order ---
    virtual bool ProcessTiming(bool allowSleep); // 7
    virtual void UpdateOnce(); // 8
    virtual bool TryUpdate(); // 9
    virtual void UpdateFraction(float fraction); // 10
    virtual void CreateMainWindow(); // 11
    virtual void ApplyCursor(); // 12
    virtual void ReapplyImageModes(); // 13
    virtual void FreeImageDisplayData(); // 14
    virtual void FreeAllImageData(); // 15
    virtual void LoadingFinished(); // 16
    virtual MusicInterface* CreateMusicInterface(WindowHandle window); // 18
    virtual void AfterInit(); // 19
    virtual void BeforeShutdown(); // 20
    virtual void AfterMainLoop(); // 21
    virtual void RunLoadingThread(); // 22
    virtual void SaveRegistrySettings(); // 23
    virtual void LoadRegistrySettings(); // 24
    virtual Dialog* NewDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
        const std::wstring& footer, int buttonMode); // 25
    virtual void BeforeWindowSetUp(); // 26
    virtual void BeginPopup(); // 27
    virtual void EndPopup(); // 28
    virtual int ShowMessageBoxW(const std::wstring& text, const std::wstring& title, int flags); // 29
    virtual int ShowMessageBox(const std::string& text, const std::string& title, int flags); // 30
    virtual void ShowErrorW(const std::wstring& text); // 31
    virtual void ShowError(const std::string& text); // 32
    virtual void LogScreenSaverError(const std::string& text); // 33
    virtual void SafeDeleteWidget(Widget* widget); // 34
    virtual void URLOpenFailed(const std::string& url); // 35
    virtual void URLOpenSucceeded(const std::string& url); // 36
    virtual bool OpenURL(const std::string& url, bool shutdownAfter); // 37
    virtual std::string GetProductVersion(const std::string& path); // 38
    virtual void HideApplication(); // 39
    virtual std::string GetCrashInfoText(); // 40
    virtual void FillCrashReportFields(std::map<std::string, std::string>& fields); // 41
    virtual void Shutdown(); // 42
    virtual void ParseCommandLine(); // 43
    virtual void ParseCommandLineText(const std::string& text); // 44
    virtual void HandleCommandLineParam(const std::string& name, const std::string& value); // 45
    virtual void RestoreWindow(uint32_t wparam, int32_t lparam); // 46
    virtual bool OnSecondInstance(); // 47
    // The single-instance check, once: takes the lock under the product's name, or hands over to
    // the copy that holds it (OnSecondInstance). Init runs it; a derived application that reads
    // or writes files of its own before that runs it first.
    void TakeInstanceLock();
    virtual void Start(); // 48
    virtual void Init(); // 49
    virtual void BeforeDisplayInit(); // 50
    virtual void AfterDisplayInit(); // 51
    virtual bool ChangeDirectoryHook(const std::string& folder); // 52
    virtual void PlaySample(int id, int pan); // 53
    virtual void PlaySample(int id); // 54
    virtual double GetMasterVolume(); // 55
    virtual double GetMusicVolume(); // 56
    virtual double GetSfxVolume(); // 57
    virtual bool IsMuted(); // 58
    virtual void SetMasterVolume(double volume); // 59
    virtual void SetMusicVolume(double volume); // 60
    virtual void SetSfxVolume(double volume); // 61
    virtual void Mute(bool automatic); // 62
    virtual void Unmute(bool automatic); // 63
    virtual double GetLoadingProgress(); // 64
    virtual DDImage* GetImage(const std::string& path, bool commitBits); // 65
    virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
        bool* isNew); // 66
    virtual void SwitchScreenMode(bool wantWindowed, bool want3D, bool force); // 67
    virtual void SwitchScreenMode(bool wantWindowed); // 68
    virtual void SwitchScreenMode(); // 69
    virtual void SetScreenInVideoMemory(bool on); // 70
    virtual Dialog* ShowDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
        const std::wstring& footer, int buttonMode); // 71
    virtual Dialog* GetDialog(int id); // 72
    virtual void AddDialog(Dialog* dialog); // 73
    virtual void AddDialog(int id, Dialog* dialog); // 74
    virtual bool KillDialog(Dialog* dialog); // 75
    bool KillDialog(int id) override; // 76
    virtual bool KillDialog(int id, bool removeWidget, bool deleteWidget); // 77
    virtual int GetDialogCount(); // 78
    virtual void ModalDialogOpened(); // 79
    virtual void ModalDialogClosed(); // 80
    virtual void FocusGained(); // 81
    virtual void FocusLost(); // 82
    virtual bool IsAltKeyUsed(uint32_t key); // 83
    virtual bool DebugKeyDown(int key); // 84
    virtual bool PreviewKeyDown(int key, bool ctrl, bool alt); // 85
    virtual void CloseRequested(); // 86
    void HardwareTestFinished() override; // 87
    virtual std::string GetCrashAttachment(); // 88
    virtual bool SpareHook(int a, int b); // 89
    virtual bool DrawChanged(); // 90
    virtual void Redraw(const Rect* dirtyRect); // 91
    virtual void BeforeInit(); // 92
    virtual void RunMainLoop(); // 93
    bool RunStep(bool& updated) override; // 94
    virtual bool UpdateUntilFrame(); // 95
    virtual bool IsWindowEnabled(); // 96

    // --- Widget seams (what the widgets ask of the application) ---
    void SetCursor(int cursorNum) override;
    bool UsesHardware3D() override;
    void SetClipboard(const std::string& text) override;
    std::string GetClipboard() override;
    DialogListener* GetDialogListener() override { return this; }
    // A system font of this application (the fixed-advance test font with the headless back end).
    Font* CreateSysFont(const std::string& face, int pointSize, int charSet, bool bold = false, bool italic = false,
        bool underline = false) override;

    // --- Display and image seams (what the display and the images ask of the application) ---
    DisplaySettings GetDisplaySettings() override;
    // The fonts' and resources' calls (ResourceHost).
    void HostShowError(const std::string& text) override;
    SharedImageHandle HostGetSharedImage(const std::string& path, const std::string& variant, bool* isNew) override;
    DDImage* HostCopyImage(Image* image) override;
    bool HostHasDisplay() override;
    ApplicationSeam* HostImageApplication() override;
    DDImage* HostLoadImage(const std::string& path, bool commitBits) override;
    bool HostUsesHardware3D() override;
    int HostGetFreeSoundId() override;
    bool HostLoadSound(int soundId, const std::string& path) override;
    void HostSetBaseVolume(int soundId, double volume) override;
    void HostSetBasePan(int soundId, int pan) override;
    void HostReleaseSound(int soundId) override;
    void SetVSyncBroken(bool broken) override;
    void SetPresentationRect(const Rect& rect) override;
    void GetClientOrigin(platform::dd::WindowHandle window, int& x, int& y) override;
    void SetClientArea(platform::dd::WindowHandle window, int x, int y, int width, int height) override;
    bool HasMemoryImage(MemoryImage* image) override;
    NativeDisplay* GetDisplay() override;
    bool ReadBackTexture(MemoryImage* image) override;
    bool IsMinimized() override { return mMinimized; }
    bool IsPlayingDemo() override { return mPlaying; }

    // --- Non-virtual operations ---
    int GetCursor() const { return mCursorNum; }
    void EnableCustomCursors(bool on);
    void Set3DAcceleration(bool on, bool reinit);
    int ReinitDisplay();
    void RecordDisplayMode();
    bool Is3DSupported();
    bool HandleDeferredMessages(bool oneMessage);
    void RecomputeFocus();
    void ClearKeyState();
    void AddMemoryImage(MemoryImage* image) override;
    void RemoveMemoryImage(MemoryImage* image) override;
    void DropTexture(MemoryImage* image) override;
    void CleanSharedImages();
    // A new surface image (owned by the caller) holding a copy of the image, or of a part of it.
    DDImage* CopyImage(Image* image);
    DDImage* CopyImage(Image* image, const Rect& rect);
    // Reads a whole file into the buffer (cleared first); false when it cannot be opened.
    bool ReadFileToBuffer(const std::string& path, Buffer& buffer);
    void SetLocalizedString(const std::string& key, const std::wstring& text);
    std::wstring GetLocalizedString(const std::string& key, const std::wstring& defaultText);
    bool RegistryWrite(const std::string& name, uint32_t type, const uint8_t* data, uint32_t length);
    bool RegistryWriteString(const std::string& name, const std::string& text) override;
    bool RegistryWriteInteger(const std::string& name, uint32_t value);
    bool RegistryRead(const std::string& name, uint32_t* type, uint8_t* data, uint32_t* length);
    bool RegistryReadInteger(const std::string& name, int* value);
    bool RegistryReadBoolean(const std::string& name, bool* value);
    void RegistryEraseValue(const std::wstring& name);
    void StartLoadingThread();
    void WaitForLoadingThread();
    void ProcessSafeDeleteList();
    void AccumulateTime();
    // Restarts the loop's clock: time spent until now is not caught up.
    void RestartLoopClock();
    bool ScreenSaverFilter(uint32_t message, uint32_t wparam, int32_t lparam, intptr_t& result);
    void ScreenSaverWatch(uint32_t now);

    // --- Demo recording and playback ---
    // Writes the header delta (with fillers) of a message about to be recorded; counts it.
    void WriteDemoHeader();
    // Reads the next header when none is pending; whether its message is due now.
    bool ReadDemoHeader();
    void PlayDemoMessages();
    // Records the buffer's bytes, or replaces them with the recorded ones.
    void SyncDemoBuffer(Buffer& buffer) override;
    void SyncDemoString(std::string& text);
    void SyncDemoByte(uint8_t& value);
    bool ReadDemoFile(std::string& errorText);
    void WriteDemoFile();
    int GetMaxDemoFileNumber(const std::string& prefix, int keep, bool deleteOldest);
    void ShowMarkerList();
    void ShowJumpToTime();
    void ToggleSound();
    // A character typed while a demo plays: the player's keys.
    void DemoPlayerKey(uint32_t ch);

    // --- Debug overlays and developer aids ---
    void DrawFPSOverlay();
    void DrawMouseOverlay(int x, int y);
    void DrawDemoTimeOverlay();
    // Draws the overlay images on the screen image before a present.
    void DrawOverlays();
    void TakeScreenshot();
    void ShowVideoStats();
    void DumpImages();

    // The window procedure of both windows; finds the application attached to the window.
    static intptr_t WindowProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
    // The same for this application's windows.
    intptr_t HandleWindowMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
    // The platform window behind the main window handle (null before CreateMainWindow).
    platform::Window* GetWindow() const { return mWindow.get(); }
    // A demo path is relative unless it starts with a separator or a drive ("c:\\").
    static bool IsRelativeDemoPath(const std::string& path);
    // Ends the process with `code` after restoring a changed desktop mode.
    [[noreturn]] void FatalExit(int code);

    // --- Fields, in declaration order ---
    int32_t mRandomSeed = 0;
    std::string mTitlePrefix;
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::wstring mTitle = L"EngineApp";
    std::string mRegistryKey;
    std::string mProgramFolder;
    int32_t mNoCatchUpMs = 0;
    int32_t mPreferredX = -1;
    int32_t mPreferredY = -1;
    int32_t mWidth = 640;
    int32_t mHeight = 480;
    int32_t mFullScreenBits = 16;
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    double mSavedMusicVolume = 0.0;
    double mSavedSfxVolume = 0.0;
    bool mNoSound = false;
    bool mUseFModMusic = false;
    bool mCommandLineParsed = false;
    std::unique_ptr<platform::InstanceLock> mInstanceMutex;
    std::unique_ptr<platform::InstanceNotifier> mInstanceNotifier; // where a second start reaches us
    bool mSingleInstance = true;
    bool mInstanceLockChecked = false;
    uint32_t mNotifyMessage = 0;
    CriticalSection mCritSect;
    std::unique_ptr<WidgetManager> mWidgetManager;
    std::map<int, Dialog*> mDialogs;
    std::list<Dialog*> mDialogList;
    std::thread::id mPrimaryThreadId;
    // The main thread as the kernel numbers it, as a fault names its thread: from the
    // constructor, then from Init.
    long mPrimaryThreadNumber = 0;
    bool mAppHidden = false;
    std::atomic<bool> mShutdown{false};
    bool mExitToTop = false;
    bool mIsWindowed = true;
    bool mWindowIsWindowed = true;
    bool mFullScreenByModeChange = false;
    bool mForceFullScreen = false;
    bool mForceWindowed = false;
    bool mInitDone = false;
    uint32_t mTimeLoaded = 0;
    WindowHandle mHWnd = nullptr;
    WindowHandle mInvisHWnd = nullptr;
    bool mIsScreenSaver = false;
    bool mAllowMonitorPowerSave = true;
    DeferredMessageQueue mDeferredMessages;
    PopupGuard mPopupActive; // a system dialog is up over the full-screen display
    bool mUsePageFlip = true;
    bool mIsTabletPC = false;
    std::unique_ptr<DDInterface> mDDInterface;
    bool mScreenInVideoMemory = false;
    std::unique_ptr<MusicInterface> mMusicInterface;
    bool mRegistryRead = false;
    std::string mProductVersion;
    static constexpr int kNumCursors = 13;
    Image* mCursorImages[kNumCursors] = {};
    CursorHandle mCursorOverride = -1; // -1: none
    bool mURLPending = false;
    bool mShutdownAfterURL = false;
    std::string mLastURL;
    uint32_t mURLOpenTime = 0;
    uint32_t mLastTimerTick = 0;
    uint32_t mTimerGapStart = 0;
    int32_t mMuteCount = 0;
    int32_t mAutoMuteCount = 0;
    bool mFastForwardMuted = false;
    bool mMuteOnFocusLoss = true;
    std::set<MemoryImage*> mMemoryImages;
    std::map<std::pair<std::string, std::string>, SharedImageEntry> mSharedImages;
    std::atomic<bool> mSharedImagesDirty{false};

    // Timing (the main loop).
    int32_t mFrameTimeMs = 10;
    double mSpeed = 1.0;
    int32_t mStepState = 0;
    int32_t mStepDepth = 0;
    int32_t mUpdateCount = 0;
    std::atomic<int32_t> mDrawCount{0}; // read by the cursor thread
    int32_t mSleepCount = 0;
    int32_t mUpdatesSinceDraw = 0;
    double mUpdateAccumulator = 0.0;
    double mTimeAccumulator = 0.0;
    uint32_t mLastTime = 0;
    uint32_t mLastDrawTime = 0;
    std::atomic<uint32_t> mNextDrawTime{0}; // read by the cursor thread
    bool mPaused = false;
    int32_t mFrameStepMode = 0;
    bool mDrawing = false;
    bool mLastDrawSkipped = false;
    bool mUpdatedSinceDraw = true;
    bool mVSyncUpdates = false;
    int32_t mRefreshRate = 100;
    bool mVSyncBroken = false;
    bool mWaitForVSync = false;
    bool mSoftVSyncWindowed = true;
    int32_t mFastCount = 0;
    uint32_t mFastWindowStart = 0;
    int32_t mFastUpdates = 0;
    int32_t mTotalDrawTime = 0;
    int32_t mScreenBltTime = 0;
    int32_t mRedrawCount = 0;
    int32_t mChangedUpdateCount = 0;
    int32_t mFPSTime = 0;
    int32_t mFPSFrames = 0;

    int32_t mCursorNum = 0;
    std::unique_ptr<DSoundManager> mSoundManager;
    CursorHandle mHandCursor = -1;
    CursorHandle mDragCursor = -1;
    std::list<std::pair<int32_t, Widget*>> mSafeDeleteList;
    bool mMouseInWindow = false;
    bool mInMainLoop = false;
    bool mActive = true;
    bool mMinimized = false;
    bool mWindowMinimized = false;
    bool mWindowDisabled = false;
    bool mHasFocus = true;
    bool mShowOverlay = false; // the debug overlay
    int32_t mOverlayMode = 1; // 0 frame rate, 1 mouse position
    std::atomic<bool> mShutdownRequested{false};
    std::atomic<bool> mCursorThreadRunning{false};
    bool mCustomCursorsEnabled = false;
    bool mLastSessionClean = true;
    bool mUnicodeWindows = true;

    // Loading thread.
    bool mAutoStartLoadingThread = true;
    std::atomic<bool> mLoadingThreadStarted{false};
    std::atomic<bool> mLoadingThreadDone{false};
    bool mLoadingFinished = false;
    bool mLoadingBoost = false;
    std::atomic<int32_t> mLoadingTasksTotal{0};
    std::atomic<int32_t> mLoadingTasksDone{0};

    // Demo recording and playback.
    bool mRecording = false;
    bool mPlaying = false;
    bool mDemoClosed = false;
    std::string mDemoPrefix;
    std::string mDemoFileName;
    Buffer mDemoBuffer;
    int32_t mDemoTotalUpdates = 0;
    std::atomic<int32_t> mDemoMouseX{0}; // read by the cursor thread
    std::atomic<int32_t> mDemoMouseY{0};
    int32_t mDemoNextUpdate = 0;
    bool mDemoNeedHeader = true;
    bool mDemoShortMessage = false;
    int32_t mDemoMessageCode = 0;
    int32_t mDemoMessageCount = 0;
    int32_t mDemoMessageBitPos = 0;
    bool mDemoLoadingComplete = false;
    std::list<std::pair<std::string, int32_t>> mDemoMarkers;
    int32_t mDemoJumpTarget = 0;
    bool mDemoToEnd = false;
    bool mDemoStepOnce = false;

    bool mDebugKeysEnabled = false;
    bool mCtrlDown = false;
    bool mAltDown = false;
    bool m3DChanged = false;
    // The player's choice of 3-D drawing, set before the window is made by an application that
    // keeps that choice in its own settings: the first display starts from it, and the registry's
    // "Is3D" is neither read, erased nor written. Unset, the engine keeps the choice there.
    std::optional<bool> mChosen3D;
    bool mAutoEnable3D = false;
    bool mRunHardwareTest = false;
    int32_t mMinVideoMemory3D = 6;
    int32_t mRecommendedVideoMemory3D = 14;
    bool mWidenToAspect = false;
    Rect mMouseDestRect;
    bool mForceAspect = false;
    AspectRatio mAspectRatio{4, 3};
    std::map<std::string, std::wstring> mStrings;
    std::unique_ptr<ResourceManager> mResourceManager;

    // Fields of the window and input handling.
    bool mShowMaximizeBox = false;
    uint32_t mLastInputTime = 0;
    bool mCustomCursorDrawn = false;

    // Bookkeeping of this implementation.
    std::string mCommandLine; // the switches the program was started with
    uint32_t mStartTime = 0; // multimedia time when the main loop began
    uint32_t mLastMonitorPowerTime = 0;
    bool mScreenSaverRunning = false; // the system screen saver runs (never, where none is known)
    ScreenModeSwitcher mScreenModes{*this}; // windowed or full screen, 2-D or 3-D, and their fall-backs
    uint32_t mLastWatchTime = 0;
    std::unique_ptr<DebugOverlays> mOverlays; // the developer overlays, made on first use
    bool mDemoBroken = false; // the demo read out of step or damaged: nothing more is played
    bool mDemoAfterPosition = false; // playing: the message just played was a move of nothing
    uint32_t mFastForwardTimer = 0; // tick count of the last draw while fast-forwarding

protected:
    friend class ScreenModeSwitcher;

    // Demo recording: the form and code of a message after its header, and the messages taken
    // from the deferred queue.
    void WriteDemoMessage(bool shortForm, int code);
    void RecordDeferredMessage(const DeferredMessage& msg);
    // The close record, when recording and not yet shut down.
    void RecordDemoClose();
    // Bits of the demo not yet played; a message needs at least a header's worth.
    int DemoBitsLeft() const;
    bool DemoExhausted() const;
    // Playback: the synchronised readers take the next message, which must have this code.
    bool TakeSyncMessage(int code);
    // A damaged or out-of-step demo: logged, and nothing more is played.
    void AbandonDemo(const char* reason);
    void PlayDemoMessage();
    void ReadDemoDisplayMode();
    // The registry primitives' part in demos: while playing, the recorded answer (true when it
    // was taken from the demo); while recording, the answer is written.
    bool PlayDemoRegistryWrite(bool& succeeded);
    void RecordRegistryWrite(bool succeeded);
    bool PlayDemoRegistryRead(uint32_t* type, uint8_t* data, uint32_t* length, bool& found);
    void RecordRegistryRead(bool found, uint32_t type, const uint8_t* data, uint32_t length);
    void RecordLoadingComplete();
    // A message's header is read and it is due at the current update count.
    bool DemoMessageDue() const;
    // The fast-forward of ProcessTiming; true when it ran.
    bool DemoFastForward(double updFrac);

    // Shows the last presented frame in the platform window.
    void PresentToWindow();
    // The work area the windowed main window is placed on.
    void GetWorkArea(int& x, int& y, int& width, int& height);
    void FailedDisplay(int result);
    void HandleWindowTimer();
    void HandleMouseMessage(const DeferredMessage& msg);
    void CursorThreadProc();
    // One pass of the cursor thread: the display's cursor follows the pointer (the recorded one
    // while a demo plays), at once between frames, else with the next frame.
    void MoveCursorOnce();
    // Whether the cursor thread has nothing to do until the pointer moves: the pointer rests where
    // the display last drew the cursor (or nothing was presented yet). Never while a demo plays.
    bool CursorAtRest() const;
    // The cursor thread's pause between its looks: 10 ms, and beyond that while the cursor is at
    // rest, until the main thread wakes it.
    void WaitForCursorWork();
    // The main thread's side: wakes the resting cursor thread when the cursor is no longer at rest,
    // or at once with `always` (shutting down).
    void WakeCursorThread(bool always);

    std::unique_ptr<platform::Window> mWindow;
    std::unique_ptr<platform::Presenter> mPresenter;
    std::unique_ptr<platform::dd::PrimaryPresentation> mPresentation; // the one way frames reach the window
    std::thread mCursorThread;
    std::mutex mCursorWakeMutex;
    std::condition_variable mCursorWake;
    std::atomic<bool> mCursorResting{false};
    std::thread mLoadingThread;
    char mInvisibleWindow = 0; // the invisible window is only a handle: its address

    // Screen-saver mode.
    bool mSaverFirstCreate = true;
    bool mSaverClosing = false;
    int mSaverMouseX = 0;
    int mSaverMouseY = 0;
    int mSaverMoveCount = 0;
};

// The single application object (null while none exists).
extern AppBase* gApplication;
// The program's instance handle, set by the entry code before the application is made; the
// windows carry it.
extern const void* module_instance;

} // namespace Engine
