/*
 * Answers the player's list and entry dialogs from queued replies unless another service is
 * installed. ChooseLine and EnterLine record what they were asked to show, then take the oldest
 * answer from their own queue, which ScriptChoice and ScriptEntry fill. One mutex guards the
 * record and both queues.
 */
#include "platform/PlayerDialogs.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<PlayerDialogService*> gDialogService{nullptr};

} // namespace

int ScriptedPlayerDialogs::ChooseLine(const std::wstring& title, const std::vector<std::wstring>& lines)
{
    std::lock_guard<std::mutex> lock(mLock);
    mShown.push_back({title, lines});
    if (mChoices.empty())
        return -1;
    const int choice = mChoices.front();
    mChoices.pop_front();
    // A choice outside the list is used up but counts as closing it: with three lines, 2 gives 2
    // and 3 gives -1.
    return choice >= 0 && static_cast<size_t>(choice) < lines.size() ? choice : -1;
}

std::optional<std::wstring> ScriptedPlayerDialogs::EnterLine(const std::wstring& title, const std::wstring& initial)
{
    std::lock_guard<std::mutex> lock(mLock);
    mShown.push_back({title, {initial}});
    if (mEntries.empty())
        return std::nullopt;
    // A queued nullopt is a scripted Cancel and gives the same result as an empty queue.
    std::optional<std::wstring> entry = mEntries.front();
    mEntries.pop_front();
    return entry;
}

void ScriptedPlayerDialogs::ScriptChoice(int index)
{
    std::lock_guard<std::mutex> lock(mLock);
    mChoices.push_back(index);
}

void ScriptedPlayerDialogs::ScriptEntry(std::optional<std::wstring> text)
{
    std::lock_guard<std::mutex> lock(mLock);
    mEntries.push_back(std::move(text));
}

std::vector<ScriptedPlayerDialogs::Shown> ScriptedPlayerDialogs::ShownDialogs() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mShown;
}

void ScriptedPlayerDialogs::Clear()
{
    std::lock_guard<std::mutex> lock(mLock);
    mShown.clear();
    mChoices.clear();
    mEntries.clear();
}

ScriptedPlayerDialogs& GetScriptedPlayerDialogs()
{
    static ScriptedPlayerDialogs dialogs;
    return dialogs;
}

PlayerDialogService& GetPlayerDialogs()
{
    // Only the pointer is atomic and it is not owned, so an installed service must outlive callers
    // still holding the reference.
    PlayerDialogService* service = gDialogService.load();
    return service ? *service : GetScriptedPlayerDialogs();
}

void SetPlayerDialogs(PlayerDialogService* service) { gDialogService.store(service); }

} // namespace platform
