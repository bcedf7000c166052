#pragma once
// One node of the profile tree: how often a named scope ran and how long it took.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tovak {

class ProfileTimeMeasure;

struct ProfileSection {
    // Children by name. Equal names from different places of the program meet in one section,
    // and the report lists siblings in name order.
    // Looked up by the scopes' literal names without making a string of them: a frame's scopes
    // allocate nothing.
    std::map<std::string, std::unique_ptr<ProfileSection>, std::less<>> m_children;
    int64_t m_time = 0; // ticks, children included
    int64_t m_overhead = 0; // the profiler's own cost spent in this section
    int64_t m_subtree_overhead = 0; // after a report's preparation: the cost in the whole subtree
    int64_t m_report_time = 0; // after a report's preparation: time less the children's cost
    double m_percent = 0.0; // share of the whole run, for the report
    uint32_t m_count = 0;
    bool m_always_show = false;
    bool m_show_path = false;
    ProfileTimeMeasure* m_active = nullptr; // the open scope of this section, if any

    // The children looked up last, by the name text they were asked with: a scope opened every
    // frame under the same parent finds its section without a walk of the map. The key is
    // compared too, since a text's address may be reused for another name.
    struct Recent {
        const char* name = nullptr;
        const std::string* key = nullptr;
        ProfileSection* section = nullptr;
    };
    static constexpr int kRecent = 4;
    Recent m_recent[kRecent];
    int m_recent_next = 0;

    // The child of that name, created empty when absent.
    ProfileSection& child(const char* name);
    // The child of that name, or null.
    const ProfileSection* find(const std::string& name) const;
};

} // namespace tovak
