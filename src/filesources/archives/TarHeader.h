// The header blocks the tar writer puts before each entry, GNU flavour of ustar: number fields in
// octal, a size of 8 GiB or more in GNU's base-256 form (GNU tar reads both), and "././@LongLink"
// groups ("K" for a link name, "L" for an entry name) before a header whose names exceed 100 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace filesources
{

constexpr size_t kTarBlockSize = 512;

// `width - 1` zero-padded octal digits and a NUL; a value that needs more digits is stored in
// base-256 (the first byte 0x80, the value big-endian in the rest).
void PutTarNumber(unsigned char* field, size_t width, uint64_t value) noexcept;

struct TTarEntry
{
    std::string_view name;     // '/'-separated, a trailing '/' for a directory
    std::string_view linkName; // a link's target as the system reports it
    uint64_t size = 0;
    int64_t unixTime = 0;
    char type = '0';        // '0' file, '2' link, '5' directory
    bool directory = false; // mode 0755 (a link to a directory too), else 0644
};

// Appends the entry's long-name groups and header to `out` (a multiple of 512 bytes).
void AppendTarHeader(const TTarEntry& entry, std::string& out);

} // namespace filesources
