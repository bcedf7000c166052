#pragma once
// The clipboard's text. With a display the SDL back end uses the desktop's clipboard; headless,
// the text stays inside the process. Narrow (1251) callers convert through CodePage.h.
#include <string>

namespace platform {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual void SetText(const std::wstring& text) = 0;
    // Empty when the clipboard holds no text.
    virtual std::wstring GetText() = 0;
};

// Headless: the text is kept in memory.
class MemoryClipboard final : public ClipboardService {
public:
    void SetText(const std::wstring& text) override { mText = text; }
    std::wstring GetText() override { return mText; }

private:
    std::wstring mText;
};

// The service in use (a process-wide memory clipboard until a back end installs another).
ClipboardService& GetClipboard();
// Install `service` (not owned); nullptr goes back to the memory clipboard.
void SetClipboardService(ClipboardService* service);

} // namespace platform
