/*
 * Keeps keys and their values in two maps in memory and mirrors them to a text file. Callers' key
 * paths are normalized and upper-cased before they reach the maps, while the spelling first used
 * is kept beside them for listing and saving. AddKey and DeleteKey change both maps together, so a
 * key in one is also in the other. A change goes into memory first and then through Save, which
 * rewrites the whole file; Open goes the other way through Load. Both helpers rely on the caller
 * holding the lock.
 */
#include "platform/Settings.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/DebugOutput.h"
#include "platform/Folders.h"
#include "platform/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace platform {
namespace {

// "\A\\B/C\" -> "A\B\C": either separator, no empty parts.
std::string NormalizeKey(const std::string& key)
{
    std::string out;
    std::string part;
    // Adds the collected part with a separator only between parts, so leading, doubled and
    // trailing separators leave no trace.
    auto flush = [&] {
        if (part.empty())
            return;
        if (!out.empty())
            out += '\\';
        out += part;
        part.clear();
    };
    for (char c : key) {
        if (c == '\\' || c == '/') {
            flush();
        } else {
            part += c;
        }
    }
    // The last part has no separator after it to trigger this: for "A\B", "B" is still waiting
    // here.
    flush();
    return out;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = ToUpper1251(c);
    return text;
}

// Only the field of the value's kind is kept, so equal settings compare equal.
SettingValue Clean(const SettingValue& value)
{
    switch (value.kind) {
    case SettingValue::Kind::DWord:
        return SettingValue::DWord(value.dword);
    case SettingValue::Kind::String:
        return SettingValue::String(value.string);
    case SettingValue::Kind::Binary:
        return SettingValue::Binary(value.binary);
    }
    // Reached only for a kind outside the three enumerators.
    return value;
}

// "A\B\C" gives "C"; a top-level key such as "A" is returned whole.
std::string LastComponent(const std::string& key)
{
    const size_t slash = key.rfind('\\');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

} // namespace

// The factories leave the fields of the other kinds at their defaults. Clean relies on this to
// drop leftovers before values are compared.
SettingValue SettingValue::DWord(uint32_t value)
{
    SettingValue v;
    v.kind = Kind::DWord;
    v.dword = value;
    return v;
}

SettingValue SettingValue::String(std::string value)
{
    SettingValue v;
    v.kind = Kind::String;
    v.string = std::move(value);
    return v;
}

SettingValue SettingValue::Binary(std::vector<uint8_t> value)
{
    SettingValue v;
    v.kind = Kind::Binary;
    v.binary = std::move(value);
    return v;
}

SettingsStore::SettingsStore(std::string filePath) { Open(std::move(filePath)); }

// Drops the current content without saving it, since setters and deleters write as they go.
void SettingsStore::Open(std::string filePath)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mFilePath = std::move(filePath);
    mKeys.clear();
    mKeyNames.clear();
    // The error is cleared only here, so a message stays readable after later saves that succeed.
    mLastError.clear();
    if (!mFilePath.empty())
        Load();
}

void SettingsStore::Load()
{
    struct stat info { };
    // Only a missing file counts as a fresh start; other failures go on to the read below, which
    // reports its own reason.
    if (stat(mFilePath.c_str(), &info) != 0 && errno == ENOENT)
        return; // nothing saved yet
    std::string text;
    std::string error;
    if (!ReadWholeFile(mFilePath, text, &error)) {
        mLastError = error;
        DebugOutput(mLastError + "\n");
        return;
    }
    std::vector<SettingsFileEntry> entries;
    if (!ParseSettingsFile(text, entries, error)) {
        // Keep the damaged file for inspection; never let the empty state overwrite it.
        const std::string kept = mFilePath + ".bad";
        // On POSIX, rename replaces an earlier ".bad" file, so the name holds the latest damaged
        // one.
        const bool moved = std::rename(mFilePath.c_str(), kept.c_str()) == 0;
        mLastError = "Damaged settings file \"" + mFilePath + "\": " + error
            + (moved ? "; kept as \"" + kept + "\"" : "; it could not be moved aside");
        DebugOutput(mLastError + "\n");
        return;
    }
    for (const SettingsFileEntry& entry : entries) {
        // Paths in the file are normalized like those of callers, so a hand-edited "A/B" still
        // lands on the key "A\B". One without any parts is skipped.
        const std::string key = NormalizeKey(entry.key);
        if (key.empty())
            continue;
        AddKey(key);
        if (entry.keyOnly)
            continue;
        auto& values = mKeys[Upper(key)];
        const std::string name = Upper(entry.name);
        auto it = values.find(name);
        // When a name occurs twice under a key, the first spelling and the last value win: "Size"
        // = 1 followed by "SIZE" = 2 is kept as "Size" = 2.
        values[name] = {it != values.end() ? it->second.first : entry.name, Clean(entry.value)};
    }
}

