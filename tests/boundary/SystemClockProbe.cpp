// Must not compile: time comes from the platform layer's clock.
#include <chrono>

int main() { return static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count() & 1); }
