// The next values of the calling thread's run-time generator, for comparing sequences.
#pragma once

#include "engine/toolbox/RuntimeRandom.h"

#include <vector>

namespace apptest {

inline std::vector<int> Take(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Engine::RuntimeRand());
    return values;
}

} // namespace apptest
