#pragma once
// The process-wide profiler: the tree of sections the scopes fill, and its report "profile.log".
// Meant for the main thread; the tree is not guarded.
#include "library/ProfileSection.h"

#include <string>

namespace tovak {

class Profiler {
public:
    // Clears the counts, times and costs of every section; a section with an open scope gets the
    // count 1 and its scope measures again from now.
    static void reset();

    // Writes the report to "profile.log" in the current folder. Sections below `threshold`
    // percent are left out unless marked always-show; 0 writes everything.
    static bool write_report(float threshold);
    // The same report to another file (a narrow program path).
    static bool write_report(float threshold, const std::string& path);
    // The report's text. Open scopes are brought up to date and stay open.
    static std::string report_text(float threshold);

    // The root section (written as "all").
    static const ProfileSection& root();

    // Drops every section and the overhead estimate, as at start-up. Refused (false) while a
    // scope is open. For tests and tools.
    static bool discard_all();
};

} // namespace tovak
