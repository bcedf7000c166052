// The application's settings in the registry (the settings store of the platform layer), and
// the command line of switches.
#include "engine/app/AppBase.h"
#include "engine/app/DeveloperEntries.h"
#include "engine/toolbox/DataFolders.h"
#include "platform/CodePage.h"
#include "platform/CommandLine.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Engine {

namespace {

// Stores typed values under the application's key in the settings store, keeps volumes, window
// mode and similar choices there between runs, and turns the command line into modes and paths.
// The typed helpers go through RegistryRead and RegistryWrite, which first let a replaying demo
// answer, and otherwise use the store and record the outcome. They share mRegistryKey: while it is
// empty, reads and writes return false and the store is not touched. LoadRegistrySettings settles
// the final key, so it belongs before SaveRegistrySettings. Switches take effect one by one as
// they are parsed, so a later one can override an earlier one.
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;

// The key path and value name of a value: a name holding "\" names a sub-key first.
void SplitValueName(
    const std::string& registryKey, const std::string& name, std::string& keyPath, std::string& valueName)
{
    // Trailing separators are cut so that joining with a sub-key below does not double the
    // backslash.
    std::string key = registryKey;
    while (!key.empty() && (key.back() == '\\' || key.back() == '/'))
        key.pop_back();
    keyPath = "SOFTWARE\\" + key;
    // The last backslash divides path from value. With key "Game\" and name "A\B\C" the path
    // becomes "SOFTWARE\Game\A\B" and the value name "C".
    const size_t slash = name.rfind('\\');
    if (slash == std::string::npos) {
        valueName = name;
    } else {
        keyPath += "\\" + name.substr(0, slash);
        valueName = name.substr(slash + 1);
    }
}

} // namespace

// Decides whether HandleCommandLineParam puts the data folder in front of a demo path. A leading
// slash or backslash, a colon in second place or a backslash in third place makes the path count
// as absolute, so "C:\a.dmo" stays as given and "a.dmo" is relative. An empty path is relative
// too.
bool AppBase::IsRelativeDemoPath(const std::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return false;
    // The length tests come first so that path[1] and path[2] are read only where they exist.
    return path.size() < 2 || (path[1] != ':' && (path.size() < 3 || path[2] != '\\'));
}

// Returns whether the store took the value or, in a replay, what the recorded run got. data must
// hold length bytes; the bytes are copied, so the caller's buffer may be reused afterwards.
bool AppBase::RegistryWrite(const std::string& name, uint32_t type, const uint8_t* data, uint32_t length)
{
    if (mRegistryKey.empty())
        return false;
    // A replayed run leaves the settings as they are and is told what the recorded run was.
    bool succeeded = false;
    // The replay is asked before the store is reached, and its call is not given the value's name.
    // Changing the number or order of writes can therefore put an existing recording out of step.
    if (PlayDemoRegistryWrite(succeeded))
        return succeeded;
    std::string keyPath, valueName;
    SplitValueName(mRegistryKey, name, keyPath, valueName);
    platform::SettingValue value;
    // A number shorter than 4 bytes does not qualify here and falls through to the binary case;
    // bytes beyond the fourth are ignored.
    if (type == kRegDword && length >= 4) {
        uint32_t dword = 0;
        std::memcpy(&dword, data, 4);
        value = platform::SettingValue::DWord(dword);
    } else if (type == kRegSz) {
        std::string text(reinterpret_cast<const char*>(data), length);
        // Terminators are dropped before storing, so "abc" with or without a closing NUL gives the
        // same setting. RegistryRead adds one back.
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        value = platform::SettingValue::String(text);
    } else {
        value = platform::SettingValue::Binary(std::vector<uint8_t>(data, data + length));
    }
    succeeded = platform::GetSettingsStore().Set(keyPath, valueName, value);
    // Failures are recorded as well, since a replay has to return the same answer.
    RecordRegistryWrite(succeeded);
    return succeeded;
}

