#pragma once
// One action of a campaign level: its kind and its data, read from the campaign file. Copies share
// the data.
#include "Core/LevelActionData.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

namespace tovak::brakken::core {

class LevelActionDescriptor {
public:
    enum Kind : int32_t { dialog = 0, scenario_action = 1, mini_game = 2, game = 3, comics = 4 };

    // False (untouched) when the element at `path` has no "type"; a type that is none of the five
    // raises std::runtime_error. A known type missing attributes is kept with empty fields (and a
    // warning naming the path and the attribute).
    bool load(const ui::XmlFile& document, const std::string& path);

    int32_t kind = 0;
    boost::shared_ptr<LevelActionData> data;
};

} // namespace tovak::brakken::core
