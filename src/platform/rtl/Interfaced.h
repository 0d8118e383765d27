// Reference-counted objects behind interfaces, for the file sources and what else several holders
// share: a thread-safe count in TInterfacedObject and RefPtr, the smart pointer that holds one.
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace rtl
{

// What every interface derives from (virtually, so that one object implementing several
// interfaces has one count).
class IInterface
{
public:
    virtual void AddRef() const noexcept = 0;
    virtual void Release() const noexcept = 0;

protected:
    virtual ~IInterface() = default;
};

// Counts its references; the last Release deletes it. Objects start with a count of 0 and are meant
// to be held by RefPtr from the moment they are created.
class TInterfacedObject : public virtual IInterface
{
public:
    void AddRef() const noexcept override { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const noexcept override
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    // Adds a reference unless the count is 0: an object whose last reference is gone is being
    // destroyed, and a registry that lists it (and that its destructor leaves) must not hand it out
    // again.
    bool TryAddRef() const noexcept
    {
        long count = m_refCount.load(std::memory_order_relaxed);
        while (count > 0)
        {
            if (m_refCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel,
                                                 std::memory_order_relaxed))
                return true;
        }
        return false;
    }
    long RefCount() const noexcept { return m_refCount.load(std::memory_order_relaxed); }

protected:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject&) noexcept
        : IInterface()
    {
    }
    TInterfacedObject& operator=(const TInterfacedObject&) noexcept { return *this; }
    ~TInterfacedObject() override = default;

private:
    mutable std::atomic<long> m_refCount{0};
};

template <typename T> class RefPtr
{
public:
    RefPtr() noexcept = default;
    RefPtr(std::nullptr_t) noexcept {}
    RefPtr(T* object) noexcept
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    RefPtr(const RefPtr& other) noexcept
        : RefPtr(other.m_object)
    {
    }
    RefPtr(RefPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    template <typename U>
    RefPtr(const RefPtr<U>& other) noexcept
        : RefPtr(other.Get())
    {
    }
    ~RefPtr()
    {
        if (m_object)
            m_object->Release();
    }

    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* Get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    void Reset() noexcept { RefPtr().Swap(*this); }
    void Swap(RefPtr& other) noexcept { std::swap(m_object, other.m_object); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) noexcept { return a.m_object == b.m_object; }

private:
    T* m_object = nullptr;
};

template <typename T, typename... Args> RefPtr<T> MakeRef(Args&&... args)
{
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace rtl
