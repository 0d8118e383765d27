// Two short sequences over a small alphabet (so that there are many ties) through the line and the
// character engine: both scripts must take every element once and in order and be shortest, as a
// brute-force longest common subsequence says, and the line engine's nesting must stay within its bound.
#include "editor/diff/DiffCheck.h"
#include "editor/diff/DiffOND.h"
#include "editor/diff/DiffONP.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

void Fail(const char* engine, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", engine, what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte chooses the alphabet (2 to 5 values) and the second where the first sequence ends.
    const int alphabet = 2 + data[0] % 4;
    const size_t body = size - 2;
    const size_t split = body == 0 ? 0 : data[1] % (body + 1);
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    for (size_t i = 0; i < body && i < 200; ++i)
        (i < split ? first : second).push_back(data[2 + i] % alphabet);

    editor::diff::uDiffOND::TDiff lines;
    if (!lines.Execute(first, second))
        Fail("line engine", "Execute returned false");
    std::string wrong = difftest::CheckScript(first, second, lines.AllEntries(), lines.Counts());
    if (!wrong.empty())
        Fail("line engine", wrong);
    if (lines.Depth() > difftest::DepthBound(difftest::EditDistance(lines.Counts())))
        Fail("line engine", "nesting " + std::to_string(lines.Depth()) + " beyond its bound");

    editor::diff::uDiffONP::TDiff characters;
    if (!characters.Execute(first, second))
        Fail("character engine", "Execute returned false");
    wrong = difftest::CheckScript(first, second, characters.AllEntries(), characters.Counts());
    if (!wrong.empty())
        Fail("character engine", wrong);
    return 0;
}
