// A source GCC takes with -Wall but whose inner `total` hides the outer one: the check must fail it.
#include <vector>

int SumOfSums(const std::vector<std::vector<int>>& rows)
{
    int total = 0;
    for (const auto& row : rows) {
        int total = 0;
        for (int value : row)
            total += value;
        (void)total;
    }
    return total;
}
