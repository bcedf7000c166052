/*
 * Routes each message box request to the installed service, or to a process-wide recording sink
 * when none is installed. The sink logs and records the request, then returns a scripted answer or
 * the first button's. The service pointer is not owned, so an installed service must outlive its
 * last use here.
 */
#include "platform/MessageBox.h"

#include "platform/CodePage.h"
#include "platform/DebugOutput.h"

#include <atomic>

namespace platform {
namespace {

// Atomic, so one thread can swap the service while others load it; a call that has already loaded
// the old pointer still runs on that service.
std::atomic<MessageBoxService*> gMessageBoxService{nullptr};

int FirstButton(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::AbortRetryIgnore:
        return IdAbort;
    case MessageButtons::YesNoCancel:
    case MessageButtons::YesNo:
        return IdYes;
    case MessageButtons::RetryCancel:
        return IdRetry;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        break;
    }
    return IdOk;
}

} // namespace

int MessageBoxSink::Show(const MessageBoxRequest& request)
{
    // Without a display the box still leaves a trace on the debug channel.
    DebugOutput(WideToCp1251(L"[" + request.caption + L"] " + request.text + L"\n"));
    std::lock_guard<std::mutex> lock(mLock);
    mShown.push_back(request);
    // Scripted answers are used up in order: after Script(IdNo), one YesNo box returns 7 and the
    // next returns 6.
    if (!mAnswers.empty()) {
        const int answer = mAnswers.front();
        mAnswers.pop_front();
        return answer;
    }
    return FirstButton(request.buttons);
}

MessageBoxSink& GetHeadlessMessageBoxSink()
{
    // Built on first use and shared from then on, so its records survive a change of service.
    static MessageBoxSink sink;
    return sink;
}

MessageBoxService& GetMessageBoxService()
{
    MessageBoxService* service = gMessageBoxService.load();
    return service ? *service : GetHeadlessMessageBoxSink();
}

void SetMessageBoxService(MessageBoxService* service) { gMessageBoxService.store(service); }

int ShowMessageBox(const std::wstring& caption, const std::wstring& text, MessageButtons buttons, MessageIcon icon)
{
    MessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    return GetMessageBoxService().Show(request);
}

} // namespace platform
