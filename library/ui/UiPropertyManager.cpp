#include "library/ui/UiPropertyManager.h"

#include "library/FileSystem.h"
#include "library/Logger.h"
#include "library/PropertyHolder.h"
#include "library/ui/PropertyFile.h"
#include "library/ui/XmlNode.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

namespace tovak {
namespace ui {
namespace {

UiPropertyManager* g_common = nullptr;
UiPropertyManager* g_language = nullptr;

} // namespace

UiPropertyManager::UiPropertyManager() : PropertyManager(OwnFormat()) { }

UiPropertyManager::~UiPropertyManager() { save_if_modified(); }

void UiPropertyManager::load(const std::string& file_name)
{
    m_last_error.clear();
    xml::XmlNodeReader reader;
    const bool whole = reader.load(file_name);
    read_properties_file(reader, *this);
    if (whole || reader.error().empty())
        return;
    // Saving would put the part that was read in place of the broken file; it is kept aside
    // instead, and the last good copy in ".bak" stays as it is.
    const std::string kept = file_name + ".bad";
    delete_file(kept.c_str());
    m_last_error = "Property file '" + file_name + "' is broken: " + reader.error();
    if (move_file(file_name.c_str(), kept.c_str())) {
        m_last_error += "; kept as '" + kept + "'";
        m_set_aside = file_name;
    }
    error_log << m_last_error << std::endl;
}

bool UiPropertyManager::save(const std::string& file_name)
{
    m_last_error.clear();
    const std::string text = properties_file_text(groups());
    const std::string path = platform::MapPath(file_name);
    // The property files are the data's: an installed game whose data folder is read-only keeps
    // them as they were installed.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    platform::FileStatus status;
    if (platform::GetFileStatus(folder, status) && status.isDirectory && !platform::CanWriteFolder(folder)) {
        warning_log << "Property file '" << file_name << "' is left as installed: its folder cannot be written"
                    << std::endl;
        return false;
    }
    std::string previous;
    const bool had_previous = platform::ReadWholeFile(path, previous);
    create_directories(file_name.c_str());
    std::string error;
    if (!platform::WriteFileAtomically(path, text, &error)) {
        m_last_error = "Property file '" + file_name + "' not saved: " + error;
        error_log << m_last_error << std::endl;
        return false;
    }
    // The backup is the file this save replaced: with none, an older backup would pass for it,
    // unless the file was set aside as broken, whose last good copy the backup is.
    if (!had_previous) {
        if (m_set_aside != file_name)
            delete_file((file_name + ".bak").c_str());
    } else if (!platform::WriteFileAtomically(platform::MapPath(file_name + ".bak"), previous, &error)) {
        warning_log << "Property file '" << file_name << "' saved without its backup: " << error << std::endl;
    }
    return true;
}

UiPropertyManager* common_property_manager() { return g_common; }
UiPropertyManager* language_property_manager() { return g_language; }
void set_common_property_manager(UiPropertyManager* manager) { g_common = manager; }
void set_language_property_manager(UiPropertyManager* manager) { g_language = manager; }

properties::PropertyManager* property_manager_for(const std::string& group_name, bool common)
{
    if (!common)
        return g_language;
    if (g_language && g_common && g_language->find_group(group_name) && !g_common->find_group(group_name)) {
        const boost::shared_ptr<properties::Properties> moving = g_language->find_group(group_name);
        {
            properties::PropertyHolder copy(g_common, group_name);
            for (const properties::PropertyPtr& property : moving->ordered())
                copy.value(property->name(), property->value());
        }
        g_language->remove_group(group_name);
    }
    return g_common;
}

} // namespace ui
} // namespace tovak
