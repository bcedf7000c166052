/*
 * Keeps the current allocator in one atomic pointer, with the earlier ones linked behind it
 * through m_previous. Allocators should be destroyed in the reverse order of being made current.
 */
#include "library/Allocator.h"

#include "library/Exception.h"
#include "library/ThrowPoint.h"

#include <atomic>
#include <new>

namespace tovak {
namespace {

std::atomic<Allocator*> g_current{nullptr};

} // namespace

Allocator::~Allocator()
{
    Allocator* self = this;
    // Swaps only if this allocator is still the current one; otherwise the current one stays.
    g_current.compare_exchange_strong(self, m_previous);
}

void* Allocator::allocate(size_t size) { return ::operator new(size, std::nothrow); }

void Allocator::free(void* block) { ::operator delete(block); }

Allocator* Allocator::current()
{
    Allocator* allocator = g_current.load();
    if (!allocator) {
        // Never deleted, so blocks can still be freed during program exit.
        static Allocator* base = new Allocator;
        Allocator* expected = nullptr;
        g_current.compare_exchange_strong(expected, base);
        allocator = g_current.load();
    }
    return allocator;
}

Allocator* Allocator::current(Allocator* allocator)
{
    if (!allocator)
        return current();
    // Making the current allocator current again must not link it to itself.
    if (allocator != current()) {
        allocator->m_previous = current();
        g_current.store(allocator);
    }
    return allocator;
}

void* Allocator::allocate_block(size_t size)
{
    void* block = current()->allocate(size);
    if (!block) {
        throw_traced(ThrowPoint{"Allocator", 25, "tovak::Allocator::allocate"},
            Exception("Allocator: Memory allocation failed."));
    }
    return block;
}

// The block goes to whichever allocator is current now, so that one must be able to free what the
// allocating one made.
void Allocator::free_block(void* block) { current()->free(block); }

} // namespace tovak
