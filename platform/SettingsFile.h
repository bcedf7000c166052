#pragma once
// The text form of the settings store. One line per entry, fields separated by tabs, every byte
// outside printable ASCII (and "%") written as "%HH", so the file is plain ASCII whatever the
// names hold:
//   brakken-settings 1
//   key     <key path>                     (a key without values)
//   dword   <key path> <name> <decimal>
//   string  <key path> <name> <text>
//   binary  <key path> <name> <hex bytes>
//   end
// The closing "end" line tells a complete file from a cut one.
#include "platform/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SettingsFileEntry {
    std::string key;
    std::string name;
    bool keyOnly = false; // a key line: `name` and `value` unused
    SettingValue value;
};

std::string FormatSettingsFile(const std::vector<SettingsFileEntry>& entries);

// False for a file that is damaged anywhere; `error` then says which line and what is wrong.
bool ParseSettingsFile(std::string_view text, std::vector<SettingsFileEntry>& entries, std::string& error);

} // namespace platform
