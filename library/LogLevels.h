#pragma once
// Level sets of the loggers: three thresholds per name (error, warning, info) and a suspend
// count. A record of level L passes a threshold T when L <= T and the suspend count is 0 or less.
// The global set "!" is tested for every record, the default set "*" is used by loggers without
// a name and copied into every named set when it is made. Named sets live in a registry whose
// entries are never removed, so a pointer to one stays valid for the life of the process.
#include <atomic>
#include <cstdint>
#include <string>

namespace tovak {

enum LogKind : int { log_kind_error = 0, log_kind_warning = 1, log_kind_info = 2 };

class LogLevels {
public:
    static constexpr int32_t kAll = 2147483647;

    LogLevels() = default;
    // A copy carries the thresholds and is marked inherited.
    LogLevels(const LogLevels& other) { *this = other; }
    LogLevels& operator=(const LogLevels& other);

    bool passes(int kind, int level) const
    {
        return m_suspend_count.load(std::memory_order_relaxed) <= 0 && m_thresholds[kind] >= level;
    }
    int32_t threshold(int kind) const { return m_thresholds[kind]; }
    // An explicit change clears the inherited flag.
    void set_threshold(int kind, int32_t value)
    {
        m_thresholds[kind] = value;
        m_inherited = false;
    }
    bool inherited() const { return m_inherited; }
    void suspend() { m_suspend_count.fetch_add(1); }
    void resume() { m_suspend_count.fetch_sub(1); }
    int32_t suspend_count() const { return m_suspend_count.load(); }
    // Back to a new set: every level passes.
    void reset();

private:
    std::atomic<int32_t> m_suspend_count{0};
    bool m_inherited = true;
    int32_t m_thresholds[3] = {kAll, kAll, kAll};
};

class LogLevelsRegistry {
public:
    // The set of a name, made as a copy of the default set when absent; "!" and "*" answer the
    // global and the default set.
    static LogLevels& levels(const std::string& name);
    // The set of a name, or none (no entry is made); "!" and "*" as above.
    static LogLevels* find(const std::string& name);
    static LogLevels& global_levels();
    static LogLevels& default_levels();
    // Copies the default set over every named set.
    static void copy_default_to_all();
    // Every set back to its initial state (tests and tools that reload the configuration).
    static void reset_all();
};

} // namespace tovak
