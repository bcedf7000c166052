/*
 * Works out the program's folders from environment variables, the password database,
 * /proc/self/exe and paths set by tests. Where a folder has a test override, that wins; next comes
 * the XDG variable, then a default under the home folder. The override strings share one lock and
 * are read as copies. RunFilesFolder builds on the other functions and keeps its first answer, so
 * overrides and variables must be set before it is first called.
 */
#include "platform/Folders.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Guards the four strings below. It is not recursive, so it is held for a single copy or
// assignment and never while another folder function runs.
std::mutex gOverrideLock;
std::string gUserDataOverride;
std::string gConfigOverride;
std::string gProgramOverride;
std::string gReadOnlyOverride;

// Takes a reference so that the copy is made under the lock; a by-value parameter would be copied
// before the lock is taken.
std::string Overridden(const std::string& value)
{
    std::lock_guard<std::mutex> lock(gOverrideLock);
    return value;
}

void SetOverride(std::string& slot, const std::string& value)
{
    std::lock_guard<std::mutex> lock(gOverrideLock);
    slot = value;
}

std::string WithoutTrailingSlash(std::string path)
{
    // Stops at one character so that the root stays "/"; "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder()
{
    std::string home = GetEnvironment("HOME");
    if (!home.empty())
        return WithoutTrailingSlash(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // For a user without an entry getpwuid_r returns 0 and leaves found null, so both are tested.
    // pw_dir points into buffer and has to be copied before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/') {
        return WithoutTrailingSlash(found->pw_dir);
    }
    return TempFolder();
}

// An XDG base folder: the variable when it holds an absolute path (relative values are to be
// ignored), else the home folder plus the default.
std::string XdgFolder(const char* variable, const char* homeRelativeDefault)
{
    const std::string value = GetEnvironment(variable);
    if (!value.empty() && value[0] == '/')
        return WithoutTrailingSlash(value);
    return HomeFolder() + "/" + homeRelativeDefault;
}

} // namespace

std::string ProgramPath()
{
    std::vector<char> buffer(1024);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink cuts a long path silently and adds no zero byte, so a completely filled buffer
        // may hold only part of it: 1024 bytes in 1024 means another try with 2048.
        if (static_cast<size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramFolder()
{
    std::string folder = Overridden(gProgramOverride);
    if (!folder.empty())
        return WithoutTrailingSlash(folder);
    const std::string path = ProgramPath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return CurrentFolder();
    // For "/tool" the slash is at 0 and substr would give an empty string instead of the root.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string UserDataFolder()
{
    std::string folder = Overridden(gUserDataOverride);
    if (!folder.empty())
        return WithoutTrailingSlash(folder);
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string ConfigFolder()
{
    std::string folder = Overridden(gConfigOverride);
    if (!folder.empty())
        return WithoutTrailingSlash(folder);
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string StateFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }

std::string SettingsFolder(const std::string& company, const std::string& product)
{
    std::string folder = ConfigFolder();
    for (const std::string& part : {company, product}) {
        if (!part.empty())
            folder += "/" + Cp1251ToUtf8(part);
    }
    return folder;
}

bool CanWriteFolder(const std::string& utf8Path)
{
    if (utf8Path.empty())
        return false;
    const std::string readOnly = Overridden(gReadOnlyOverride);
    // The prefix must end at a path boundary: "/opt/app" covers itself and "/opt/app/logs" but not
    // "/opt/application".
    if (!readOnly.empty() && utf8Path.compare(0, readOnly.size(), readOnly) == 0
        && (utf8Path.size() == readOnly.size() || utf8Path[readOnly.size()] == '/'))
        return false;
    return access(utf8Path.c_str(), W_OK) == 0;
}

std::string RunFilesFolder()
{
    // The static's initializer runs once, even with several threads calling. An empty result also
    // covers a state folder that could not be created, so callers then write to the current
    // folder.
    static const std::string folder = [] {
        if (CanWriteFolder(ProgramFolder()))
            return std::string();
        const std::string program = ProgramPath();
        const size_t slash = program.rfind('/');
        const std::string name = slash == std::string::npos ? std::string("program") : program.substr(slash + 1);
        const std::string own = StateFolder() + "/" + name;
        return CreateFolderTree(own) ? own + "/" : std::string();
    }();
    return folder;
}

std::string RunFilePath(const std::string& narrowName) { return Utf8ToCp1251(RunFilesFolder()) + narrowName; }

std::string TempFolder()
{
    const std::string value = GetEnvironment("TMPDIR");
    if (!value.empty() && value[0] == '/')
        return WithoutTrailingSlash(value);
    return "/tmp";
}

std::string RuntimeFolder()
{
    const std::string value = GetEnvironment("XDG_RUNTIME_DIR");
    if (!value.empty() && value[0] == '/')
        return WithoutTrailingSlash(value);
    return TempFolder();
}

std::string CurrentFolder()
{
    std::vector<char> buffer(1024);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()))
            return std::string(buffer.data());
        // Only a buffer that is too small is worth another try; other errors, such as a removed
        // working folder, give an empty path.
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

bool SetCurrentFolder(const std::string& utf8Path) { return !utf8Path.empty() && chdir(utf8Path.c_str()) == 0; }

bool CreateFolderTree(const std::string& utf8Path)
{
    if (utf8Path.empty())
        return false;
    struct stat info { };
    // Create each prefix that ends before a "/", then the whole path.
    for (size_t end = utf8Path.find('/', 1);; end = utf8Path.find('/', end + 1)) {
        // "/a/b" gives "/a", then "/a/b" when end is npos. The search starts at 1, so a leading
        // slash yields no empty prefix.
        const std::string prefix = utf8Path.substr(0, end);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (end == std::string::npos)
            break;
    }
    // EEXIST is accepted above even where a plain file has the name, so the final path is checked
    // to be a folder.
    return stat(utf8Path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string GetEnvironment(const char* name)
{
    const char* value = name ? std::getenv(name) : nullptr;
    return value ? std::string(value) : std::string();
}

void OverrideUserDataFolder(const std::string& path) { SetOverride(gUserDataOverride, path); }
void OverrideConfigFolder(const std::string& path) { SetOverride(gConfigOverride, path); }
void OverrideProgramFolder(const std::string& path) { SetOverride(gProgramOverride, path); }
// Stripped when stored, because CanWriteFolder compares the character right after the prefix with
// "/".
void OverrideReadOnlyFolder(const std::string& path) { SetOverride(gReadOnlyOverride, WithoutTrailingSlash(path)); }

} // namespace platform
