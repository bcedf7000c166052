// Services of the application object: stock dialogs and the table of open dialogs, message
// boxes and fatal-error boxes, the string table, volumes and muting, sound effects, images by
// file, the clipboard, web addresses and the crash information text.
#include "engine/app/AppBase.h"
#include "engine/app/CrashHandler.h"
#include "engine/app/ImageFileSeam.h"
#include "engine/app/MessageBoxFlags.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/TestFont.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/PakInterface.h"
#include "engine/resources/SysFont.h"
#include "engine/sound/DSoundManager.h"
#include "engine/sound/MusicInterface.h"
#include "engine/sound/SoundInstance.h"
#include "engine/toolbox/Buffer.h"
#include "engine/toolbox/TextHelpers.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/LocalTime.h"
#include "platform/Paths.h"
#include "platform/SystemFont.h"
#include "platform/TextFile.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"

#include <atomic>
#include <cstdio>
#include <iterator>
#include <memory>
#include <sstream>
#include <tuple>

namespace Engine {

// --- Dialogs ---

Dialog* AppBase::NewDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
    const std::wstring& footer, int buttonMode)
{
    // The new dialog belongs to the caller until AddDialog registers it; KillDialog later hands it
    // to SafeDeleteWidget.
    return new Dialog(nullptr, nullptr, id, isModal, header, lines, footer, buttonMode);
}

Dialog* AppBase::ShowDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
    const std::wstring& footer, int buttonMode)
{
    // The old dialog with this id is closed before its replacement is built. AddDialog repeats the
    // call for callers that come to it directly; here it normally finds nothing.
    KillDialog(id);
    Dialog* dialog = NewDialog(id, isModal, header, lines, footer, buttonMode);
    AddDialog(id, dialog);
    return dialog;
}

Dialog* AppBase::GetDialog(int id)
{
    auto it = mDialogs.find(id);
    return it == mDialogs.end() ? nullptr : it->second;
}

void AppBase::AddDialog(Dialog* dialog) { AddDialog(dialog->mId, dialog); }

// Registers the dialog and shows it through the widget manager. The id should equal dialog->mId,
// because KillDialog(Dialog*) looks the entry up by that member. Do not pass a dialog that is
// already registered under this id: the KillDialog below would delete it first.
void AppBase::AddDialog(int id, Dialog* dialog)
{
    KillDialog(id);
    // A width of 0 marks a dialog nobody has placed yet. On an 800 by 600 screen it becomes 400
    // wide at x 200, y 120, with the height its text asks for.
    if (dialog->mWidth == 0) {
        const int width = mWidth / 2;
        const int height = dialog->GetPreferredHeight(width);
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, height);
    }
    mDialogs[id] = dialog;
    mDialogList.push_back(dialog);
    if (mWidgetManager != nullptr) {
        mWidgetManager->AddWidget(dialog);
        if (dialog->IsModal()) {
            mWidgetManager->AddBaseModal(dialog);
            ModalDialogOpened();
        }
    }
}

bool AppBase::KillDialog(Dialog* dialog) { return dialog != nullptr && KillDialog(dialog->mId, true, true); }

bool AppBase::KillDialog(int id) { return KillDialog(id, true, true); }

// Closes the dialog with this id and returns false if there is none. With deleteWidget false the
// object outlives the call and the caller must dispose of it.
bool AppBase::KillDialog(int id, bool removeWidget, bool deleteWidget)
{
    auto it = mDialogs.find(id);
    if (it == mDialogs.end())
        return false;
    Dialog* dialog = it->second;
    // A dialog closed without an answer gets result 0, so that its mResult no longer reads as
    // undecided.
    if (dialog->mResult == Dialog::NoResult || dialog->mResult == -1)
        dialog->mResult = 0;
    // Both tables forget the dialog before the widget manager is called, so a nested KillDialog
    // for the same id finds nothing and cannot close it twice.
    mDialogList.remove(dialog);
    mDialogs.erase(it);
    // Deleting implies removing, whatever removeWidget says, since the manager must not keep a
    // pointer to a deleted widget.
    if ((removeWidget || deleteWidget) && mWidgetManager != nullptr)
        mWidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal()) {
        ModalDialogClosed();
        if (mWidgetManager != nullptr)
            mWidgetManager->RemoveBaseModal(dialog);
    }
    // Deletion comes last because the steps above still use the dialog.
    if (deleteWidget)
        SafeDeleteWidget(dialog);
    return true;
}

int AppBase::GetDialogCount() { return static_cast<int>(mDialogs.size()); }

// --- Pop-ups and message boxes ---

