// What the viewer benchmarks share: a measurer that counts characters, the best of three rounds, and
// text of random words in lines of 3 to 32 words, an eighth of them ending in CR LF.
#pragma once

#include "viewer/ViewerCore.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace viewerbench
{

// Measures nothing: the text and wrap modes count characters, not pixels.
class CharacterMeasurer : public viewer::IViewerTextMeasurer
{
public:
    int TextWidth(std::string_view utf8) override { return static_cast<int>(utf8.size()); }
    int TextHeight(std::string_view) override { return 16; }
    int NarrowestCharWidth() override { return 1; }
};

inline double Best(const std::function<void()>& run)
{
    double best = 1e30;
    for (int round = 0; round < 3; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

inline std::string MakeText(size_t size)
{
    static const char* const kWords[] = {"the",   "viewer", "lays", "out",     "lines,", "of",   "text",    "and",
                                         "wraps", "them",   "at",   "spaces;", "a",      "file", "without", "end."};
    std::mt19937 random(7);
    std::string text;
    text.reserve(size + 200);
    while (text.size() < size)
    {
        const int words = 3 + static_cast<int>(random() % 30);
        for (int word = 0; word < words; ++word)
        {
            text += kWords[random() % 16];
            text += ' ';
        }
        text += random() % 8 == 0 ? "\r\n" : "\n";
    }
    text.resize(size);
    return text;
}

// The yardstick: the line feeds of the bytes found by memchr, `unit` bytes a character.
inline int64_t ScanNewlines(const std::string& bytes, size_t unit)
{
    int64_t lines = 0;
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)))) != nullptr)
    {
        ++lines;
        at += unit;
        if (at >= end)
            break;
    }
    return lines;
}

} // namespace viewerbench
