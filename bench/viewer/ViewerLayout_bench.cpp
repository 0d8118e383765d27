// Line layout over 256 MiB of text: every line of the file laid out from the first to the last, in
// text mode (cut at 1024 characters) and wrapped at 100 characters, UTF-8 and UTF-16LE, beside a
// plain newline scan (memchr) over the same bytes. Best of three rounds; the ratio is ours / scan.
#include "ViewerBenchSupport.h"
#include "viewer/ViewerCore.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace
{

using namespace viewer;
using viewerbench::Best;
using viewerbench::CharacterMeasurer;
using viewerbench::MakeText;
using viewerbench::ScanNewlines;

// CalcLineWidth moves pos on by reference, so the loop steps from line start to line start and
// counts the steps. The core is built anew in each call, so its set-up falls within the timed
// round.
int64_t LayOut(const std::string& bytes, TViewerEncoding encoding, TViewerControlMode mode)
{
    CharacterMeasurer measurer;
    TViewerCore core;
    core.SetMeasurer(&measurer);
    core.SetViewerMode(mode);
    core.SetEncoding(encoding);
    core.AttachData(std::make_unique<TViewerMemoryData>(TViewerDataKind::Mapped,
                                                        reinterpret_cast<const uint8_t*>(bytes.data()),
                                                        static_cast<int64_t>(bytes.size())),
                    "bench");
    // The measurer gives each byte a width of 1, so 100 past the left margin wraps at 100
    // characters.
    core.SetViewSize(100 + core.LeftMargin(), 800);
    core.UpdateTextMetrics();
    int64_t lines = 0;
    for (int64_t pos = core.LowLimit(); pos < core.HighLimit(); ++lines)
    {
        int64_t length = 0;
        const int64_t before = pos;
        core.CalcLineWidth(pos, core.HighLimit(), length);
        // A call that does not advance would loop forever. The break also skips the increment, so
        // the stuck line is not counted.
        if (pos <= before)
            break;
    }
    return lines;
}

// Puts each byte at an even index and leaves the odd ones zero: "the" becomes 74 00 68 00 65 00.
// This is UTF-16LE only for ASCII, which is all that MakeText writes.
std::string ToUtf16(const std::string& text)
{
    std::string wide(text.size() * 2, '\0');
    for (size_t index = 0; index < text.size(); ++index)
        wide[index * 2] = text[index];
    return wide;
}

} // namespace

int main(int argc, char** argv)
{
    // The argument counts MiB: 256 shifted by 20 is 268,435,456 bytes. One that is no number makes
    // stoull throw, and nothing here catches it.
    const size_t size = (argc > 1 ? std::stoull(argv[1]) : 256) << 20;
    const std::string text = MakeText(size);
    // Half the characters at two bytes each, so that both encodings are timed over about the same
    // number of bytes.
    const std::string wide = ToUtf16(MakeText(size / 2));
    struct Case
    {
        const char* name;
        const std::string* bytes;
        TViewerEncoding encoding;
        TViewerControlMode mode;
        // Bytes a character, by which ScanNewlines steps on after each line feed; with 2 it also
        // passes the zero byte.
        size_t unit;
    } cases[] = {
        {"UTF-8 text", &text, TViewerEncoding::veUtf8, TViewerControlMode::vcmText, 1},
        {"UTF-8 wrap 100", &text, TViewerEncoding::veUtf8, TViewerControlMode::vcmWrap, 1},
        {"UTF-16LE text", &wide, TViewerEncoding::veUtf16le, TViewerControlMode::vcmText, 2},
    };
    std::printf("line layout over %zu MiB, best of 3\n", size >> 20);
    bool right = true;
    for (const Case& test : cases)
    {
        int64_t lines = 0;
        int64_t breaks = 0;
        // Each round overwrites the count, so the check below sees the last round's.
        const double ours = Best([&] { lines = LayOut(*test.bytes, test.encoding, test.mode); });
        const double scan = Best([&] { breaks = ScanNewlines(*test.bytes, test.unit); });
        std::printf("%-16s layout %7.3f s (%lld lines, %.0f MiB/s)  newline scan %7.3f s (%lld breaks)  ratio %.1f\n",
                    test.name, ours, static_cast<long long>(lines),
                    static_cast<double>(test.bytes->size()) / ours / 1048576.0, scan, static_cast<long long>(breaks),
                    ours / scan);
        // A line a break and one after the last; wrapping only adds lines.
        const bool whole = test.mode == TViewerControlMode::vcmText ? lines == breaks + 1 : lines >= breaks + 1;
        // Without a single break the scan has found no lines to compare with, so the case is void
        // even if the counts agree.
        if (!whole || breaks == 0)
        {
            std::printf("%s: %lld lines for %lld breaks: the timing is void\n", test.name,
                        static_cast<long long>(lines), static_cast<long long>(breaks));
            // The other cases still run; one void case is enough for exit code 1.
            right = false;
        }
    }
    return right ? 0 : 1;
}
