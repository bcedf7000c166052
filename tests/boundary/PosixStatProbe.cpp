// Must not compile: a file's status comes from the platform layer.
#include <sys/stat.h>

int main()
{
    struct stat status { };
    return stat("probe.txt", &status);
}
