// Must not compile: files are removed through the platform layer (the algorithm of the same name
// stays usable).
#include <algorithm>
#include <cstdio>
#include <vector>

int main()
{
    std::vector<int> values = {1, 2, 1};
    values.erase(std::remove(values.begin(), values.end(), 1), values.end());
    return std::remove("probe.txt") + static_cast<int>(values.size());
}
