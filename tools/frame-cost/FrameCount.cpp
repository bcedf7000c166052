// Loaded before SDL into a program (LD_PRELOAD) with BRAKKEN_FRAME_COUNT=FILE: every
// SDL_RenderPresent of the program, and every SDL_RenderFlush (the game's present of a frame that
// sends the display only what changed, or nothing when nothing did, instead of the renderer's
// present), adds one to a 64-bit counter kept in FILE (mapped shared), so that another process
// reads the frames presented so far at any time. SDL's calls within the library are not seen.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::atomic<uint64_t>* Counter()
{
    static std::atomic<uint64_t>* counter = []() -> std::atomic<uint64_t>* {
        const char* file = std::getenv("BRAKKEN_FRAME_COUNT");
        if (file == nullptr || *file == '\0')
            return nullptr;
        const int fd = ::open(file, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return nullptr;
        void* mapped = nullptr;
        if (::ftruncate(fd, sizeof(uint64_t)) == 0)
            mapped = ::mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        return mapped == MAP_FAILED || mapped == nullptr ? nullptr : static_cast<std::atomic<uint64_t>*>(mapped);
    }();
    return counter;
}

void CountFrame()
{
    if (std::atomic<uint64_t>* counter = Counter())
        counter->fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C" void SDL_RenderPresent(void* renderer)
{
    using Present = void (*)(void*);
    static const Present real = reinterpret_cast<Present>(::dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real != nullptr)
        real(renderer);
    CountFrame();
}

extern "C" int SDL_RenderFlush(void* renderer)
{
    using Flush = int (*)(void*);
    static const Flush real = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, "SDL_RenderFlush"));
    const int result = real != nullptr ? real(renderer) : -1;
    CountFrame();
    return result;
}
