// Must not compile: files are read through the platform layer.
#include <unistd.h>

int main()
{
    char byte = 0;
    return static_cast<int>(read(0, &byte, 1));
}
