#pragma once
// Opening a web address in the user's browser. The address is handed over as one argument of
// the desktop's opener program, never through a shell, so nothing in it is interpreted.
// Headless, a recorder keeps the addresses and answers from a setting.
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the opener was started.
    virtual bool Open(const std::string& utf8Url) = 0;
};

// Starts "xdg-open" with the address as its only argument.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& utf8Url) override;
};

// Headless: records the addresses and answers `succeed`.
class UrlRecorder final : public UrlOpener {
public:
    bool Open(const std::string& utf8Url) override;
    std::vector<std::string> Opened() const;
    void SetSucceed(bool succeed);
    void Clear();

private:
    mutable std::mutex mLock;
    std::vector<std::string> mOpened;
    bool mSucceed = true;
};

// The opener in use (the process-wide recorder until a back end installs another).
UrlOpener& GetUrlOpener();
UrlRecorder& GetHeadlessUrlRecorder();
void SetUrlOpener(UrlOpener* opener); // nullptr: back to the recorder

} // namespace platform
