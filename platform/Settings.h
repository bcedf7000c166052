#pragma once
// The settings store that stands in for the registry: keys with sub-keys (paths with "\"), each
// holding named DWORD, string and binary values. The file form lives in the config folder and is
// written atomically; the memory form serves tests.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SettingValue {
    enum class Kind { DWord, String, Binary } kind = Kind::DWord;
    uint32_t dword = 0;
    std::string string; // narrow 1251 text
    std::vector<uint8_t> binary;

    static SettingValue DWord(uint32_t value);
    static SettingValue String(std::string value);
    static SettingValue Binary(std::vector<uint8_t> value);
    bool operator==(const SettingValue&) const = default;
};

class SettingsStore {
public:
    // `filePath` empty: memory only. Otherwise the store loads the file (a damaged file is kept
    // aside with ".bad" and the store starts empty) and writes it back after every change.
    explicit SettingsStore(std::string filePath = {});
    // Drops every key and starts over as the constructor does, with `filePath`.
    void Open(std::string filePath);

    // Key paths are narrow text such as "SOFTWARE\Tovak\Brakken\Test3D"; matched without case.
    std::optional<SettingValue> Get(const std::string& key, const std::string& name) const;
    // Setters and deleters answer false when the key path is empty (for Set) or, with a file, when
    // the file could not be written; the change then stays in memory for this run.
    bool Set(const std::string& key, const std::string& name, const SettingValue& value);
    bool SetDWord(const std::string& key, const std::string& name, uint32_t value);
    bool SetString(const std::string& key, const std::string& name, const std::string& value);
    bool SetBinary(const std::string& key, const std::string& name, const std::vector<uint8_t>& value);
    std::optional<uint32_t> GetDWord(const std::string& key, const std::string& name) const;
    std::optional<std::string> GetString(const std::string& key, const std::string& name) const;
    std::optional<std::vector<uint8_t>> GetBinary(const std::string& key, const std::string& name) const;

    bool KeyExists(const std::string& key) const;
    bool DeleteValue(const std::string& key, const std::string& name);
    bool DeleteKey(const std::string& key); // with its sub-keys; false when missing
    std::vector<std::string> SubKeys(const std::string& key) const;
    std::vector<std::string> ValueNames(const std::string& key) const;

    const std::string& FilePath() const { return mFilePath; }
    // The last load or save error (empty when none).
    std::string LastError() const;

private:
    bool Save();
    void Load();
    void AddKey(const std::string& key);

    std::string mFilePath;
    mutable std::recursive_mutex mLock;
    // key (upper-cased) -> (value name upper-cased -> (original name, value))
    std::map<std::string, std::map<std::string, std::pair<std::string, SettingValue>>> mKeys;
    std::map<std::string, std::string> mKeyNames; // upper-cased -> as first written
    std::string mLastError;
};

// The process-wide store (always the same object): memory only until InstallSettingsFile names a
// file.
SettingsStore& GetSettingsStore();
// Use the store kept in ConfigFolder()/company/product/"settings.reg" (narrow names; the folders
// are created). False when the folder cannot be made (the store then stays in memory).
bool InstallSettingsFile(const std::string& company, const std::string& product);
// Tests: make the process-wide store an empty memory store again.
void ResetSettingsStore();

} // namespace platform
