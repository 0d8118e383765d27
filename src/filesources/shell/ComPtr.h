// Owners for what the shell hands out: a COM interface reference, an item-ID list or a string the
// shell allocated, and a VARIANT. Each releases what it holds once, and only what it holds.
#pragma once

#include <windows.h>

#include <oleauto.h>
#include <shtypes.h>

#include <memory>
#include <utility>

namespace filesources::shell
{

template <class T> class TComPtr
{
public:
    TComPtr() noexcept = default;
    // Takes over a reference the caller already holds.
    explicit TComPtr(T* pointer) noexcept
        : m_pointer(pointer)
    {
    }
    TComPtr(const TComPtr& other) noexcept
        : m_pointer(other.m_pointer)
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    TComPtr(TComPtr&& other) noexcept
        : m_pointer(std::exchange(other.m_pointer, nullptr))
    {
    }
    ~TComPtr() { Reset(); }
    TComPtr& operator=(TComPtr other) noexcept
    {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }

    T* Get() const noexcept { return m_pointer; }
    T* operator->() const noexcept { return m_pointer; }
    explicit operator bool() const noexcept { return m_pointer != nullptr; }
    // For an out parameter: releases what is held first.
    T** Put() noexcept
    {
        Reset();
        return &m_pointer;
    }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }
    void Reset() noexcept
    {
        if (T* pointer = std::exchange(m_pointer, nullptr))
            pointer->Release();
    }
    T* Detach() noexcept { return std::exchange(m_pointer, nullptr); }

private:
    T* m_pointer = nullptr;
};

struct TCoTaskMemFree
{
    void operator()(void* memory) const noexcept { ::CoTaskMemFree(memory); }
};
using TUniqueItemIdList = std::unique_ptr<ITEMIDLIST, TCoTaskMemFree>;
using TUniqueCoTaskString = std::unique_ptr<wchar_t, TCoTaskMemFree>;

// A VARIANT cleared when it goes; an empty one (VT_EMPTY) when nothing was put in.
class TOleVariant
{
public:
    TOleVariant() noexcept { ::VariantInit(&m_value); }
    TOleVariant(TOleVariant&& other) noexcept
        : m_value(other.m_value)
    {
        ::VariantInit(&other.m_value);
    }
    TOleVariant& operator=(TOleVariant&& other) noexcept
    {
        if (this != &other)
        {
            ::VariantClear(&m_value);
            m_value = other.m_value;
            ::VariantInit(&other.m_value);
        }
        return *this;
    }
    TOleVariant(const TOleVariant&) = delete;
    TOleVariant& operator=(const TOleVariant&) = delete;
    ~TOleVariant() { ::VariantClear(&m_value); }

    VARIANT& Value() noexcept { return m_value; }
    const VARIANT& Value() const noexcept { return m_value; }
    VARTYPE Type() const noexcept { return m_value.vt; }

private:
    VARIANT m_value;
};

} // namespace filesources::shell
