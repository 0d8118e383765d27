// Paging through a large file as the user does with Page Down: each page laid out as a paint lays it
// out (the lines' text, the line starts), then PageDown, from the first page to the last, in text,
// wrap and hex mode; beside a memchr newline scan over the same bytes, and for hex a bare dump of
// them (offset, values, characters into one buffer a row). Best of three rounds; the ratios are
// ours / yardstick.
#include "ViewerBenchSupport.h"
#include "viewer/ViewerCore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace
{

using namespace viewer;

struct Paged
{
    int64_t pages = 0;
    int64_t lines = 0;
};

Paged PageThrough(const std::string& bytes, TViewerControlMode mode)
{
    viewerbench::CharacterMeasurer measurer;
    TViewerCore core;
    core.SetMeasurer(&measurer);
    core.SetViewerMode(mode);
    core.SetEncoding(TViewerEncoding::veUtf8);
    core.AttachData(std::make_unique<TViewerMemoryData>(TViewerDataKind::Mapped,
                                                        reinterpret_cast<const uint8_t*>(bytes.data()),
                                                        static_cast<int64_t>(bytes.size())),
                    "bench");
    // A window of 50 rows of 120 characters.
    core.SetViewSize(120 + core.LeftMargin(), 50 * 16);
    core.UpdateTextMetrics();
    Paged paged;
    for (int64_t last = -1; core.Position() != last; ++paged.pages)
    {
        last = core.Position();
        paged.lines += static_cast<int64_t>(core.LayoutPage().lines.size());
        core.PageDown();
    }
    return paged;
}

// Rows of 16 bytes as "offset: values  characters", the plainest way.
int64_t BareHexDump(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    int64_t total = 0;
    char row[100];
    for (size_t at = 0; at < bytes.size(); at += 16)
    {
        int length = std::snprintf(row, sizeof row, "%08zX: ", at);
        const size_t count = std::min<size_t>(16, bytes.size() - at);
        for (size_t k = 0; k < count; ++k)
        {
            const auto value = static_cast<unsigned char>(bytes[at + k]);
            row[length++] = kDigits[value >> 4];
            row[length++] = kDigits[value & 15];
            row[length++] = ' ';
        }
        row[length++] = ' ';
        for (size_t k = 0; k < count; ++k)
        {
            const auto value = static_cast<unsigned char>(bytes[at + k]);
            row[length++] = value < 32 ? '.' : static_cast<char>(value);
        }
        total += length + row[length / 2];
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t size = (argc > 1 ? std::stoull(argv[1]) : 64) << 20;
    const std::string text = viewerbench::MakeText(size);
    const struct
    {
        const char* name;
        TViewerControlMode mode;
    } cases[] = {
        {"text", TViewerControlMode::vcmText},
        {"wrap 120", TViewerControlMode::vcmWrap},
        {"hex", TViewerControlMode::vcmHex},
    };
    std::printf("paging through %zu MiB of UTF-8 text, 50 rows a page, best of 3\n", size >> 20);
    bool right = true;
    for (const auto& test : cases)
    {
        Paged paged;
        int64_t breaks = 0;
        const double ours = viewerbench::Best([&] { paged = PageThrough(text, test.mode); });
        const double scan = viewerbench::Best([&] { breaks = viewerbench::ScanNewlines(text, 1); });
        std::printf("%-9s %7.3f s (%lld pages, %lld lines, %.1f us a page)  newline scan %7.3f s (%lld breaks)  "
                    "ratio %.1f",
                    test.name, ours, static_cast<long long>(paged.pages), static_cast<long long>(paged.lines),
                    ours / static_cast<double>(paged.pages) * 1e6, scan, static_cast<long long>(breaks), ours / scan);
        if (test.mode == TViewerControlMode::vcmHex)
        {
            int64_t dumped = 0;
            const double dump = viewerbench::Best([&] { dumped = BareHexDump(text); });
            std::printf("  bare dump %7.3f s (%lld)  ratio %.1f", dump, static_cast<long long>(dumped), ours / dump);
        }
        std::printf("\n");
        // Paging reached the end: at least every line (a break and one after the last; a hex row 16
        // bytes) was passed (pages overlap by a line, so more are counted).
        const int64_t least =
            test.mode == TViewerControlMode::vcmHex ? static_cast<int64_t>((text.size() + 15) / 16) : breaks + 1;
        if (paged.lines < least || paged.pages == 0)
        {
            std::printf("%s: paged %lld lines where the text has %lld: the timing is void\n", test.name,
                        static_cast<long long>(paged.lines), static_cast<long long>(least));
            right = false;
        }
    }
    return right ? 0 : 1;
}
