// Must not compile: folders are made and listed through the platform layer.
#include <filesystem>

int main() { return std::filesystem::exists("probe") ? 1 : 0; }
