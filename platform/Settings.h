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
  std::string string;          // narrow 1251 text
  std::vector<uint8_t> binary;
};

class SettingsStore {
 public:
  // `filePath` empty: memory only. Otherwise the store loads the file (a damaged file is kept
  // aside with ".bad" and the store starts empty) and writes it back after every change.
  explicit SettingsStore(std::string filePath = {});

  // Key paths are narrow text such as "SOFTWARE\Tovak\Brakken\Test3D"; matched without case.
  std::optional<SettingValue> Get(const std::string& key, const std::string& name) const;
  bool Set(const std::string& key, const std::string& name, const SettingValue& value);
  bool SetDWord(const std::string& key, const std::string& name, uint32_t value);
  bool SetString(const std::string& key, const std::string& name, const std::string& value);
  bool SetBinary(const std::string& key, const std::string& name, const std::vector<uint8_t>& value);
  std::optional<uint32_t> GetDWord(const std::string& key, const std::string& name) const;
  std::optional<std::string> GetString(const std::string& key, const std::string& name) const;
  std::optional<std::vector<uint8_t>> GetBinary(const std::string& key, const std::string& name) const;

  bool KeyExists(const std::string& key) const;
  bool DeleteValue(const std::string& key, const std::string& name);
  bool DeleteKey(const std::string& key);  // with its sub-keys
  std::vector<std::string> SubKeys(const std::string& key) const;
  std::vector<std::string> ValueNames(const std::string& key) const;

  const std::string& FilePath() const { return mFilePath; }
  // The last load or save error (empty when none).
  std::string LastError() const;

 private:
  bool Save();
  bool Load();

  std::string mFilePath;
  mutable std::recursive_mutex mLock;
  // key (upper-cased) -> (value name upper-cased -> (original name, value))
  std::map<std::string, std::map<std::string, std::pair<std::string, SettingValue>>> mKeys;
  std::map<std::string, std::string> mKeyNames;  // upper-cased -> as first written
  std::string mLastError;
};

// The process-wide store: memory only until InstallSettingsFile names a file.
SettingsStore& GetSettingsStore();
// Use the store kept in ConfigFolder()/company/product/"settings.reg".
void InstallSettingsFile(const std::string& company, const std::string& product);
// Tests: replace the process-wide store with a fresh memory store.
void ResetSettingsStore();

}  // namespace platform
