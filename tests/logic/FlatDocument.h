#pragma once
// A flat document of keys and texts, shaped like the data files' reader, for the record readers.
#include <map>
#include <stdexcept>
#include <string>

namespace logictest {

struct FlatDocument {
    std::map<std::string, std::string> values;

    bool value_exist(const std::string& key) const { return values.count(key) != 0; }
    std::string get_string(const std::string& key) const
    {
        auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    float get_float(const char* key, float default_value) const
    {
        auto found = values.find(key);
        return found == values.end() ? default_value : std::stof(found->second);
    }
};

} // namespace logictest
