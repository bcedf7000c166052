/*
 * Gathers the sections that timed scopes fill into a tree and turns that tree into a text report.
 * Scopes and reports share one ProfilerState: the tree hangs from its root, and the open scopes
 * form a chain from the innermost outwards. A report first adds the open scopes' time so far, then
 * totals the root, takes off profiling costs, works out percentages and writes the lines, in that
 * order, since each step reads what the one before it stored. Resetting keeps the tree and clears
 * its numbers, while discarding replaces the tree.
 */
#include "library/Profiler.h"

#include "library/ProfileTimeMeasure.h"
#include "library/ProfilerState.h"
#include "library/Stopwatch.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

#include <charconv>
#include <cstdint>

namespace tovak {

// The function-local static is built on the first call, so code that runs during static
// initialization also finds it ready.
ProfilerState& profiler_state()
{
    static ProfilerState state;
    return state;
}

namespace {

// Numbers are written the same whatever the user's locale.
void append_fixed2(std::string& out, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    out.append(buffer, result.ptr);
}

// Up to six significant digits without trailing zeros: 1.5 gives "1.5", where append_fixed2 gives
// "1.50".
void append_general(std::string& out, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    out.append(buffer, result.ptr);
}

// Whole milliseconds (truncated), then seconds.
double seconds_of(int64_t ticks, int64_t frequency)
{
    // ticks * 1000 / frequency without the multiplication overflowing on long runs.
    const int64_t ms = (ticks / frequency) * 1000 + (ticks % frequency) * 1000 / frequency;
    // With 12,345,678 ticks at 10,000,000 per second, ms is 1000 + 234 = 1234, which gives 1.234
    // seconds.
    return static_cast<double>(ms) * 0.001;
}

void clear_section(ProfileSection& section)
{
    section.m_count = 0;
    section.m_time = 0;
    section.m_overhead = 0;
    section.m_subtree_overhead = 0;
    section.m_report_time = 0;
    section.m_percent = 0.0;
    // The call still open belongs to the new period, so it counts as its first.
    if (section.m_active != nullptr)
        section.m_count = 1;
    for (auto& [name, child] : section.m_children)
        clear_section(*child);
}

// The cost of the profiler in each subtree, and the times less the children's costs. The stored
// times stay as they are, so a later report does not subtract the same cost twice.
int64_t correct_for_overhead(ProfileSection& section)
{
    int64_t children_overhead = 0;
    for (auto& [name, child] : section.m_children)
        children_overhead += correct_for_overhead(*child);
    section.m_subtree_overhead = section.m_overhead + children_overhead;
    // A child's profiling cost falls inside its parent's time, so the parent loses it; a section's
    // own cost goes up to its parent through the return value. With time 100 and cost 2, and a
    // leaf child of cost 3, this section reports 97 and returns 5.
    section.m_report_time = section.m_time - children_overhead;
    return section.m_subtree_overhead;
}

// Every share is of the same root time, so nested sections compare directly. It reads
// m_report_time, so correct_for_overhead must have run; a root time of zero gives 0 throughout.
void compute_percent(ProfileSection& section, int64_t root_time)
{
    section.m_percent
        = root_time != 0 ? static_cast<double>(section.m_report_time) * 100.0 / static_cast<double>(root_time) : 0.0;
    for (auto& [name, child] : section.m_children)
        compute_percent(*child, root_time);
}

// Writes one line per section shown, such as "name: 40.00%[25.00]. time: 2.00. n: 4. average:
// 500.00". The figure in brackets is the part of this section's own time that its direct children
// cover, and the average is in milliseconds.
void write_section(std::string& out, const ProfileSection& section, const std::string& name, const std::string& indent,
    double threshold, int64_t frequency)
{
    const bool above = threshold <= section.m_percent;
    if (section.m_always_show || above) {
        const double seconds = seconds_of(section.m_report_time, frequency);
        out += indent;
        out += name;
        out += ": ";
        append_fixed2(out, section.m_percent);
        if (!section.m_children.empty()) {
            int64_t children_time = 0;
            for (const auto& [child_name, child] : section.m_children)
                children_time += child->m_report_time;
            const double children_share = section.m_report_time != 0
                ? static_cast<double>(children_time) * 100.0 / static_cast<double>(section.m_report_time)
                : 0.0;
            out += "%[";
            append_fixed2(out, children_share);
            out += "]";
        } else {
            out += "%";
        }
        out += ". time: ";
        append_fixed2(out, seconds);
        // A section without counted calls has no average; the test also avoids dividing by zero.
        if (section.m_count > 0) {
            out += ". n: ";
            out += std::to_string(section.m_count);
            out += ". average: ";
            append_fixed2(out, seconds * 1000.0 / section.m_count);
        }
        out += "\n";
    }
    // Separate from the test for the line itself: m_show_path leads down to the children even when
    // this section's own line is left out. The indent still grows then, so depth stays readable.
    if (section.m_show_path || above) {
        const std::string child_indent = indent + "  ";
        for (const auto& [child_name, child] : section.m_children)
            write_section(out, *child, child_name, child_indent, threshold, frequency);
    }
}

} // namespace

const ProfileSection& Profiler::root() { return profiler_state().m_root; }

void Profiler::reset()
{
    ProfilerState& state = profiler_state();
    clear_section(state.m_root);
    // Without the restart, an open scope would later add time from before the reset.
    for (ProfileTimeMeasure* measure = state.m_innermost; measure != nullptr; measure = measure->m_enclosing)
        measure->m_stopwatch.start();
}

std::string Profiler::report_text(float threshold)
{
    ProfilerState& state = profiler_state();
    ProfileSection& root = state.m_root;

    // Open scopes add their time so far and go on measuring from now.
    for (ProfileTimeMeasure* measure = state.m_innermost; measure != nullptr; measure = measure->m_enclosing) {
        if (!measure->m_active)
            continue;
        measure->m_section->m_time += static_cast<int64_t>(measure->m_stopwatch.elapsed_ticks());
        // The time just added must not be counted again by the next report.
        measure->m_stopwatch.start();
    }

    // Rebuilt from the direct children for each report, after the open scopes have been added;
    // starting from zero keeps repeated reports from piling up.
    root.m_time = 0;
    for (const auto& [name, child] : root.m_children)
        root.m_time += child->m_time;
    correct_for_overhead(root);
    compute_percent(root, root.m_report_time);

    const int64_t frequency = static_cast<int64_t>(Stopwatch::frequency());
    std::string out = "Time lost on profile: ";
    append_general(out, seconds_of(root.m_subtree_overhead, frequency));
    out += "\n";
    write_section(out, root, "all", "", threshold, frequency);
    return out;
}

bool Profiler::write_report(float threshold) { return write_report(threshold, platform::RunFilePath("profile.log")); }

bool Profiler::write_report(float threshold, const std::string& path)
{
    return platform::WriteFileAtomically(platform::MapPath(path), report_text(threshold));
}

bool Profiler::discard_all()
{
    ProfilerState& state = profiler_state();
    // Open scopes hold plain pointers to their sections, which would dangle once the tree is
    // replaced.
    if (state.m_innermost != nullptr)
        return false;
    state.m_root = ProfileSection();
    state.m_overhead_estimate = 0;
    state.m_estimate_measured = false;
    return true;
}

} // namespace tovak
