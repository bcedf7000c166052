#include "library/InternedName.h"

#include <mutex>
#include <unordered_set>

namespace tovak {
namespace {

struct Pool {
    std::mutex lock;
    std::unordered_set<std::string> names; // nodes never move
    const std::string* empty;
    Pool() { empty = &*names.insert(std::string()).first; }
};

Pool& pool()
{
    // Kept to the end of the process: names may be compared while statics are destroyed.
    static Pool* instance = new Pool;
    return *instance;
}

} // namespace

InternedName::InternedName() : m_text(pool().empty) { }

InternedName::InternedName(std::string_view text)
{
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.lock);
    m_text = &*p.names.insert(std::string(text)).first;
}

} // namespace tovak
