/*
 * Stands in for loading a sound DLL: a file name is turned into a handle on a built-in table, and
 * entry points are looked up in that table by name. The withheld names, the open counts and the
 * chosen BASS version sit in one State, read and changed under its mutex. A handle keeps the table
 * picked when it was loaded, while withheld entries are checked at each lookup.
 */
#include "platform/audio/SoundLibrary.h"

#include "platform/audio/SoundLibraryTables.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace platform::audio {

// The handle given to callers. `fileName` is the lowered base name, the key for the open count and
// the withheld entries.
struct SoundLibrary {
    std::string fileName;
    const LibraryTable* table;
};

namespace {

struct State {
    std::mutex lock;
    std::set<std::string> withheldLibraries;
    std::set<std::pair<std::string, std::string>> withheldEntries;
    std::map<std::string, int> openCount;
    int bassVersion = 2;
};

State& GetState()
{
    static State state;
    return state;
}

// Both kinds of slash end a folder, so "C:\Game\BASS.DLL" becomes "bass.dll". Only A to Z are
// lowered, whatever the locale.
std::string BaseName(std::string_view path)
{
    const size_t slash = path.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    std::transform(name.begin(), name.end(), name.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return name;
}

const LibraryTable* TableFor(const std::string& name, int bassVersion)
{
    if (name == "bass.dll")
        return bassVersion == 1 ? &BassTableVersion1() : &BassTable();
    if (name == "fmod.dll")
        return &FModTable();
    return nullptr;
}

} // namespace

// Each successful call makes a new handle, to be given back once to FreeSoundLibrary.
const SoundLibrary* LoadSoundLibrary(std::string_view fileName)
{
    const std::string name = BaseName(fileName);
    State& state = GetState();
    std::lock_guard<std::mutex> hold(state.lock);
    // The version counts only here: SetBassVersion does not change handles already open.
    const LibraryTable* table = TableFor(name, state.bassVersion);
    if (table == nullptr || state.withheldLibraries.count(name) != 0)
        return nullptr;
    ++state.openCount[name];
    return new SoundLibrary{name, table};
}

void FreeSoundLibrary(const SoundLibrary* library)
{
    if (library == nullptr)
        return;
    State& state = GetState();
    {
        std::lock_guard<std::mutex> hold(state.lock);
        // The count is lowered before the delete, as its key is read from the handle.
        --state.openCount[library->fileName];
    }
    delete library;
}

EntryPoint FindEntryPoint(const SoundLibrary* library, std::string_view name)
{
    if (library == nullptr)
        return nullptr;
    State& state = GetState();
    std::lock_guard<std::mutex> hold(state.lock);
    // Withholding an entry also hides it from handles opened earlier. The entry's name must match
    // in case, unlike the file name.
    if (state.withheldEntries.count({library->fileName, std::string(name)}) != 0)
        return nullptr;
    for (const LibraryEntry& entry : library->table->entries)
        if (name == entry.name)
            return entry.function;
    return nullptr;
}

void WithholdLibrary(std::string_view fileName)
{
    State& state = GetState();
    std::lock_guard<std::mutex> hold(state.lock);
    state.withheldLibraries.insert(BaseName(fileName));
}

void WithholdEntryPoint(std::string_view fileName, std::string_view name)
{
    State& state = GetState();
    std::lock_guard<std::mutex> hold(state.lock);
    state.withheldEntries.insert({BaseName(fileName), std::string(name)});
}

// Also brings back version 2; the open counts stay, since handles may still be out.
void ClearWithheld()
{
    State& state = GetState();
    std::lock_guard<std::mutex> hold(state.lock);
    state.withheldLibraries.clear();
    state.withheldEntries.clear();
    state.bassVersion = 2;
}

void SetBassVersion(int version)
{
    State& state = GetState();
    std::lock_guard<std::mutex> hold(state.lock);
    state.bassVersion = version;
}

int OpenSoundLibraryCount(std::string_view fileName)
{
    State& state = GetState();
    std::lock_guard<std::mutex> hold(state.lock);
    // find, not [], so that asking about a library never loaded adds no entry.
    auto found = state.openCount.find(BaseName(fileName));
    return found == state.openCount.end() ? 0 : found->second;
}

} // namespace platform::audio
