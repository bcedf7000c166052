// Must not compile: files are renamed through the platform layer.
#include <cstdio>

int main() { return std::rename("probe.txt", "other.txt"); }
