#include "platform/UrlOpener.h"

#include <atomic>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {
namespace {

std::atomic<UrlOpener*> gOpener{nullptr};

} // namespace

bool DesktopUrlOpener::Open(const std::string& utf8Url)
{
    if (utf8Url.empty())
        return false;
    std::string program = "xdg-open";
    std::string argument = utf8Url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener returns once the browser is asked; its status is collected aside so that no
    // zombie is left and the caller never waits for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool UrlRecorder::Open(const std::string& utf8Url)
{
    std::lock_guard<std::mutex> lock(mLock);
    mOpened.push_back(utf8Url);
    return mSucceed;
}

std::vector<std::string> UrlRecorder::Opened() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mOpened;
}

void UrlRecorder::SetSucceed(bool succeed)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSucceed = succeed;
}

void UrlRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(mLock);
    mOpened.clear();
    mSucceed = true;
}

UrlRecorder& GetHeadlessUrlRecorder()
{
    static UrlRecorder recorder;
    return recorder;
}

UrlOpener& GetUrlOpener()
{
    UrlOpener* opener = gOpener.load();
    return opener ? *opener : GetHeadlessUrlRecorder();
}

void SetUrlOpener(UrlOpener* opener) { gOpener.store(opener); }

} // namespace platform