void AppBase::BeginPopup() { mPopupActive.Begin(mWindowIsWindowed, mDDInterface.get()); }

void AppBase::EndPopup()
{
    // Every BeginPopup needs this call. The clock and key state are reset because the program's
    // own loop was held up while the system box had the input.
    mPopupActive.End(mWindowIsWindowed);
    RestartLoopClock();
    ClearKeyState();
    // A button released over the box may never have reached the widgets, so held buttons are
    // released here and the mouse capture is given up.
    if (mWidgetManager != nullptr && mWidgetManager->mDownButtons != 0) {
        mWidgetManager->ReleaseHeldButtons();
        if (mWindow)
            mWindow->SetCapture(false);
    }
}

int AppBase::ShowMessageBoxW(const std::wstring& text, const std::wstring& title, int flags)
{
    // A screen saver must not stop for a box: the text goes to the log and the caller gets 1 as
    // the answer.
    if (mIsScreenSaver) {
        LogScreenSaverError(platform::WideToCp1251(text));
        return 1;
    }
    BeginPopup();
    const int answer = ShowSystemMessageBox(text, title, flags);
    EndPopup();
    return answer;
}

int AppBase::ShowMessageBox(const std::string& text, const std::string& title, int flags)
{
    return ShowMessageBoxW(platform::Cp1251ToWide(text), platform::Cp1251ToWide(title), flags);
}

void AppBase::ShowErrorW(const std::wstring& text)
{
    if (mIsScreenSaver) {
        LogScreenSaverError(platform::WideToCp1251(text));
        return;
    }
    BeginPopup();
    // During shutdown no box appears, yet BeginPopup and EndPopup still run as a pair.
    if (!mShutdown)
        ShowSystemMessageBox(text, GetLocalizedString("FATAL_ERROR", L"FATAL ERROR"), kMessageBoxIconError);
    EndPopup();
}

void AppBase::ShowError(const std::string& text) { ShowErrorW(platform::Cp1251ToWide(text)); }

void AppBase::LogScreenSaverError(const std::string& text)
{
    // exchange(false) returns true to exactly one caller, even when threads report at the same
    // moment. Its negation is the append flag, so only that caller starts a new file.
    static std::atomic<bool> firstCall{true};
    const platform::LocalTime now = platform::GetLocalTime();
    char stamp[48];
    std::snprintf(
        stamp, sizeof(stamp), " %02d:%02d:%02d %u\n", now.hour, now.minute, now.second, platform::GetClock().Ticks());
    // Created afresh by the first report of the process, appended to afterwards.
    platform::WriteTextFile(platform::RunFilePath("ScrError.txt"), text + stamp, !firstCall.exchange(false));
}

// --- String table ---

void AppBase::SetLocalizedString(const std::string& key, const std::wstring& text) { mStrings[key] = text; }

std::wstring AppBase::GetLocalizedString(const std::string& key, const std::wstring& defaultText)
{
    // find is used rather than the index operator, so that asking for a missing key does not add
    // an empty entry that would hide the default next time.
    auto it = mStrings.find(key);
    return it == mStrings.end() ? defaultText : it->second;
}

// --- Volumes and sounds ---

double AppBase::GetMasterVolume() { return mSoundManager != nullptr ? mSoundManager->GetMasterVolume() : 0.0; }
double AppBase::GetMusicVolume() { return mMusicVolume; }
double AppBase::GetSfxVolume() { return mSfxVolume; }
bool AppBase::IsMuted() { return mMuteCount > 0; }

void AppBase::SetMasterVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager != nullptr)
        mSoundManager->SetMasterVolume(volume);
}

void AppBase::SetMusicVolume(double volume)
{
    // The wanted volume is remembered even while muted; only the player is given 0. Unmute can
    // then restore it by setting the stored value again.
    mMusicVolume = volume;
    if (mMusicInterface != nullptr)
        mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void AppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager != nullptr)
        mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

