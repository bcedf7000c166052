// A source clang compiles cleanly: the check's control.
#include <vector>

int CountOfThree()
{
    std::vector<int> values{1, 2, 3};
    return static_cast<int>(values.size());
}
