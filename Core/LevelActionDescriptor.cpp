/*
 * Picks the data class for a campaign action from its "type" attribute and lets that class read
 * the rest. A table pairs each type name with a function that makes the empty data object, and the
 * position in the table becomes the stored kind.
 */
#include "Core/LevelActionDescriptor.h"

#include "library/Logger.h"
#include "library/ThrowPoint.h"
#include "library/ui/XmlFile.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::core {
namespace {

struct KindEntry {
    const char* type;
    boost::shared_ptr<LevelActionData> (*make)();
};

// Returns the base pointer, so that the makers of all classes share the one function type the
// table needs.
template <class T>
boost::shared_ptr<LevelActionData> make_data()
{
    return boost::make_shared<T>();
}

// In the order of the kinds.
const KindEntry kKinds[] = {
    {"dialog", &make_data<LevelActionData_Dialog>},
    {"scenario_action", &make_data<LevelActionData_ScenarioAction>},
    {"mini_game", &make_data<LevelActionData_MiniGame>},
    {"game", &make_data<LevelActionData_Game>},
    {"comics", &make_data<LevelActionData_Comics>},
};

} // namespace

bool LevelActionDescriptor::load(const ui::XmlFile& document, const std::string& path)
{
    const std::string type_key = path + "/@type";
    if (!document.value_exist(type_key))
        return false;
    const std::string type = document.get_string(type_key);
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(kKinds)); ++k) {
        const KindEntry& entry = kKinds[k];
        if (type != entry.type)
            continue;
        // The index is the Kind value, so the table and the enum must keep the same order: "game"
        // is entry 3 and Kind::game is 3.
        kind = k;
        data = entry.make();
        if (!data->read(document, path)) {
            // Asks for the attributes again, because read answers only false; the first one
            // missing is enough for the warning.
            for (const char* attribute : data->required_attributes()) {
                if (!document.value_exist(path + "/@" + attribute)) {
                    tovak::warning_log << "The level action " << path << " (" << type << ") has no attribute \""
                                       << attribute << "\"; it is kept with empty values." << std::endl;
                    break;
                }
            }
        }
        return true;
    }
    // Reached only when no entry matched, so kind and data still hold their earlier values.
    tovak::throw_runtime_error(__FILE__, __LINE__, "tovak::brakken::core::LevelActionDescriptor::load",
        "Did not find type: " + type + " LevelAction::path = " + path);
}

} // namespace tovak::brakken::core
