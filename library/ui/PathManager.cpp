/*
 * Works out the program, user and product folders once and builds file paths from them. init
 * stores the postfix before the folders are computed, so it has to run ahead of the first
 * user_path, which would otherwise fix them without a product folder. resolve computes no folders
 * itself and reads the program folder as it stands.
 */
#include "library/ui/PathManager.h"

#include "library/FileSystem.h"
#include "library/Logger.h"
#include "library/ui/SkinSettings.h"

namespace tovak {
namespace ui {
namespace {

Logger& path_log()
{
    static Logger log("UiWrapper.PathManager", Logger::info, 0);
    return log;
}

std::string lower_ascii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

PathManager& PathManager::instance()
{
    static PathManager manager;
    return manager;
}

PathManager::PathManager(Logger* log) : m_log(log) { }

void PathManager::init(const std::string& postfix)
{
    m_postfix = postfix;
    compute_folders();
}

void PathManager::compute_folders()
{
    // A known program folder marks the work as done, so a later init with another postfix changes
    // no folder. If it could not be found, the next call tries again.
    if (!m_program_folder.empty())
        return;
    PathBuffer buffer;
    if (module_folder(buffer) != 0)
        m_program_folder = buffer.view();
    m_user_folder.clear();
    if (app_data_folder(buffer) != 0)
        m_user_folder = buffer.view();
    m_user_folder += "/";
    m_product_folder.clear();
    if (!m_postfix.empty()) {
        m_product_folder = m_user_folder + m_postfix;
        if (m_product_folder.back() != '/')
            m_product_folder += "/";
        create_directories(m_product_folder.c_str());
    }
    Logger& log = m_log ? *m_log : path_log();
    log << "Postfix: " << m_postfix << std::endl;
    log << "Process path: " << m_program_folder << std::endl;
    log << "System's user path: " << m_user_folder << std::endl;
    log << "System's product path: " << m_product_folder << std::endl;
}

std::string PathManager::user_path(const std::string& name)
{
    compute_folders();
    return (m_product_folder.empty() ? m_program_folder : m_product_folder) + name;
}

std::string PathManager::resolve(const std::string& path) const
{
    const std::string lower = lower_ascii(path);
    const std::string head = "data/" + SkinSettings::suffix();
    if (lower.compare(0, 4, "data") == 0)
        return head + lower.substr(4);
    size_t found = lower.find("data");
    // A "data" inside the program folder's own path must not match: with c:/data/game/ the search
    // starts at 7, so c:/data/game/data/a.png matches at 13 and keeps /a.png.
    const size_t own = lower_ascii(m_program_folder).find("data");
    if (own != std::string::npos)
        found = lower.find("data", own + 4);
    if (found == std::string::npos)
        return lower; // not under the data folder
    return head + lower.substr(found + 4);
}

} // namespace ui
} // namespace tovak
