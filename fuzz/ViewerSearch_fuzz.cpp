// The viewer's character search on arbitrary bytes in every encoding, both directions and both case
// rules, against a brute force: decode every character from the data start, and compare the needle
// at each character start.
#include "platform/rtl/Utf8Case.h"
#include "viewer/ViewerCore.h"
#include "viewer/ViewerTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace viewer;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Decoded
{
    int64_t position;
    std::string text;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // The encoding, the direction and case rule, the start, the needle's length; then the needle
    // (or, with the first flag bit clear, a piece of the data as the needle) and the data.
    const auto encoding = static_cast<TViewerEncoding>(1 + data[0] % (kViewerEncodingCount - 1));
    const bool backwards = (data[1] & 1) != 0;
    const bool caseSensitive = (data[1] & 2) != 0;
    const bool needleFromData = (data[1] & 4) != 0;
    const int startChoice = data[2];
    const size_t needleLength = 1 + data[3] % 12;
    data += 4;
    size -= 4;
    std::string needle;
    if (!needleFromData)
    {
        const size_t taken = std::min(needleLength, size);
        needle.assign(reinterpret_cast<const char*>(data), taken);
        data += taken;
        size -= taken;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() > 4096)
        return 0;

    testing_support::FixedWidthMeasurer measurer;
    TViewerCore core;
    core.SetMeasurer(&measurer);
    core.SetViewerMode(TViewerControlMode::vcmText);
    core.SetEncoding(encoding);
    auto generated = testing_support::GeneratedData::Of(bytes);
    testing_support::GeneratedData* reader = generated.get();
    core.AttachData(std::move(generated), "fuzz");

    // Every character from the start, as the search decodes it.
    std::vector<Decoded> characters;
    for (int64_t pos = core.LowLimit(); pos < core.HighLimit();)
    {
        std::string text;
        int length = 0;
        core.GetNextCharAsUtf8(pos, text, length);
        if (length < 1)
            break;
        characters.push_back({pos, text});
        pos += length;
    }
    if (needleFromData)
    {
        // Characters of the data make a needle that is found.
        const size_t from = characters.empty() ? 0 : startChoice % characters.size();
        for (size_t k = from; k < characters.size() && k < from + needleLength; ++k)
            needle += characters[k].text;
    }
    if (needle.empty())
        return 0;

    std::vector<std::string> wanted;
    for (size_t at = 0; at < needle.size();)
    {
        size_t end = at + 1;
        while (end < needle.size() && (static_cast<unsigned char>(needle[end]) & 0xC0) == 0x80)
            ++end;
        wanted.push_back(caseSensitive ? needle.substr(at, end - at) : rtl::Utf8LowerCase(needle.substr(at, end - at)));
        at = end;
    }
    const int64_t limit = core.HighLimit() - static_cast<int64_t>(core.ConvertFromUTF8(needle).size());
    auto matchesAt = [&](size_t index)
    {
        if (characters[index].position > limit || index + wanted.size() > characters.size())
            return false;
        for (size_t k = 0; k < wanted.size(); ++k)
        {
            const std::string& text = characters[index + k].text;
            if ((caseSensitive ? text : rtl::Utf8LowerCase(text)) != wanted[k])
                return false;
        }
        return true;
    };

    // Starts at character starts, at the data's ends and past the end.
    int64_t start = core.HighLimit() + startChoice % 3 * 5;
    if (!characters.empty() && startChoice % 4 != 0)
        start = characters[static_cast<size_t>(startChoice) % characters.size()].position;
    else if (!backwards)
        start = core.LowLimit();
    int64_t expected = -1;
    if (backwards)
    {
        for (size_t index = characters.size(); index-- > 0;)
            if (characters[index].position <= start && matchesAt(index))
            {
                expected = characters[index].position;
                break;
            }
    }
    else
    {
        for (size_t index = 0; index < characters.size(); ++index)
            if (characters[index].position >= start && matchesAt(index))
            {
                expected = characters[index].position;
                break;
            }
    }
    Check(core.FindUtf8Text(start, needle, caseSensitive, backwards) == expected);
    Check(!reader->outOfRange);
    return 0;
}
