#pragma once
// Message boxes. With a display the SDL back end shows a real box; headless, a sink records
// each box and answers from a script.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Button sets and answers with the Windows values callers compare against.
enum class MessageButtons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum MessageAnswer { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };
enum class MessageIcon { None, Error, Warning, Information, Question };

struct MessageBoxRequest {
    std::wstring caption;
    std::wstring text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// Headless: records every box; answers with the scripted answers in order, then with the
// first button of the set (IdOk, IdAbort, IdYes or IdRetry).
class MessageBoxSink final : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override;
    void Script(int answer)
    {
        std::lock_guard<std::mutex> lock(mLock);
        mAnswers.push_back(answer);
    }
    // Read it when no other thread is showing boxes.
    const std::vector<MessageBoxRequest>& Shown() const { return mShown; }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mShown.clear();
        mAnswers.clear();
    }

private:
    std::mutex mLock;
    std::vector<MessageBoxRequest> mShown;
    std::deque<int> mAnswers;
};

// The service in use (a process-wide headless sink until a back end installs another).
MessageBoxService& GetMessageBoxService();
MessageBoxSink& GetHeadlessMessageBoxSink();
void SetMessageBoxService(MessageBoxService* service); // nullptr: back to the headless sink

// Convenience: show a box through the current service.
int ShowMessageBox(const std::wstring& caption, const std::wstring& text, MessageButtons buttons = MessageButtons::Ok,
    MessageIcon icon = MessageIcon::None);

} // namespace platform
