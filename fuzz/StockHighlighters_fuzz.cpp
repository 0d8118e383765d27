// Random text through every stock lexer and the form files' highlighter (and the program's own), line
// by line from the top and again from a random line with the range kept there: every token moves on
// within its line, every line ends, and the second scan gives what the first gave from that line on.
#include "HighlighterFuzz.h"
#include "editor/highlighters/Highlighters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 4096)
        return 0;
    const auto& classes = editor::highlighters::HighlighterClasses();
    // The first byte picks the class, the second the line to start again from.
    const auto classInfo = classes[data[0] % classes.size()];
    const std::vector<std::string_view> lines =
        fuzzing::FuzzLines(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    auto fromTop = classInfo->create(nullptr);
    std::vector<fuzzing::ScannedLine> scanned;
    fromTop->ResetRange();
    for (size_t i = 0; i < lines.size(); ++i)
        scanned.push_back(fuzzing::ScanLineChecked(*fromTop, lines[i], static_cast<int>(i)));
    const size_t from = data[1] % lines.size();
    auto fromKept = classInfo->create(nullptr);
    fromKept->SetRange(from == 0 ? 0 : scanned[from - 1].range);
    for (size_t i = from; i < lines.size(); ++i)
    {
        if (!(fuzzing::ScanLineChecked(*fromKept, lines[i], static_cast<int>(i)) == scanned[i]))
        {
            std::fprintf(stderr, "%s: line %zu scans otherwise from its kept range\n", classInfo->languageName.c_str(),
                         i + 1);
            std::abort();
        }
    }
    return 0;
}
