#pragma once
// A profiling scope: it counts one call of its named section when it is made and adds the time
// it was open when it is destroyed. Scopes nest; each becomes a child of the enclosing one.
#include "library/Stopwatch.h"

#include <boost/noncopyable.hpp>

namespace tovak {

struct ProfileSection;
class ProfileRun;

class ProfileTimeMeasure : boost::noncopyable {
public:
    // `top_level` makes the section a child of the root whatever encloses it; `always_show` writes
    // it in every report whatever its share.
    explicit ProfileTimeMeasure(const char* name, bool top_level = false, bool always_show = false);
    // A call that joins the run of calls of its section an enclosing ProfileRun keeps open
    // (library/ProfileRun.h); a scope of its own where it cannot.
    struct JoinRun { };
    ProfileTimeMeasure(const char* name, JoinRun);
    ~ProfileTimeMeasure();

private:
    friend class Profiler;
    friend class ProfileRun;

    void open(bool top_level, bool always_show);
    void close();

    ProfileSection* m_section = nullptr;
    ProfileTimeMeasure* m_enclosing = nullptr;
    Stopwatch m_stopwatch{Stopwatch::Unstarted{}}; // started once the scope is open
    const char* m_name;
    ProfileRun* m_joined = nullptr; // the run this call joined, if any
    bool m_active = false;
};

} // namespace tovak
