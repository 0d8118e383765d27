/*
 * Replaces the global operator new and delete of the program it is linked into, and keeps the
 * largest size requested while a LargestAllocation exists. The constructor clears the shared
 * maximum before it turns recording on. That state is global, so scopes must not overlap: a second
 * one would reset the first.
 */
#include "viewer/gif/AllocationHook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<bool> s_recording{false};
std::atomic<std::size_t> s_largest{0};

void* Allocate(std::size_t size)
{
    if (s_recording.load(std::memory_order_relaxed))
    {
        std::size_t seen = s_largest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once another thread has stored a size
        // as large.
        while (size > seen && !s_largest.compare_exchange_weak(seen, size))
        {
        }
    }
    // malloc(0) may return null, which would pass for a failure here.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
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
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace viewer::testing_support
{

LargestAllocation::LargestAllocation()
{
    s_largest = 0;
    s_recording = true;
}

LargestAllocation::~LargestAllocation()
{
    s_recording = false;
}

std::size_t LargestAllocation::Bytes() const
{
    return s_largest.load();
}

} // namespace viewer::testing_support