bool AppBase::RegistryWriteString(const std::string& name, const std::string& text)
{
    return RegistryWrite(
        name, kRegSz, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

bool AppBase::RegistryWriteInteger(const std::string& name, uint32_t value)
{
    uint8_t data[4];
    std::memcpy(data, &value, 4);
    return RegistryWrite(name, kRegDword, data, 4);
}

// On entry *length is the room in data, on success the number of bytes written. type may be null,
// data and length may not. When the store has no value or the value does not fit, the outputs stay
// as they were.
bool AppBase::RegistryRead(const std::string& name, uint32_t* type, uint8_t* data, uint32_t* length)
{
    if (mRegistryKey.empty())
        return false;
    bool found = false;
    if (PlayDemoRegistryRead(type, data, length, found))
        return found;
    std::string keyPath, valueName;
    SplitValueName(mRegistryKey, name, keyPath, valueName);
    const std::optional<platform::SettingValue> value = platform::GetSettingsStore().Get(keyPath, valueName);
    if (!value) {
        RecordRegistryRead(false, 0, nullptr, 0);
        return false;
    }
    std::vector<uint8_t> bytes;
    // Binary is the starting kind, which is why the Binary case below only copies its bytes.
    uint32_t kind = kRegBinary;
    switch (value->kind) {
    case platform::SettingValue::Kind::DWord:
        kind = kRegDword;
        bytes.resize(4);
        std::memcpy(bytes.data(), &value->dword, 4);
        break;
    case platform::SettingValue::Kind::String:
        kind = kRegSz;
        bytes.assign(value->string.begin(), value->string.end());
        // Strings are returned with a closing NUL that counts towards the length: "abc" needs 4
        // bytes of room.
        bytes.push_back(0);
        break;
    case platform::SettingValue::Kind::Binary:
        bytes = value->binary;
        break;
    }
    if (bytes.size() > *length) {
        RecordRegistryRead(false, 0, nullptr, 0);
        return false; // the buffer is too small: nothing is read
    }
    if (type != nullptr)
        *type = kind;
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    *length = static_cast<uint32_t>(bytes.size());
    RecordRegistryRead(true, kind, data, *length);
    return true;
}

// Succeeds only for a stored number. A string of up to 3 characters fits the 4-byte buffer, so the
// type must be checked too. On failure *value is untouched, which lets LoadRegistrySettings keep
// its defaults.
bool AppBase::RegistryReadInteger(const std::string& name, int* value)
{
    uint32_t type = 0;
    uint8_t data[4] = {};
    uint32_t length = sizeof(data);
    if (!RegistryRead(name, &type, data, &length) || type != kRegDword)
        return false;
    uint32_t dword = 0;
    std::memcpy(&dword, data, 4);
    *value = static_cast<int>(dword);
    return true;
}

bool AppBase::RegistryReadBoolean(const std::string& name, bool* value)
{
    int number = 0;
    if (!RegistryReadInteger(name, &number))
        return false;
    *value = (number != 0);
    return true;
}

void AppBase::RegistryEraseValue(const std::wstring& name)
{
    if (mRegistryKey.empty())
        return;
    std::string keyPath, valueName;
    // The name is converted to the narrow code page so that it matches the names under which
    // RegistryWrite stores values.
    SplitValueName(mRegistryKey, platform::WideToCp1251(name), keyPath, valueName);
    platform::GetSettingsStore().DeleteValue(keyPath, valueName);
}

// Each setting replaces its member only if it can be read, so the members must hold their defaults
// before this call.
void AppBase::LoadRegistrySettings()
{
    mRegistryRead = true;
    // The string table may supply another key; the current key is the fallback. This must precede
    // the reads, which all build their path from mRegistryKey.
    const std::wstring key = GetLocalizedString("RegistryKey", platform::Cp1251ToWide(mRegistryKey));
    mRegistryKey = platform::WideToCp1251(key);
    if (mRegistryKey.empty())
        return;
    int value = 0;
    // Volumes are stored as whole percents: 85 becomes 0.85.
    if (RegistryReadInteger("MusicVolume", &value))
        mMusicVolume = value * 0.01;
    if (RegistryReadInteger("SfxVolume", &value))
        mSfxVolume = value * 0.01;
    // SaveRegistrySettings writes only 0 or 1 here, so a muted session comes back as a single mute
    // that one Unmute lifts.
    if (RegistryReadInteger("Muted", &value))
        mMuteCount = value;
    if (RegistryReadInteger("ScreenMode", &value))
        mIsWindowed = (value == 0);
    if (RegistryReadInteger("PreferredX", &value))
        mPreferredX = value;
    if (RegistryReadInteger("PreferredY", &value))
        mPreferredY = value;
    if (RegistryReadInteger("CustomCursors", &value))
        EnableCustomCursors(value != 0);
    bool flag = false;
    if (RegistryReadBoolean("WaitForVSync", &flag))
        mWaitForVSync = flag;
    // InProgress is 1 while a session runs and goes back to 0 in SaveRegistrySettings. Finding 1
    // here means the last session never got that far. The old value must be read before the line
    // below overwrites it.
    if (RegistryReadInteger("InProgress", &value))
        mLastSessionClean = (value == 0);
    if (!mIsScreenSaver)
        RegistryWriteInteger("InProgress", 1);
}

void AppBase::SaveRegistrySettings()
{
    // While a demo plays the writes take the recorded answers and leave the store alone.
    if (mRegistryKey.empty())
        return;
    // The cast goes through int because converting a negative double straight to an unsigned type
    // is undefined. A volume of 0.5 is stored as 50.
    RegistryWriteInteger("MusicVolume", static_cast<uint32_t>(static_cast<int>(mMusicVolume * 100)));
    RegistryWriteInteger("SfxVolume", static_cast<uint32_t>(static_cast<int>(mSfxVolume * 100)));
    // Automatic mutes are left out: with two mutes, one of them automatic, 1 is stored; with only
    // automatic ones, 0.
    RegistryWriteInteger("Muted", (mMuteCount - mAutoMuteCount > 0) ? 1 : 0);
    RegistryWriteInteger("ScreenMode", mIsWindowed ? 0 : 1);
    // A negative position survives the trip through uint32_t, because RegistryReadInteger casts
    // the same bits back to int.
    RegistryWriteInteger("PreferredX", static_cast<uint32_t>(mPreferredX));
    RegistryWriteInteger("PreferredY", static_cast<uint32_t>(mPreferredY));
    RegistryWriteInteger("CustomCursors", mCustomCursorsEnabled ? 1 : 0);
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteInteger("WaitForVSync", mWaitForVSync ? 1 : 0);
}

// --- Command line ---

void AppBase::ParseCommandLine()
{
    mCommandLineParsed = true;
    if (!mCommandLine.empty()) {
        // Switches given by the program that embeds the application.
        ParseCommandLineText(mCommandLine);
        return;
    }
    // The process's command line: the program's name (perhaps quoted), then the switches.
    const std::string& text = platform::ProcessCommandLine();
    size_t start = 0;
    // A quoted program name may contain spaces, so the search for the separating space starts
    // after its closing quote. For "C:\My Games\a.exe" -play, with the quotes, the text passed on
    // is -play.
    if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        if (close == std::string::npos)
            return;
        start = close + 1;
    }
    const size_t space = text.find(' ', start);
    if (space == std::string::npos)
        return;
    ParseCommandLineText(text.substr(space + 1));
}

// Cuts the text into name=value pairs at spaces and closing quotes. For -play -demofile="my
// run.dmo" it reports "-play" with an empty value, then "-demofile" with "my run.dmo".
void AppBase::ParseCommandLineText(const std::string& text)
{
    std::string name;
    std::string value;
    bool inValue = false;
    bool quoted = false;
    auto finish = [&] {
        // Empty names are skipped, so repeated spaces, or the space after a closing quote, report
        // nothing.
        if (!name.empty())
            HandleCommandLineParam(name, value);
        name.clear();
        value.clear();
        inValue = false;
    };
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            if (!quoted)
                finish();
        } else if (c == ' ' && !quoted) {
            finish();
        } else if (c == '=') {
            inValue = true;
        } else {
            (inValue ? value : name) += c;
        }
    }
    // The last switch usually has no space after it and is reported here.
    finish();
}

