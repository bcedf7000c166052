#pragma once
// The interface layer's property managers: the common one and the language one (texts and
// layout that differ per language), each kept in a properties file (see PropertyFile.h). The
// application makes both, registers them here and loads them at its initialisation; a manager
// still modified when it goes is saved to its file.
#include "library/PropertyManager.h"

#include <string>

namespace tovak {
namespace ui {

class UiPropertyManager : public properties::PropertyManager {
public:
    UiPropertyManager();
    ~UiPropertyManager() override;

protected:
    // Reads the file's groups into the manager (nothing changes when it cannot be read). A file
    // broken part-way is moved aside as name + ".bad" and logged; the groups read before the fault
    // stay.
    void load(const std::string& file_name) override;
    // Writes every group safely, keeping the previous file as name + ".bak" (without one, an
    // older backup is removed, unless it is the last good copy of a file set aside as broken).
    // False, logged and with both files untouched, when the file cannot be written.
    bool save(const std::string& file_name) override;

private:
    // The file last set aside as broken by load.
    std::string m_set_aside;
};

// The managers registered by the application; null when none.
UiPropertyManager* common_property_manager();
UiPropertyManager* language_property_manager();
void set_common_property_manager(UiPropertyManager* manager);
void set_language_property_manager(UiPropertyManager* manager);

// The manager a holder of the group uses: the language one, or for a common holder the common
// one, into which a group known only to the language manager is moved first.
properties::PropertyManager* property_manager_for(const std::string& group_name, bool common);

} // namespace ui
} // namespace tovak
