#pragma once
// The two small dialogs of the demo player: a list to choose one line from, and a one-line entry
// with Ok and Cancel. Headless, a script answers them, as the message-box sink does.
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class PlayerDialogService {
public:
    virtual ~PlayerDialogService() = default;
    // The index of the line chosen (double click), or -1 when the dialog was closed.
    virtual int ChooseLine(const std::wstring& title, const std::vector<std::wstring>& lines) = 0;
    // The text entered with Ok (the field starts with `initial`, all selected); none on Cancel.
    virtual std::optional<std::wstring> EnterLine(const std::wstring& title, const std::wstring& initial) = 0;
};

// Headless: records what was shown and answers from the script; an empty script closes the list
// and cancels the entry.
class ScriptedPlayerDialogs final : public PlayerDialogService {
public:
    struct Shown {
        std::wstring title;
        std::vector<std::wstring> lines; // the list's lines, or the entry's initial text
    };
    int ChooseLine(const std::wstring& title, const std::vector<std::wstring>& lines) override;
    std::optional<std::wstring> EnterLine(const std::wstring& title, const std::wstring& initial) override;
    void ScriptChoice(int index);
    void ScriptEntry(std::optional<std::wstring> text);
    std::vector<Shown> ShownDialogs() const;
    void Clear();

private:
    mutable std::mutex mLock;
    std::vector<Shown> mShown;
    std::deque<int> mChoices;
    std::deque<std::optional<std::wstring>> mEntries;
};

PlayerDialogService& GetPlayerDialogs();
ScriptedPlayerDialogs& GetScriptedPlayerDialogs();
void SetPlayerDialogs(PlayerDialogService* service); // nullptr: back to the scripted ones

} // namespace platform
