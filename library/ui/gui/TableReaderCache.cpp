/*
 * Keeps the readers in a function-local static map and hands out references, which stay valid as
 * further paths are added.
 */
#include "library/ui/gui/TableReaderCache.h"

#include <map>
#include <memory>

namespace tovak::ui::xml {

const XmlNodeReader& cached_reader(const std::string& path)
{
    static std::map<std::string, std::unique_ptr<XmlNodeReader>> readers;
    auto& reader = readers[path];
    if (!reader)
        reader = std::make_unique<XmlNodeReader>(path);
    return *reader;
}

} // namespace tovak::ui::xml