void AppBase::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    // Nothing is put between folder and path, so GetAppDataFolder has to end with a separator.
    auto absolute = [](const std::string& path) { return IsRelativeDemoPath(path) ? GetAppDataFolder() + path : path; };
    if (name == "-play") {
        mPlaying = true;
        mRecording = false;
    } else if (name == "-record") {
        mRecording = true;
        mPlaying = false;
    } else if (name == "-recnum") {
        // A missing or non-numeric value gives 0 from atoi and falls back to 5. If the newest
        // existing number is 7, the run is recorded to number 8.
        int keep = std::atoi(value.c_str());
        if (keep <= 0)
            keep = 5;
        const int newest = GetMaxDemoFileNumber(mDemoPrefix, keep, true);
        mDemoFileName = absolute(mDemoPrefix + std::to_string(newest + 1) + ".dmo");
        mRecording = true;
        mPlaying = false;
    } else if (name == "-playnum") {
        // The value counts back from the newest recording, starting at 1: with newest 12,
        // "-playnum=1" or no value plays 12 and "-playnum=3" plays 10.
        const int back = std::max(std::atoi(value.c_str()) - 1, 0);
        const int newest = GetMaxDemoFileNumber(mDemoPrefix, back, false);
        mDemoFileName = absolute(mDemoPrefix + std::to_string(newest - back) + ".dmo");
        mPlaying = true;
        mRecording = false;
    } else if (name == "-demofile") {
        mDemoFileName = absolute(value);
    } else if (name == "-crash") {
        ProvokeCrashReport();
    } else if (name == "-screensaver") {
        mIsScreenSaver = true;
    } else if (name == "-changedir") {
        mProgramFolder = value;
    } else {
        ShowErrorW(GetLocalizedString("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: ")
            + platform::Cp1251ToWide(name));
        // A start-up failure: the status says so.
        FatalExit(1);
    }
}

} // namespace Engine
