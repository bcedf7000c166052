// Must not compile: files are opened through the platform layer.
#include <cstdio>

int main()
{
    std::FILE* file = std::fopen("probe.txt", "r");
    return file != nullptr;
}
