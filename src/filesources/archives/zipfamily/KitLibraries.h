// What the packer's codecs share of the compression kits it loads at run time: the kits' stream records
// as their interfaces define them (ours, not their headers), and the loading of a kit's library from
// beside the packer, else from the program's folder.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zipfamily::kits
{

struct TBzStream
{
    char* next_in;
    unsigned int avail_in;
    unsigned int total_in_lo32;
    unsigned int total_in_hi32;
    char* next_out;
    unsigned int avail_out;
    unsigned int total_out_lo32;
    unsigned int total_out_hi32;
    void* state;
    void* bzalloc;
    void* bzfree;
    void* opaque;
};

struct TLzmaStream
{
    const uint8_t* next_in;
    size_t avail_in;
    uint64_t total_in;
    uint8_t* next_out;
    size_t avail_out;
    uint64_t total_out;
    const void* allocator;
    void* internal;
    // The reserved fields the library keeps zero, with room to spare.
    uint8_t reserved[256];
};

struct TZstdInBuffer
{
    const void* src;
    size_t size;
    size_t pos;
};
struct TZstdOutBuffer
{
    void* dst;
    size_t size;
    size_t pos;
};

// A library beside our packer, else in the program's folder; its own dependencies are found in its folder.
inline HMODULE LoadBeside(const wchar_t* name)
{
    HMODULE self = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&LoadBeside), &self);
    for (HMODULE module : {self, static_cast<HMODULE>(nullptr)})
    {
        wchar_t path[MAX_PATH];
        const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            continue;
        std::wstring file(path, length);
        file = file.substr(0, file.find_last_of(L'\\') + 1) + name;
        if (HMODULE library = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
            return library;
    }
    return nullptr;
}

template <class Function> inline Function Export(HMODULE library, const char* name)
{
    return library == nullptr ? nullptr
                              : reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}

} // namespace zipfamily::kits
