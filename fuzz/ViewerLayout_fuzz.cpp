// Arbitrary bytes viewed in every encoding and mode with a fixed-width measurer: a step forward and
// back returns to its start, every position lies inside its line, moves stay within the limits, and
// nothing is read beyond the data (every read gets a buffer of exactly its size).
#include "viewer/ViewerCore.h"
#include "viewer/ViewerTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

using namespace viewer;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // The first bytes choose the encoding (never auto-detect), the mode and the layout settings.
    const auto encoding = static_cast<TViewerEncoding>(1 + data[0] % (kViewerEncodingCount - 1));
    const auto mode = static_cast<TViewerControlMode>(data[1] % 6);
    const int setting = data[2];
    const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

    testing_support::FixedWidthMeasurer measurer;
    TViewerCore core;
    core.SetMeasurer(&measurer);
    core.SetMaxTextWidth(80);
    core.SetTabSpaces(setting % 9);
    core.SetColCount(1 + setting / 128);
    core.SetViewSize(4 + (2 + setting % 60) * testing_support::FixedWidthMeasurer::kCharWidth, 10 * 16);
    core.SetViewerMode(mode);
    core.SetEncoding(encoding);
    auto generated = std::make_unique<testing_support::GeneratedData>(
        static_cast<int64_t>(bytes.size()),
        [&bytes](int64_t offset) { return static_cast<uint8_t>(bytes[static_cast<size_t>(offset)]); });
    testing_support::GeneratedData* reader = generated.get();
    core.AttachData(std::move(generated), "fuzz");
    core.UpdateTextMetrics();
    core.SetSelection(setting % 7, setting % 7 + setting % 13);

    const int64_t low = core.LowLimit();
    const int64_t high = core.HighLimit();
    int steps = 0;
    for (int64_t pos = low; pos < high && steps < 2048; ++steps)
    {
        int length = 0;
        core.GetNextCharAsAscii(pos, length);
        if (length == 0)
        {
            // Only a part of a code unit at the end of a dump is no character.
            Check(high - pos < ViewerUnitSize(encoding));
            break;
        }
        Check(pos + length <= high);
        int back = 0;
        core.GetPrevCharAsAscii(pos + length, back);
        Check(back == length);
        if (steps % 8 == 0)
        {
            const int64_t start = core.GetStartOfLine(pos);
            const int64_t end = core.GetEndOfLine(pos);
            Check(low <= start && start <= pos && pos <= end);
            int64_t moved = pos;
            core.MovePosition(moved, setting % 2 == 0 ? 3 : -3);
            Check(low <= moved && moved <= high);
            Check(core.GetStartOfNextLine(pos) <= high && core.GetStartOfPrevLine(pos) >= low);
        }
        pos += length;
    }
    core.LayoutPage();
    core.SetPosition(high);
    Check(core.Position() >= low && core.Position() <= high);
    core.LayoutPage();
    core.TransformText(low, high - low, setting);
    core.SetViewerMode(static_cast<TViewerControlMode>((data[1] + 1) % 6));
    core.LayoutPage();
    Check(!reader->outOfRange);
    return 0;
}
