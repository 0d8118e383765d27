/*
 * Loads a fixed-size table of reading initials into one global array and compares single UTF-16
 * units against it. LoadPinyinTable fills the array first and sets the atomic flag last;
 * PinyinMatch reads an entry only after it has seen that flag, so lookups take no lock.
 */
#include "foundation/PinyinMatch.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace foundation
{
namespace
{

constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kLast = 0x9FA5;
constexpr size_t kEntries = kLast - kFirst + 1;
constexpr size_t kFileSize = kEntries * 2;

std::array<uint16_t, kEntries> s_initials{};
std::atomic<bool> s_loaded{false};

} // namespace

bool LoadPinyinTable(const std::string& fileName)
{
    // Cleared before anything can fail, so a load that fails after an earlier good one leaves
    // pinyin matching off.
    s_loaded.store(false, std::memory_order_release);
    // UTF-8 names reach the system as wide paths.
    std::ifstream file(std::filesystem::path(std::u8string(fileName.begin(), fileName.end())), std::ios::binary);
    if (!file)
        return false;
    std::array<unsigned char, kFileSize> bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.gcount() != static_cast<std::streamsize>(bytes.size()))
        return false;
    // Entries are stored low byte first: the bytes 41 00 become 0x0041 whatever the byte order of
    // the machine.
    for (size_t i = 0; i < kEntries; ++i)
        s_initials[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    s_loaded.store(true, std::memory_order_release);
    return true;
}

bool IsPinyinTableLoaded() noexcept
{
    return s_loaded.load(std::memory_order_acquire);
}

bool PinyinMatch(char16_t nameChar, char16_t maskChar) noexcept
{
    if (nameChar == maskChar)
        return true;
    if (nameChar < kFirst || nameChar > kLast || maskChar < 'a' || maskChar > 'z' || !IsPinyinTableLoaded())
        return false;
    // An entry packs up to three initials of five bits each, 1 for 'a' to 26 for 'z'; 0 is an
    // empty slot. Entry 0x0041 holds 1 and 2: 1 | 0x60 is 0x61, so 'a' matches in the first round
    // and 'b' in the second.
    const uint16_t entry = s_initials[nameChar - kFirst];
    for (int shift = 0; shift < 15; shift += 5)
    {
        const unsigned initial = (entry >> shift) & 0x1F;
        if (initial != 0 && (initial | 0x60) == maskChar)
            return true;
    }
    return false;
}

} // namespace foundation
