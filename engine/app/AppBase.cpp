// The application object: construction, start-up, shutdown and destruction, the dialog-listener
// forwarding, the image bookkeeping and the default forms of its hooks.
#include "engine/app/AppBase.h"

#include "engine/app/CrashHandler.h"
#include "engine/app/DebugOverlays.h"
#include "engine/app/MessageBoxFlags.h"
#include "engine/app/WindowProcedure.h"
#include "engine/graphics/D3DTester.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/raster/SoftwareTriangleFillers.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/PakInterface.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/BassMusicInterface.h"
#include "engine/sound/DSoundManager.h"
#include "engine/sound/FModMusicInterface.h"
#include "engine/sound/MusicInterface.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/toolbox/MersenneTwister.h"
#include "engine/toolbox/PathHelpers.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "engine/toolbox/SystemChecks.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DirectDrawPresentation.h"
#include "platform/Folders.h"
#include "platform/InstanceLock.h"
#include "platform/InstanceNotify.h"
#include "platform/Presenter.h"
#include "platform/ProcessExit.h"
#include "platform/Window.h"
#include "platform/crash/FaultHook.h"

#include <chrono>
#include <mutex>

namespace Engine {

AppBase* gApplication = nullptr;
const void* module_instance = nullptr;

namespace {

// Window messages registered by name: a process-wide table from 0xC000 on.
uint32_t RegisterWindowMessage(const std::string& name)
{
    static std::mutex lock;
    static std::map<std::string, uint32_t> table;
    std::lock_guard<std::mutex> guard(lock);
    auto it = table.find(name);
    if (it != table.end())
        return it->second;
    const uint32_t id = 0xC000u + static_cast<uint32_t>(table.size());
    table.emplace(name, id);
    return id;
}

void PollSleep(int milliseconds)
{
    // Waiting for another thread is real time, whatever clock the loop runs on.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

AppBase::AppBase()
{
    gApplication = this;
    mPrimaryThreadNumber = platform::crash::CurrentThreadId();
    SetApplicationObjectExists(true);

    platform::Clock& clock = platform::GetClock();
    std::string folder = platform::ProgramFolder();
    mProgramFolder = folder;
    mProductVersion = GetProductVersion(platform::ProgramPath());
    mTimeLoaded = clock.Ticks();
    RefreshCrashRecord(*this);
    mLastDrawTime = clock.MultimediaTime();
    mNextDrawTime = mLastDrawTime;
    mInvisHWnd = &mInvisibleWindow;

    mStrings["DIALOG_BUTTON_OK"] = L"OK";
    mStrings["DIALOG_BUTTON_CANCEL"] = L"CANCEL";
    mStrings["UPDATE_CHECK_TITLE"] = L"Update Check";
    mStrings["UPDATE_CHECK_BODY"] = L"Checking if there are any updates available for this product ...";
    mStrings["UP_TO_DATE_TITLE"] = L"Up to Date";
    mStrings["UP_TO_DATE_BODY"] = L"There are no updates available for this product at this time.";
    mStrings["NEW_VERSION_TITLE"] = L"New Version";
    mStrings["NEW_VERSION_BODY"]
        = L"There is an update available for this product.  Would you like to visit the web site to download it?";

    mDemoPrefix = "engineapp";
    mDemoFileName = mDemoPrefix + ".dmo";

    mWidgetManager = std::make_unique<WidgetManager>(this);
    mResourceManager = std::make_unique<ResourceManager>(this);
    ImageLib::LoadJPEG2000Codec();
}

AppBase::~AppBase()
{
    Shutdown();
    WriteDemoFile();
    SetRuntimeRandDemoSeed(false, 0);
    // Destroyed away from the main thread, Shutdown only asked: the cursor thread stops here,
    // before anything it reads goes.
    mShutdown = true;
    WakeCursorThread(true);
    if (mCursorThread.joinable())
        mCursorThread.join();
    // Loading work still running reaches the managers and images deleted below: it ends first.
    WaitForLoadingThread();

    // Hardware acceleration switched during the run: keep the choice, or ask about it (unless the
    // application keeps it).
    if (m3DChanged && !mChosen3D && mDDInterface != nullptr) {
        const bool is3D = mDDInterface->mIs3D;
        uint32_t type = 0;
        uint8_t data[4];
        uint32_t length = sizeof(data);
        const bool hasValue = RegistryRead("Is3D", &type, data, &length);
        const D3DTester* tester = mDDInterface->mD3DTester;
        const bool testClean = tester != nullptr && tester->mFailureReason.empty() && tester->mWarning.empty();
        if (hasValue || testClean) {
            RegistryWriteInteger("Is3D", is3D ? 1 : 0);
        } else if (is3D) {
            const std::wstring title = platform::Cp1251ToWide(mTitlePrefix) + L" "
                + GetLocalizedString("HARDWARE_ACCEL_CONFIRMATION", L"Hardware Acceleration Confirmation");
            const std::wstring text = GetLocalizedString("HARDWARE_ACCEL_SWITCHED_ON",
                L"Hardware Acceleration was switched on during this session.\r\n"
                L"If this resulted in slower performance, it should be switched off.\r\n"
                L"Would you like to keep Hardware Acceleration switched on?");
            if (ShowMessageBoxW(text, title, kMessageBoxYesNoQuestion) == kMessageBoxAnswerYes)
                RegistryWriteInteger("Is3D", 1);
        }
    }

    // The invisible window goes first, its user data cleared.
    ForgetWindow(mInvisHWnd);

    // Open dialogs.
    for (Dialog* dialog : mDialogList) {
        if (mWidgetManager != nullptr)
            mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    mDialogs.clear();
    mDialogList.clear();

    // Widgets queued for deletion that no step will reach any more.
    for (auto& entry : mSafeDeleteList)
        delete entry.second;
    mSafeDeleteList.clear();

    mOverlays.reset();
    mWidgetManager.reset();
    mResourceManager.reset();
    mSharedImages.clear();
    mPresentation.reset();
    mPresenter.reset();
    mDDInterface.reset();
    mMusicInterface.reset();
    mSoundManager.reset();
    if (mHWnd != nullptr)
        ForgetWindow(mHWnd);
    mWindow.reset();
    mHWnd = nullptr;

    if (gApplication == this)
        gApplication = nullptr;
    SetApplicationObjectExists(false);
    mInstanceNotifier.reset();
    mInstanceMutex.reset();
}

void AppBase::OnDialogButtonDown(int dialogId, int buttonId)
{
    if (buttonId == Dialog::ID_YES)
        OnButtonDown(dialogId + 2000);
    else if (buttonId == Dialog::ID_NO)
        OnButtonDown(dialogId + 3000);
}

void AppBase::OnDialogButtonClicked(int dialogId, int buttonId)
{
    if (buttonId == Dialog::ID_YES)
        OnButtonClicked(dialogId + 2000);
    else if (buttonId == Dialog::ID_NO)
        OnButtonClicked(dialogId + 3000);
}

void AppBase::Init()
{
    mPrimaryThreadId = std::this_thread::get_id();
    mPrimaryThreadNumber = platform::crash::CurrentThreadId();
    if (mShutdown)
        return;
    // Matrix and triangle drawing finds its fillers in this table: filled before the first draw.
    InitSoftwareTriangleFillers();

    BeforeInit();
    LoadRegistrySettings();

    // The writable-data folder beside the user's data, and the demo file in it.
    std::string dataFolder = platform::UserDataFolder();
    if (!dataFolder.empty()) {
        // The folder on disk is UTF-8; the program's paths are narrow text.
        dataFolder = RemoveTrailingSlash(platform::Utf8ToCp1251(dataFolder));
        SetAppDataFolder(dataFolder + "\\" + mCompanyName + "\\" + mProductName + "\\");
        if (IsRelativeDemoPath(mDemoFileName))
            mDemoFileName = GetAppDataFolder() + mDemoFileName;
    }

    if (!mCommandLineParsed)
        ParseCommandLine();
    if (mIsScreenSaver)
        mSingleInstance = false;

    if (!ChangeDirectoryHook(mProgramFolder) && !mProgramFolder.empty())
        platform::SetCurrentFolder(mProgramFolder);

    // Data files are read from the archive first; without one every file comes from the disk.
    if (PakInterface* pak = GetPakInterface())
        pak->AddArchive("main.pak");

    mNotifyMessage = RegisterWindowMessage(mProductName + "Notify");
    TakeInstanceLock();

    platform::Clock& clock = platform::GetClock();
    mRandomSeed = static_cast<int32_t>(clock.Ticks());
    SeedRandom(static_cast<uint32_t>(mRandomSeed));

    if (mPlaying) {
        // The demo's seed replaces the one just taken.
        std::string message;
        if (!ReadDemoFile(message)) {
            mPlaying = false;
            ShowError(message);
            FatalExit(1);
        }
    }
    // A demo's replay must draw what its recording drew: both take the demo's seed.
    SetRuntimeRandDemoSeed(mPlaying || mRecording, static_cast<uint32_t>(mRandomSeed));
    SeedRuntimeRand(RuntimeRandClockSeed(clock.Ticks()));

    // The invisible window is a handle only: nothing is ever shown or sent to it by the system.
    SetWindowUserData(mInvisHWnd, this);
    SetWindowProcedure(mInvisHWnd, &AppBase::WindowProc);

    mHandCursor = 1;
    mDragCursor = 2;

    BeforeWindowSetUp();

    if (mWidgetManager != nullptr)
        mWidgetManager->SetMouseRects(Rect(0, 0, mWidth, mHeight), Rect(0, 0, mWidth, mHeight));

    if (mIsWindowed && !mFullScreenByModeChange) {
        int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
        GetWorkArea(areaX, areaY, areaWidth, areaHeight);
        if (mWidth >= areaWidth || mHeight >= areaHeight) {
            mIsWindowed = false;
            mForceFullScreen = true;
        }
    }
    // The desktop's display mode is never changed here: a request for it takes the way of a
    // failed change, full screen in a desktop-sized window.
    if (mFullScreenByModeChange) {
        mFullScreenByModeChange = false;
        mIsWindowed = false;
    }

    CreateMainWindow();
    if (mPlaying)
        ReadDemoDisplayMode();

    if (mSoundManager == nullptr)
        mSoundManager = std::make_unique<DSoundManager>(mNoSound ? nullptr : mHWnd, mUseFModMusic);
    SetSfxVolume(mSfxVolume);
    // A sound library that is missing has been shown to the player: the start fails.
    if (mSoundManager->StartFailed())
        FatalExit(1);
    mMusicInterface.reset(CreateMusicInterface(mInvisHWnd));
    if (mMusicInterface != nullptr && mMusicInterface->StartFailed())
        FatalExit(1);
    SetMusicVolume(mMusicVolume);

    if (mIsScreenSaver) {
        mCursorNum = 11;
        ApplyCursor();
    }

    AfterInit();
    RefreshCrashRecord(*this); // the crash report's copy of the names and the demo file
    mInitDone = true;
}

void AppBase::TakeInstanceLock()
{
    if (mInstanceLockChecked)
        return;
    mInstanceLockChecked = true;
    if (mIsScreenSaver)
        mSingleInstance = false;
    if (mNotifyMessage == 0)
        mNotifyMessage = RegisterWindowMessage(mProductName + "Notify");
    mInstanceMutex = std::make_unique<platform::InstanceLock>();
    if (!mInstanceMutex->Acquire(mProductName + "Mutex")) {
        mInstanceMutex.reset();
        OnSecondInstance();
    } else {
        // A later start reaches this one under the same name and asks for the window.
        mInstanceNotifier = std::make_unique<platform::InstanceNotifier>();
        mInstanceNotifier->Listen(mProductName + "Mutex");
    }
}

void AppBase::FatalExit(int code)
{
    mFullScreenByModeChange = false;
    // The cursor thread must not outlive the process's static objects.
    if (mCursorThread.joinable() && mCursorThread.get_id() != std::this_thread::get_id()) {
        mShutdown = true;
        WakeCursorThread(true);
        mCursorThread.join();
    }
    platform::ExitProcess(code);
}

void AppBase::Shutdown()
{
    if (mPrimaryThreadId != std::thread::id() && std::this_thread::get_id() != mPrimaryThreadId) {
        mShutdownRequested = true;
        return;
    }
    if (mShutdown)
        return;
    // However the run ends (a closed window, SIGTERM, the program itself), the recording closes
    // with its close record, and what shutting down reads or writes stays out of it.
    if (mRecording && !mDemoClosed) {
        RecordDemoClose();
        mDemoClosed = true;
    }
    mExitToTop = true;
    mShutdown = true;
    WakeCursorThread(true);

    BeforeShutdown();

    while (mCursorThreadRunning)
        PollSleep(10);
    if (mCursorThread.joinable())
        mCursorThread.join();

    ImageLib::FreeJPEG2000Codec();
    if (mMusicInterface != nullptr)
        mMusicInterface->StopAllMusic();

    if (!mWindowIsWindowed && mDDInterface != nullptr && mDDInterface->mDD != nullptr)
        mDDInterface->mDD->RestoreDisplayMode();
    if (mWindow) {
        if (!mWindowIsWindowed)
            mWindow->SetFullScreen(false);
        mWindow->Show(platform::ShowCommand::Hide);
    }

    if (mRegistryRead)
        SaveRegistrySettings();
}

// --- Image bookkeeping ---

void AppBase::ReapplyImageModes()
{
    for (MemoryImage* image : mMemoryImages)
        image->ReapplyMemoryModes();
}

void AppBase::FreeImageDisplayData()
{
    for (MemoryImage* image : mMemoryImages)
        image->FreeDisplayFormatData();
}

void AppBase::FreeAllImageData()
{
    if (mDDInterface == nullptr) {
        for (MemoryImage* image : mMemoryImages)
            image->FreeAllDerivedData();
        return;
    }
    CriticalSectionLock lock(mDDInterface->mCritSect);
    for (MemoryImage* image : mMemoryImages)
        image->FreeAllDerivedData();
}

void AppBase::AddMemoryImage(MemoryImage* image)
{
    if (mDDInterface == nullptr) {
        mMemoryImages.insert(image);
        return;
    }
    CriticalSectionLock lock(mDDInterface->mCritSect);
    mMemoryImages.insert(image);
}

void AppBase::RemoveMemoryImage(MemoryImage* image)
{
    if (mDDInterface == nullptr) {
        mMemoryImages.erase(image);
        return;
    }
    CriticalSectionLock lock(mDDInterface->mCritSect);
    mMemoryImages.erase(image);
    mDDInterface->RemoveImageTexture(image);
}

void AppBase::DropTexture(MemoryImage* image)
{
    if (mDDInterface != nullptr)
        mDDInterface->RemoveImageTexture(image);
}

MusicInterface* AppBase::CreateMusicInterface(WindowHandle window)
{
    if (mNoSound)
        return new MusicInterface();
    if (mUseFModMusic)
        return new FModMusicInterface(window);
    return new BassMusicInterface(window);
}

// --- Hooks: the base does nothing ---

void AppBase::LoadingFinished() { }
void AppBase::AfterInit() { }
void AppBase::BeforeShutdown() { }
void AppBase::AfterMainLoop() { }
void AppBase::RunLoadingThread() { }
void AppBase::BeforeWindowSetUp() { }
void AppBase::BeforeDisplayInit() { }
void AppBase::AfterDisplayInit() { }
void AppBase::BeforeInit() { }
void AppBase::ModalDialogOpened() { }
void AppBase::ModalDialogClosed() { }
void AppBase::FocusGained() { }
void AppBase::FocusLost() { }
void AppBase::CloseRequested() { }
void AppBase::HardwareTestFinished() { }
void AppBase::FillCrashReportFields(std::map<std::string, std::string>&) { }
bool AppBase::ChangeDirectoryHook(const std::string&) { return false; }
bool AppBase::PreviewKeyDown(int, bool, bool) { return false; }
std::string AppBase::GetCrashAttachment() { return std::string(); }
bool AppBase::SpareHook(int, int) { return false; }
bool AppBase::IsWindowEnabled() { return !mWindowDisabled; }

} // namespace Engine
