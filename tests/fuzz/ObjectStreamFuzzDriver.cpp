// Runs the object-stream fuzz target without a fuzzing engine: every file given (or every file
// of a folder given) and the built-in seeds, then a fixed number of mutations of them, from a
// fixed seed, within a time limit. The sanitizers stop the run at the first fault.
//   object_stream_fuzz [--iterations N] [--seconds S] [--seed N] [FILE|FOLDER]...
#include "ObjectStreamFuzzTarget.h"
#include "platform/Folders.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Run(const std::string& bytes)
{
    tovak::fuzz::ReadObjectStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Values that decide identities, factory indices, counts and lengths.
constexpr int32_t kInteresting[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, -2, 0x7FFFFFFF, static_cast<int32_t>(0x80000000)};

std::string Mutate(std::string bytes, const std::vector<std::string>& pool, std::mt19937& random)
{
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const int steps = 1 + static_cast<int>(pick(4));
    for (int step = 0; step < steps; ++step) {
        switch (pick(6)) {
        case 0: // flip a bit
            if (!bytes.empty())
                bytes[pick(bytes.size())] ^= static_cast<char>(1 << pick(8));
            break;
        case 1: // a 32-bit value of interest, at a 4-byte boundary or anywhere
            if (bytes.size() >= 4) {
                size_t at = pick(bytes.size() - 3);
                if (pick(2))
                    at &= ~size_t{3};
                const uint32_t v = static_cast<uint32_t>(kInteresting[pick(std::size(kInteresting))]);
                for (int i = 0; i < 4; ++i)
                    bytes[at + i] = static_cast<char>(v >> (8 * i));
            }
            break;
        case 2: // cut short
            bytes.resize(pick(bytes.size() + 1));
            break;
        case 3: { // drop a run
            const size_t at = pick(bytes.size() + 1);
            bytes.erase(at, pick(17));
            break;
        }
        case 4: { // repeat a run
            if (bytes.empty())
                break;
            const size_t at = pick(bytes.size());
            bytes.insert(pick(bytes.size() + 1), bytes.substr(at, 1 + pick(24)));
            break;
        }
        case 5: { // splice in a piece of another input
            const std::string& other = pool[pick(pool.size())];
            if (other.empty())
                break;
            const size_t from = pick(other.size());
            bytes.insert(pick(bytes.size() + 1), other.substr(from, 1 + pick(64)));
            break;
        }
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    long iterations = 20000;
    double seconds = 30;
    unsigned seed = 20261214;
    std::vector<std::string> pool = tovak::fuzz::SeedStreams();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--iterations" && i + 1 < argc) {
            iterations = std::atol(argv[++i]);
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = static_cast<unsigned>(std::atol(argv[++i]));
        } else if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                if (entry.is_regular_file())
                    pool.push_back(ReadFile(entry.path()));
            }
        } else if (std::filesystem::is_regular_file(arg)) {
            pool.push_back(ReadFile(arg));
        } else {
            std::fprintf(stderr, "object_stream_fuzz: no such file or option: %s\n", arg.c_str());
            return 2;
        }
    }

    // The library's log files go to a folder of this run, not beside the program.
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("brakken-fuzz-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder / "appdata");
    platform::OverrideProgramFolder(folder.string());
    platform::OverrideUserDataFolder((folder / "appdata").string());
    platform::SetCurrentFolder(folder.string());

    for (const std::string& input : pool)
        Run(input);
    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; done < iterations; ++done) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            break;
        const std::string& base = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
        Run(Mutate(base, pool, random));
    }
    std::printf("object_stream_fuzz: %zu inputs replayed, %ld mutations read\n", pool.size(), done);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
