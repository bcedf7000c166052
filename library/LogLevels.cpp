/*
 * Keeps the level sets of the process in one registry: a map for named sets, with the global and
 * the default set beside it. The mutex guards the map during lookups, insertions and bulk changes;
 * it does not cover what callers later read or change through the reference they got.
 */
#include "library/LogLevels.h"

#include <mutex>
#include <unordered_map>

namespace tovak {
namespace {

struct Registry {
    Registry() { sets.reserve(100); }
    std::mutex lock;
    std::unordered_map<std::string, LogLevels> sets; // nodes never move
    LogLevels global;
    LogLevels defaults;
};

Registry& registry()
{
    // Made on first use (loggers are static objects of any translation unit) and never destroyed,
    // so records written while the program exits still find their sets.
    static Registry* instance = new Registry;
    return *instance;
}

} // namespace

// The suspend count is copied along with the thresholds, so a set made while the default's count
// is 1 starts at 1 itself.
LogLevels& LogLevels::operator=(const LogLevels& other)
{
    if (this != &other) {
        m_suspend_count.store(other.m_suspend_count.load());
        for (int i = 0; i < 3; ++i)
            m_thresholds[i] = other.m_thresholds[i];
    }
    m_inherited = true;
    return *this;
}

void LogLevels::reset()
{
    m_suspend_count.store(0);
    m_inherited = true;
    for (int32_t& t : m_thresholds)
        t = kAll;
}

LogLevels& LogLevelsRegistry::global_levels() { return registry().global; }
LogLevels& LogLevelsRegistry::default_levels() { return registry().defaults; }

LogLevels& LogLevelsRegistry::levels(const std::string& name)
{
    Registry& r = registry();
    if (name == "!")
        return r.global;
    if (name == "*")
        return r.defaults;
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.sets.find(name);
    // The copy is of the defaults at this moment; later changes to them do not reach it until
    // copy_default_to_all() runs.
    if (it == r.sets.end())
        it = r.sets.emplace(name, r.defaults).first;
    return it->second;
}

LogLevels* LogLevelsRegistry::find(const std::string& name)
{
    Registry& r = registry();
    if (name == "!")
        return &r.global;
    if (name == "*")
        return &r.defaults;
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.sets.find(name);
    return it == r.sets.end() ? nullptr : &it->second;
}

// Sets changed by set_threshold() are overwritten as well: inherited() is not consulted.
void LogLevelsRegistry::copy_default_to_all()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (auto& entry : r.sets)
        entry.second = r.defaults;
}

void LogLevelsRegistry::reset_all()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.global.reset();
    r.defaults.reset();
    // Reset in place and not erased, since loggers hold pointers to these entries.
    for (auto& entry : r.sets)
        entry.second.reset();
}

} // namespace tovak