// Writes the complete store each time; a memory store has nothing to write and counts as success.
// On failure the maps stay as they are and the caller passes the false on.
bool SettingsStore::Save()
{
    if (mFilePath.empty())
        return true;
    std::vector<SettingsFileEntry> entries;
    for (const auto& [upperKey, values] : mKeys) {
        const std::string& key = mKeyNames[upperKey];
        // A key without values needs a line of its own, or it would be gone after the next load.
        // Keys with values need none, because Load creates them from their value lines.
        if (values.empty()) {
            SettingsFileEntry entry;
            entry.key = key;
            entry.keyOnly = true;
            entries.push_back(std::move(entry));
            continue;
        }
        for (const auto& [upperName, named] : values) {
            SettingsFileEntry entry;
            entry.key = key;
            entry.name = named.first;
            entry.value = named.second;
            entries.push_back(std::move(entry));
        }
    }
    std::string error;
    if (!WriteFileAtomically(mFilePath, FormatSettingsFile(entries), &error)) {
        mLastError = error;
        DebugOutput(mLastError + "\n");
        return false;
    }
    return true;
}

// Expects a normalized path that is not empty; an empty one would register a key with an empty
// name.
void SettingsStore::AddKey(const std::string& key)
{
    // A key brings its parents into being, as registry keys do.
    for (size_t end = key.find('\\');; end = key.find('\\', end + 1)) {
        // "A\B\C" is handled as "A", then "A\B", then "A\B\C"; in the last round `end` is npos and
        // substr takes the whole path.
        const std::string prefix = key.substr(0, end);
        const std::string upper = Upper(prefix);
        // emplace does nothing for a known key, so its first spelling stays and its values are not
        // touched.
        if (mKeyNames.emplace(upper, prefix).second)
            mKeys[upper];
        if (end == std::string::npos)
            break;
    }
}

std::optional<SettingValue> SettingsStore::Get(const std::string& key, const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const auto keyIt = mKeys.find(Upper(NormalizeKey(key)));
    if (keyIt == mKeys.end())
        return std::nullopt;
    const auto valueIt = keyIt->second.find(Upper(name));
    if (valueIt == keyIt->second.end())
        return std::nullopt;
    // A copy, so the result stays valid after the lock is released and the store changes.
    return valueIt->second.second;
}

bool SettingsStore::Set(const std::string& key, const std::string& name, const SettingValue& value)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const std::string normalized = NormalizeKey(key);
    if (normalized.empty())
        return false;
    const std::string upperKey = Upper(normalized);
    const bool newKey = mKeys.find(upperKey) == mKeys.end();
    AddKey(normalized);
    auto& values = mKeys[upperKey];
    const std::string upperName = Upper(name);
    // Compared and stored in cleaned form, so leftovers in the fields of other kinds cannot make
    // an equal value look changed.
    const SettingValue clean = Clean(value);
    auto it = values.find(upperName);
    if (it != values.end()) {
        if (!newKey && it->second.second == clean)
            return true; // unchanged: no write
        // Only the value is replaced; the name keeps the spelling it was first stored with.
        it->second.second = clean;
    } else {
        values.emplace(upperName, std::make_pair(name, clean));
    }
    return Save();
}

bool SettingsStore::SetDWord(const std::string& key, const std::string& name, uint32_t value)
{
    return Set(key, name, SettingValue::DWord(value));
}

bool SettingsStore::SetString(const std::string& key, const std::string& name, const std::string& value)
{
    return Set(key, name, SettingValue::String(value));
}

bool SettingsStore::SetBinary(const std::string& key, const std::string& name, const std::vector<uint8_t>& value)
{
    return Set(key, name, SettingValue::Binary(value));
}

