// An object of the calling thread, made at the thread's first use and freed when the thread ends.
// On Windows it lives in a fiber-local slot with a callback, not in a thread_local object with a
// destructor: MinGW runs those destructors after the thread's storage is gone, so the end of every
// thread that had used one wrote into freed memory. Each use names a `Tag` of its own (a local
// struct will do): two uses of one type with one tag would share the object.
#pragma once

#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

namespace rtl
{

template <class T, class Tag> T& ThreadOwned()
{
#ifdef _WIN32
    struct TSlot
    {
        static void WINAPI Free(void* object) noexcept { delete static_cast<T*>(object); }
        DWORD index = ::FlsAlloc(&Free);
    };
    static const TSlot s_slot;
    if (s_slot.index != FLS_OUT_OF_INDEXES)
    {
        if (auto* object = static_cast<T*>(::FlsGetValue(s_slot.index)))
            return *object;
        auto owned = std::make_unique<T>();
        if (::FlsSetValue(s_slot.index, owned.get()))
            return *owned.release();
    }
    // Without a slot the thread's object is never freed: a leak, never a write into freed memory.
    thread_local T* t_leaked = new T();
    return *t_leaked;
#else
    thread_local T t_object;
    return t_object;
#endif
}

} // namespace rtl
