// Must not compile: SDL is the platform layer's.
#include <SDL.h>

int main() { return 0; }
