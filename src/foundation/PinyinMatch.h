// Pinyin matching: a mask letter also matches a Chinese character whose reading starts with it. The
// initials come from "pinyin.tbl" beside the program; without that file matching is plain equality.
#pragma once

#include <string>

namespace foundation
{

// Reads the table (41804 bytes: the initials of U+4E00 to U+9FA5); a missing or shorter file leaves
// pinyin matching off, of a longer one only the first 41804 bytes count. Called once at start-up
// with the program folder's "pinyin.tbl"; afterwards the table is only read, from any thread.
bool LoadPinyinTable(const std::string& fileName);

bool IsPinyinTableLoaded() noexcept;

// True when the units are equal, or when the table is loaded, the name's unit is a character of the
// table and one of its initials is the mask's unit (a lower-case letter).
bool PinyinMatch(char16_t nameChar, char16_t maskChar) noexcept;

} // namespace foundation
