// A bound method: an object and one of its member functions, called later and compared by both, so
// that a listener added twice is found again and removed by the same pair.
#pragma once

#include <utility>

namespace filesources
{

template <class... Args> class TMethod
{
public:
    TMethod() noexcept = default;

    template <auto Member, class T> static TMethod Bind(T* object) noexcept
    {
        TMethod method;
        method.m_object = object;
        method.m_thunk = &Thunk<Member, T>;
        return method;
    }

    void operator()(Args... args) const { m_thunk(m_object, std::forward<Args>(args)...); }
    explicit operator bool() const noexcept { return m_thunk != nullptr; }
    friend bool operator==(const TMethod& a, const TMethod& b) noexcept
    {
        return a.m_object == b.m_object && a.m_thunk == b.m_thunk;
    }
    // The object the method is bound to.
    void* Object() const noexcept { return m_object; }

private:
    template <auto Member, class T> static void Thunk(void* object, Args... args)
    {
        (static_cast<T*>(object)->*Member)(std::forward<Args>(args)...);
    }

    void* m_object = nullptr;
    void (*m_thunk)(void*, Args...) = nullptr;
};

} // namespace filesources
