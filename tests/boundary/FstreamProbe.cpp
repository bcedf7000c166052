// Must not compile: files are read and written through the platform layer.
#include <fstream>

int main()
{
    std::ifstream in("probe.txt");
    return in.good();
}
