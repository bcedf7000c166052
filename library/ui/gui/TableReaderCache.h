#pragma once
// One node tree per skin file for the whole run: the first request reads the file (an unreadable
// one stays cached empty), later requests share that reader.
#include "library/ui/XmlNode.h"

#include <string>

namespace tovak::ui::xml {

const XmlNodeReader& cached_reader(const std::string& path);

} // namespace tovak::ui::xml