// The typed getters do not convert: a string "5" read as a DWORD gives nothing, just as a missing
// value does.
std::optional<uint32_t> SettingsStore::GetDWord(const std::string& key, const std::string& name) const
{
    const auto value = Get(key, name);
    if (!value || value->kind != SettingValue::Kind::DWord)
        return std::nullopt;
    return value->dword;
}

std::optional<std::string> SettingsStore::GetString(const std::string& key, const std::string& name) const
{
    auto value = Get(key, name);
    if (!value || value->kind != SettingValue::Kind::String)
        return std::nullopt;
    // Moves out of the local copy that Get returned, not out of the store.
    return std::move(value->string);
}

std::optional<std::vector<uint8_t>> SettingsStore::GetBinary(const std::string& key, const std::string& name) const
{
    auto value = Get(key, name);
    if (!value || value->kind != SettingValue::Kind::Binary)
        return std::nullopt;
    return std::move(value->binary);
}

bool SettingsStore::KeyExists(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const std::string normalized = NormalizeKey(key);
    // The empty path is the root, which always exists although it has no entry in the map.
    return normalized.empty() || mKeys.count(Upper(normalized)) != 0;
}

// The key stays even when its last value goes. False means either that nothing was there to delete
// or that the save failed.
bool SettingsStore::DeleteValue(const std::string& key, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const auto keyIt = mKeys.find(Upper(NormalizeKey(key)));
    if (keyIt == mKeys.end() || keyIt->second.erase(Upper(name)) == 0)
        return false;
    return Save();
}

bool SettingsStore::DeleteKey(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const std::string upper = Upper(NormalizeKey(key));
    if (upper.empty() || mKeys.find(upper) == mKeys.end())
        return false;
    // The closing separator keeps siblings apart: deleting "A\B" takes "A\B\C" along but leaves
    // "A\BC".
    const std::string below = upper + "\\";
    for (auto it = mKeys.begin(); it != mKeys.end();) {
        if (it->first == upper || it->first.compare(0, below.size(), below) == 0) {
            // Must come before the erase below, which destroys the string that `it->first` refers
            // to.
            mKeyNames.erase(it->first);
            it = mKeys.erase(it);
        } else {
            ++it;
        }
    }
    return Save();
}

// Lists direct children only, sorted by their upper-cased paths but spelled as first written. The
// empty path lists the top-level keys; a missing key gives an empty list.
std::vector<std::string> SettingsStore::SubKeys(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const std::string upper = Upper(NormalizeKey(key));
    const std::string below = upper.empty() ? std::string() : upper + "\\";
    std::vector<std::string> names;
    for (const auto& [upperName, name] : mKeyNames) {
        if (upperName.size() <= below.size() || upperName.compare(0, below.size(), below) != 0)
            continue;
        // A further separator means a deeper level: for "A", the prefix is "A\", so "A\B" is
        // listed and "A\B\C" is not.
        if (upperName.find('\\', below.size()) != std::string::npos)
            continue;
        names.push_back(LastComponent(name));
    }
    return names;
}

// A missing key and a key without values both give an empty list; KeyExists tells them apart.
std::vector<std::string> SettingsStore::ValueNames(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    std::vector<std::string> names;
    const auto keyIt = mKeys.find(Upper(NormalizeKey(key)));
    if (keyIt == mKeys.end())
        return names;
    for (const auto& [upperName, named] : keyIt->second)
        names.push_back(named.first);
    return names;
}

std::string SettingsStore::LastError() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mLastError;
}

// Built on the first call with an empty path, hence in memory; the language makes that first
// construction thread-safe.
SettingsStore& GetSettingsStore()
{
    static SettingsStore store;
    return store;
}

bool InstallSettingsFile(const std::string& company, const std::string& product)
{
    const std::string folder = SettingsFolder(company, product);
    // On failure the store is not reopened and keeps whatever it held before.
    if (!CreateFolderTree(folder)) {
        DebugOutput("Cannot create the settings folder \"" + Utf8ToCp1251(folder) + "\"\n");
        return false;
    }
    // A file that cannot be read or parsed does not change the answer; it shows only in LastError.
    GetSettingsStore().Open(folder + "/settings.reg");
    return true;
}

// The empty path also detaches the store from its file, which stays on disk as it was.
void ResetSettingsStore() { GetSettingsStore().Open({}); }

} // namespace platform
