#pragma once
// The replaceable raw-memory allocator of the object streams' raw blocks. Making an allocator
// current remembers the one before it; destroying it makes that one current again.
#include <cstddef>

namespace tovak {

class Allocator {
public:
    Allocator() = default;
    virtual ~Allocator();
    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;

    // The base allocates with operator new and frees with operator delete; null on failure.
    virtual void* allocate(size_t size);
    virtual void free(void* block);

    // The allocator in use (a base allocator on first use).
    static Allocator* current();
    // Makes `allocator` current (null changes nothing) and answers the current one.
    static Allocator* current(Allocator* allocator);
    // Asks the current allocator; throws tovak::Exception when it answers null.
    static void* allocate_block(size_t size);
    static void free_block(void* block);

private:
    Allocator* m_previous = nullptr;
};

} // namespace tovak
