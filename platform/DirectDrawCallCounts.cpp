#include "platform/DirectDrawCallCounts.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace platform::dd {
namespace {

constexpr size_t kMostNames = 256;

// A thread's counters, one for each name; written by that thread only, read by any. A block
// outlives its thread (and its counts count on) and goes to the next thread that needs one.
struct Block {
    std::atomic<int> counts[kMostNames] = {};
    std::atomic<bool> owned{false};
    Block* next = nullptr;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, size_t, std::less<>> names; // each name's counter in every block
    Block* blocks = nullptr;
};

// Never destroyed: threads may count until the process ends.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

// What a thread keeps: its block, and the counters of the names it called last by their address.
struct ThreadCounts {
    struct Slot {
        const char* name = nullptr;
        size_t index = 0;
    };
    static constexpr size_t kSlots = 64;
    Block* block = nullptr;
    Slot slots[kSlots];

    ~ThreadCounts()
    {
        if (block)
            block->owned = false;
    }
};

thread_local ThreadCounts tCounts;

} // namespace

void CountCall(const char* name)
{
    ThreadCounts& mine = tCounts;
    const uintptr_t address = reinterpret_cast<uintptr_t>(name);
    ThreadCounts::Slot& slot = mine.slots[(address ^ (address >> 6)) % ThreadCounts::kSlots];
    if (slot.name != name || mine.block == nullptr) {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        if (mine.block == nullptr) {
            for (Block* b = registry.blocks; b != nullptr && mine.block == nullptr; b = b->next)
                if (!b->owned.exchange(true))
                    mine.block = b;
            if (mine.block == nullptr) {
                mine.block = new Block;
                mine.block->owned = true;
                mine.block->next = registry.blocks;
                registry.blocks = mine.block;
            }
        }
        auto found = registry.names.find(std::string_view(name));
        if (found == registry.names.end())
            found = registry.names.emplace(name, registry.names.size()).first;
        slot = {name, found->second};
    }
    if (slot.index >= kMostNames)
        return;
    std::atomic<int>& count = mine.block->counts[slot.index];
    count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

int CountedCalls(std::string_view name)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.names.find(name);
    if (found == registry.names.end() || found->second >= kMostNames)
        return 0;
    int total = 0;
    for (const Block* b = registry.blocks; b != nullptr; b = b->next)
        total += b->counts[found->second].load(std::memory_order_relaxed);
    return total;
}

void ResetCallCounts()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (Block* b = registry.blocks; b != nullptr; b = b->next)
        for (std::atomic<int>& count : b->counts)
            count.store(0, std::memory_order_relaxed);
}

} // namespace platform::dd
