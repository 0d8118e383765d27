// The scheme highlighter's scanning of 50 MB of C-like text, line by line as the editor asks for it,
// with a scheme of 200 key words, three ranges (a block comment, a line comment, a string) and two
// sets, against the floor: a bare loop that cuts the same lines at the same term characters and reads
// an attribute for every piece. Each is taken three times in turns and the best kept. Goal: at most
// 4 times the floor.
//
//   scheme_scan_bench [megabytes, default 50]
#include "editor/scheme/SynUniHighlighter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using namespace editor::scheme;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

const char* const kKeywords[] = {"int", "return", "while", "if", "else", "for", "struct", "static", "const", "void"};

std::vector<std::string> MakeLines(size_t bytes)
{
    std::mt19937 random(7);
    std::vector<std::string> lines;
    size_t total = 0;
    int serial = 0;
    while (total < bytes)
    {
        std::string line;
        switch (random() % 8)
        {
        case 0:
            line = "/* block comment about value" + std::to_string(serial) + " and its uses";
            break;
        case 1:
            line = "   that ends here */ int x" + std::to_string(serial) + " = 0x1f;";
            break;
        case 2:
            line = "    // a line comment with some words in it " + std::to_string(serial);
            break;
        case 3:
            line = "    puts(\"a string of text, " + std::to_string(serial) + " items\");";
            break;
        default:
            line = std::string("    ") + kKeywords[random() % 10] + " value" + std::to_string(serial) +
                   " = compute(word" + std::to_string(random() % 190) + ", " + std::to_string(random() % 100000) +
                   ") + other_name * 3;";
            break;
        }
        total += line.size() + 1;
        ++serial;
        lines.push_back(std::move(line));
    }
    return lines;
}

// The key words the scan must find, told from the lines themselves: two a plain line (its key word
// and its "wordN"), one after a block comment's end ("int"), none in comments and strings; a block
// comment runs from its line to the next line that ends it.
size_t ExpectedKeywords(const std::vector<std::string>& lines)
{
    size_t expected = 0;
    bool inComment = false;
    for (const std::string& line : lines)
    {
        if (line.starts_with("/* block"))
            inComment = true;
        else if (line.starts_with("   that ends here */"))
        {
            inComment = false;
            ++expected;
        }
        else if (!inComment && !line.starts_with("    // ") && !line.starts_with("    puts("))
            expected += 2;
    }
    return expected;
}

void BuildScheme(TSynUniSyn& highlighter)
{
    TSynRange& root = *highlighter.RootRange();
    std::string words;
    for (const char* keyword : kKeywords)
        words += std::string(keyword) + "\n";
    for (int i = 0; i < 190; ++i)
        words += "word" + std::to_string(i) + "\n";
    root.AddKeyList(std::make_unique<TSynKeyList>(words))->Name = "Keywords";
    root.AddSet(std::make_unique<TSynSet>(CharSetFromText("0123456789")))->Name = "Numbers";
    root.AddSet(std::make_unique<TSynSet>(CharSetFromText("0123456789abcdefx")))->Name = "Hex";
    root.AddRange(std::make_unique<TSynRange>("/*", "*/"))->Name = "Comment";
    TSynRange& lineComment = *root.AddRange(std::make_unique<TSynRange>("//", ""));
    lineComment.Rule.CloseOnEol = true;
    TSynRange& text = *root.AddRange(std::make_unique<TSynRange>("\"", "\""));
    text.Rule.CloseOnEol = true;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t megabytes = argc > 1 ? static_cast<size_t>(std::atoi(argv[1])) : 50;
    const std::vector<std::string> lines = MakeLines(megabytes * 1000 * 1000);
    TSynUniSyn highlighter;
    BuildScheme(highlighter);
    const TSynCharSet term = DefaultDelimiters() | AlwaysTermChars();
    framework::TSynHighlighterAttributes* attributes[2] = {highlighter.RootRange()->Attributes(),
                                                           highlighter.RootRange()->GetKeyList(0)->Attributes()};

    double best = 1e9;
    double bestFloor = 1e9;
    size_t tokens = 0;
    size_t keywords = 0;
    size_t pieces = 0;
    for (int round = 0; round < 3; ++round)
    {
        auto start = Clock::now();
        tokens = 0;
        keywords = 0;
        uintptr_t sink = 0;
        highlighter.ResetRange();
        for (size_t i = 0; i < lines.size(); ++i)
        {
            highlighter.SetLine(lines[i], static_cast<int>(i));
            while (!highlighter.GetEol())
            {
                const framework::TSynHighlighterAttributes* attribute = highlighter.GetTokenAttribute();
                sink += reinterpret_cast<uintptr_t>(attribute) + highlighter.GetTokenPos();
                keywords += attribute == attributes[1];
                ++tokens;
                highlighter.Next();
            }
        }
        best = std::min(best, Seconds(start));

        start = Clock::now();
        pieces = 0;
        for (const std::string& line : lines)
        {
            const size_t size = line.size();
            size_t at = 0;
            do
            {
                const size_t from = at;
                if (at < size && !term.test(static_cast<unsigned char>(line[at])))
                {
                    while (at < size && !term.test(static_cast<unsigned char>(line[at])))
                        ++at;
                }
                else if (at < size)
                    ++at;
                sink += reinterpret_cast<uintptr_t>(attributes[pieces & 1]) + from;
                ++pieces;
            } while (at < size);
        }
        bestFloor = std::min(bestFloor, Seconds(start));
        if (sink == 42)
            std::puts("");
    }
    std::printf("%zu MB, %zu lines: scheme scan %.3f s (%zu tokens, %.0f MB/s), floor %.3f s (%zu pieces), "
                "ratio %.2f (goal at most 4)\n",
                megabytes, lines.size(), best, tokens, static_cast<double>(megabytes) / best, bestFloor, pieces,
                best / bestFloor);
    const size_t expected = ExpectedKeywords(lines);
    std::printf("key words found %zu, in the text %zu\n", keywords, expected);
    if (keywords != expected || expected == 0)
    {
        std::printf("the scan found other key words than the text holds: the timing is void\n");
        return 1;
    }
    return 0;
}