// Mutes are counted, so each needs its own Unmute. mAutoMuteCount is the automatic share of
// mMuteCount, which SaveRegistrySettings subtracts. A user mute followed by an automatic one gives
// counts 2 and 1; after Unmute(true) they are 1 and 0 and the sound stays off.
void AppBase::Mute(bool automatic)
{
    ++mMuteCount;
    if (automatic)
        ++mAutoMuteCount;
    // Setting the stored volumes again changes no setting; it makes both setters look at the new
    // mute count.
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

// The flag must match that of the Mute being undone, or the automatic share no longer fits the
// total.
void AppBase::Unmute(bool automatic)
{
    // An Unmute with no mute in force is ignored, which keeps the count from going negative.
    if (mMuteCount <= 0)
        return;
    --mMuteCount;
    if (automatic)
        --mAutoMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void AppBase::PlaySample(int id, int pan)
{
    if (mSoundManager == nullptr)
        return;
    SoundInstance* instance = mSoundManager->GetSoundInstance(id);
    // No instance for this sound simply means nothing is heard; callers are not told.
    if (instance == nullptr)
        return;
    // The pan is set before Play so that the sound starts in its place.
    instance->SetPan(pan);
    instance->Play(false, true);
}

void AppBase::PlaySample(int id)
{
    if (mSoundManager == nullptr)
        return;
    SoundInstance* instance = mSoundManager->GetSoundInstance(id);
    if (instance != nullptr)
        instance->Play(false, true);
}

// --- Fonts ---

Font* AppBase::CreateSysFont(
    const std::string& face, int pointSize, int charSet, bool bold, bool italic, bool underline)
{
    // Headless layouts measure with the fixed-advance font, so that their numbers are exact.
    if (platform::ActiveSystemFontRasterizer() == platform::SystemFontRasterizer::TestFont)
        return new TestFont();
    // In either case the caller receives a newly allocated font. The test font above ignores face,
    // size and style.
    return new SysFont(this, face, pointSize, charSet, bold, italic, underline);
}

// --- Images ---

DDImage* AppBase::GetImage(const std::string& path, bool commitBits)
{
    LoadedImagePixels loaded;
    // A picture that was only partly decoded counts as a failure, so callers get a whole image or
    // null.
    if (!LoadImageFile(path, true, loaded) || !loaded.IsWhole())
        return nullptr;
    // The caller owns the result; GetSharedImage puts it in a unique_ptr at once.
    auto* image = new DDImage(mDDInterface.get());
    image->mFilePath = path;
    // The decoder's pixels become the picture's own: no copy.
    if (loaded.mOwnedPixels)
        image->AdoptBits(std::move(loaded.mOwnedPixels), loaded.mWidth, loaded.mHeight, commitBits);
    else
        image->SetBits(loaded.mPixels.data(), loaded.mWidth, loaded.mHeight, commitBits);
    return image;
}

// Returns a handle to the one copy of a picture kept per path and variant, loading it on first
// use. The handle is empty if loading fails.
SharedImageHandle AppBase::GetSharedImage(const std::string& path, const std::string& variant, bool* isNew)
{
    // Upper-casing makes "Images/a" and "images/A" share an entry. Loading still uses the path as
    // given, which matters where file names are case-sensitive.
    const std::pair<std::string, std::string> key(ToUpper(path), ToUpper(variant));
    // The entry is published with its image under the display's lock: another thread asking for
    // the same key meanwhile waits, and never sees an entry without an image. The lock is the
    // display's recursive one, which image creation takes too.
    std::unique_ptr<CriticalSectionLock> lock;
    if (mDDInterface != nullptr)
        lock = std::make_unique<CriticalSectionLock>(mDDInterface->mCritSect);
    auto found = mSharedImages.find(key);
    if (found != mSharedImages.end()) {
        if (isNew != nullptr)
            *isNew = false;
        return SharedImageHandle(&found->second);
    }
    // A path starting with "!" names no file: a blank image is made, and isNew tells the caller
    // that its content has yet to be filled in.
    std::unique_ptr<DDImage> image;
    if (!path.empty() && path[0] == '!')
        image = std::make_unique<DDImage>(mDDInterface.get());
    else
        image.reset(GetImage(path, false));
    // isNew is false for a failed load as well as for a picture found in the table, so the handle
    // has to be checked too.
    if (isNew != nullptr)
        *isNew = image != nullptr;
    if (image == nullptr)
        return SharedImageHandle(); // a file that does not load leaves no entry
    // The entry is built in place and handles keep its address. The container must therefore never
    // move its entries, as node-based maps guarantee.
    auto inserted
        = mSharedImages.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple()).first;
    inserted->second.mImage = std::move(image);
    // The entry gets a pointer to the flag that CleanSharedImages tests before it scans.
    inserted->second.mOwnerDirty = &mSharedImagesDirty;
    return SharedImageHandle(&inserted->second);
}

void AppBase::CleanSharedImages()
{
    std::unique_ptr<CriticalSectionLock> lock;
    if (mDDInterface != nullptr)
        lock = std::make_unique<CriticalSectionLock>(mDDInterface->mCritSect);
    // The flag is read under the lock, and a clean table costs no scan.
    if (!mSharedImagesDirty)
        return;
    for (auto it = mSharedImages.begin(); it != mSharedImages.end();) {
        // Entries without users stay until this pass, so a picture asked for again before then is
        // found and not loaded twice.
        if (it->second.mRefCount == 0) {
            it = mSharedImages.erase(it);
        } else {
            ++it;
        }
    }
    mSharedImagesDirty = false;
}

// The image must not be null, as its size is read here.
DDImage* AppBase::CopyImage(Image* image) { return CopyImage(image, Rect(0, 0, image->mWidth, image->mHeight)); }

// Draws the chosen part of an image into a new one that the caller owns.
DDImage* AppBase::CopyImage(Image* image, const Rect& rect)
{
    auto* copy = new DDImage(mDDInterface.get());
    copy->Create(rect.mWidth, rect.mHeight);
    Graphics g(copy);
    // The negative offset moves the corner of the rectangle to the origin: for a rectangle at 10,
    // 20 the source pixel at 10, 20 lands at 0, 0, and what lies outside the copy is cut off.
    g.DrawImage(image, -rect.mX, -rect.mY);
    copy->CopyAttributes(image);
    return copy;
}

// Replaces the buffer's content with a whole file from the pak layer. False means the file could
// not be opened, and the buffer then keeps its old content. An empty file returns true with an
// empty buffer.
bool AppBase::ReadFileToBuffer(const std::string& path, Buffer& buffer)
{
    PakFileHandle* file = PakOpen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    PakSeek(file, 0, SEEK_END);
    // The size comes from the position at the end of the file; a negative result from a failed
    // call is treated as 0 below.
    const long size = PakTell(file);
    PakSeek(file, 0, SEEK_SET);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    const size_t read = bytes.empty() ? 0 : PakRead(bytes.data(), 1, bytes.size(), file);
    PakClose(file);
    buffer.Clear();
    // Only the bytes really read are passed on, so a short read adds no zero padding.
    buffer.SetData(bytes.data(), static_cast<int>(read));
    return true;
}

// --- Clipboard (narrow text in the code page of the program) ---

void AppBase::SetClipboard(const std::string& text)
{
    // A replay leaves the user's clipboard alone.
    if (!mPlaying)
        platform::GetClipboard().SetText(platform::Cp1251ToWide(text));
}

std::string AppBase::GetClipboard()
{
    std::string text;
    // A replay does not look at the real clipboard, whose content would differ from the recorded
    // run. The text passes through SyncDemoString in both cases.
    if (!mPlaying)
        text = platform::WideToCp1251(platform::GetClipboard().GetText());
    SyncDemoString(text);
    return text;
}

// --- Web addresses ---

bool AppBase::OpenURL(const std::string& url, bool shutdownAfter)
{
    // A second request for an address that is still pending counts as done, so repeated clicks do
    // not open it twice.
    if (mURLPending && url == mLastURL)
        return true;
    // The request is noted before Open is called, so a success or failure reported from within
    // that call finds the right state.
    mShutdownAfterURL = shutdownAfter;
    mURLPending = true;
    mLastURL = url;
    mURLOpenTime = platform::GetClock().Ticks();
    if (platform::GetUrlOpener().Open(platform::Cp1251ToUtf8(url)))
        return true;
    URLOpenFailed(url);
    return false;
}

// Clearing the flag lets OpenURL try the same address again.
void AppBase::URLOpenFailed(const std::string&) { mURLPending = false; }

void AppBase::URLOpenSucceeded(const std::string&)
{
    mURLPending = false;
    // The program ends only once the address has opened; after a failure it keeps running even if
    // shutdown was asked for.
    if (mShutdownAfterURL)
        Shutdown();
}

// --- Product and crash information ---

std::string AppBase::GetProductVersion(const std::string&)
{
    // Program files carry no version resource here.
    return std::string();
}

void AppBase::HideApplication()
{
    SetMusicVolume(0.0);
    if (mWindow)
        mWindow->Show(platform::ShowCommand::Hide);
    // The flag is set before ApplyCursor so that the cursor is chosen for the hidden state.
    mAppHidden = true;
    ApplyCursor();
}

std::string AppBase::GetCrashInfoText()
{
    // The same text the crash handler writes from its fixed copy of these values.
    RefreshCrashRecord(*this);
    // The text is built in a fixed 2048-byte buffer on the stack and copied into the returned
    // string, so the result stays valid after the buffer is gone.
    platform::crash::FixedTextBuffer<2048> text;
    AppendCrashInfoText(text, this);
    return text.Data();
}

} // namespace Engine
