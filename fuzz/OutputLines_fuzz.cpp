// Any output in pieces of any size: the lines and the remainder hold every byte but the end marks, in
// order, and no line is longer than the cut.
#include "filesources/archives/MultiArchiveParser.h"

#include <cstdlib>
#include <string>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string WithoutEndMarks(std::string_view text)
{
    std::string result;
    for (char c : text)
        if (c != '\r' && c != '\n')
            result.push_back(c);
    return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = data[0] + 1u;
    const std::string_view output(reinterpret_cast<const char*>(data + 1), size - 1);
    filesources::TOutputLineSplitter splitter;
    std::string joined;
    std::string line;
    size_t lines = 0;
    for (size_t at = 0; at < output.size(); at += piece)
    {
        splitter.Append(output.substr(at, piece));
        while (splitter.NextLine(line))
        {
            Check(line.find_first_of("\r\n") == std::string::npos);
            Check(line.size() <= filesources::TOutputLineSplitter::kMaxOutputLine);
            joined += line;
            ++lines;
        }
        // A prompt check looks at the remainder between reads.
        Check(splitter.Remainder().find_first_of("\r\n") == std::string_view::npos ||
              splitter.Remainder().size() >= filesources::TOutputLineSplitter::kMaxOutputLine);
    }
    joined += splitter.TakeRemainder();
    Check(joined == WithoutEndMarks(output));
    Check(lines <= output.size());
    return 0;
}
