#pragma once
// Lists written as numbered attributes of a level file (obj0, obj1, ...): read up to the first
// number that is missing.
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class LevelDocument;

// The texts at prefix + "0", prefix + "1", ... up to the first missing key.
std::vector<std::string> numbered_values(const LevelDocument& document, const std::string& prefix);

} // namespace tovak::brakken::logic
