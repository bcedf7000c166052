/*
 * Collects a run of numbered texts from a level document: with obj0, obj1 and obj3 present it
 * gives two, as the missing obj2 ends the loop.
 */
#include "logic/NumberedValues.h"

#include "logic/LevelDocument.h"

namespace tovak::brakken::logic {

std::vector<std::string> numbered_values(const LevelDocument& document, const std::string& prefix)
{
    std::vector<std::string> values;
    for (size_t n = 0;; ++n) {
        const std::string key = prefix + std::to_string(n);
        if (!document.value_exist(key))
            return values;
        values.push_back(document.get_string(key));
    }
}

} // namespace tovak::brakken::logic
