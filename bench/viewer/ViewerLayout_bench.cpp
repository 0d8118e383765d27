// Line layout over 256 MiB of text: every line of the file laid out from the first to the last, in
// text mode (cut at 1024 characters) and wrapped at 100 characters, UTF-8 and UTF-16LE, beside a
// plain newline scan (memchr) over the same bytes. Best of three rounds; the ratio is ours / scan.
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

// Measures nothing: the text and wrap modes count characters, not pixels.
class CharacterMeasurer : public IViewerTextMeasurer
{
public:
    int TextWidth(std::string_view utf8) override { return static_cast<int>(utf8.size()); }
    int TextHeight(std::string_view) override { return 16; }
    int NarrowestCharWidth() override { return 1; }
};

double Best(const std::function<void()>& run)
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

std::string MakeText(size_t size)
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
    core.SetViewSize(100 + core.LeftMargin(), 800);
    core.UpdateTextMetrics();
    int64_t lines = 0;
    for (int64_t pos = core.LowLimit(); pos < core.HighLimit(); ++lines)
    {
        int64_t length = 0;
        const int64_t before = pos;
        core.CalcLineWidth(pos, core.HighLimit(), length);
        if (pos <= before)
            break;
    }
    return lines;
}

int64_t ScanNewlines(const std::string& bytes, size_t unit)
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
    const size_t size = (argc > 1 ? std::stoull(argv[1]) : 256) << 20;
    const std::string text = MakeText(size);
    const std::string wide = ToUtf16(MakeText(size / 2));
    struct Case
    {
        const char* name;
        const std::string* bytes;
        TViewerEncoding encoding;
        TViewerControlMode mode;
        size_t unit;
    } cases[] = {
        {"UTF-8 text", &text, TViewerEncoding::veUtf8, TViewerControlMode::vcmText, 1},
        {"UTF-8 wrap 100", &text, TViewerEncoding::veUtf8, TViewerControlMode::vcmWrap, 1},
        {"UTF-16LE text", &wide, TViewerEncoding::veUtf16le, TViewerControlMode::vcmText, 2},
    };
    std::printf("line layout over %zu MiB, best of 3\n", size >> 20);
    for (const Case& test : cases)
    {
        int64_t lines = 0;
        int64_t breaks = 0;
        const double ours = Best([&] { lines = LayOut(*test.bytes, test.encoding, test.mode); });
        const double scan = Best([&] { breaks = ScanNewlines(*test.bytes, test.unit); });
        std::printf("%-16s layout %7.3f s (%lld lines, %.0f MiB/s)  newline scan %7.3f s (%lld breaks)  ratio %.1f\n",
                    test.name, ours, static_cast<long long>(lines),
                    static_cast<double>(test.bytes->size()) / ours / 1048576.0, scan, static_cast<long long>(breaks),
                    ours / scan);
    }
    return 0;
}
