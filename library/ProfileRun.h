#pragma once
// A run of calls of one section in a row (an update of every object of a level in every frame):
// the calls that join it share one scope, opened by the first and closed when a call of another
// section, a scope of another section or the run's end comes. The report has the same sections
// and counts as with a scope for each call; the run reads the counter twice, not twice a call.
#include "library/ProfileTimeMeasure.h"

#include <boost/noncopyable.hpp>
#include <optional>

namespace tovak {

class ProfileRun : boost::noncopyable {
public:
    // Calls joined from now on are children of the scope innermost now.
    ProfileRun();
    ~ProfileRun();

    // Closes the open scope; later calls open another.
    void end();

private:
    friend class ProfileTimeMeasure;

    // Whether a call of `name` joins the run: when no scope but the run's own was opened since
    // the run began, and no joined call is under way.
    bool join(const char* name);
    void leave() { m_in_call = false; }
    // A scope of its own opens: the run's, open between calls, ends first so that the new one
    // does not nest in it.
    void yield();

    std::optional<ProfileTimeMeasure> m_scope;
    const char* m_name = nullptr;
    ProfileTimeMeasure* m_parent;
    ProfileRun* m_previous;
    bool m_in_call = false;
};

} // namespace tovak
