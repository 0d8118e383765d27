/*
 * Replaces the program's global new and delete with malloc-backed versions that also note the
 * largest single request while a LargestAllocation object is alive. Its constructor clears the
 * record and starts the watching, its destructor stops it. The flag and the record are shared by
 * the whole program: requests from other threads count too, and a second scope opened inside the
 * first would reset the first one's figure.
 */
#include "viewer/AllocationHook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<bool> s_watching{false};
std::atomic<size_t> s_largest{0};

void* Allocate(size_t size)
{
    if (s_watching.load(std::memory_order_relaxed))
    {
        size_t largest = s_largest.load(std::memory_order_relaxed);
        // A failed exchange reloads largest, so the loop ends once this size is stored or a bigger
        // one is there.
        while (size > largest && !s_largest.compare_exchange_weak(largest, size, std::memory_order_relaxed))
        {
        }
    }
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

// Every plain form is replaced, with the matching releases, so that the sanitizers see malloc and
// free paired.
void* operator new(size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace viewer_test
{

LargestAllocation::LargestAllocation()
{
    s_largest = 0;
    s_watching = true;
}

LargestAllocation::~LargestAllocation()
{
    s_watching = false;
}

size_t LargestAllocation::Bytes() const noexcept
{
    return s_largest;
}

} // namespace viewer_test
