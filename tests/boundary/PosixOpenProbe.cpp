// Must not compile: files are opened through the platform layer.
#include <fcntl.h>

int main() { return open("probe.txt", O_RDONLY) >= 0; }
