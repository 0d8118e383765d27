/*
 * Computes the speed, remaining time and progress fraction for each kind of statistics record.
 * TStatisticsKeeper::Update calls the overload for its record type with its lock held, passing the
 * new record, the stored one and the copy from the last start, and stores the new record
 * afterwards. The overloads choose the counter that drives the job, bytes or files, and write
 * their results into `next`. An empty answer means that the progress stays as it was. Nothing here
 * keeps state between calls.
 */
#include "filesources/FileSourceOperationStatistics.h"

#include "foundation/SizeFormat.h"

#include <limits>

namespace filesources
{

namespace
{

// Sources that don't know a size report -1; the copy and test kinds count such sizes as they are
// given, without the sign.
int64_t Magnitude(int64_t value) noexcept
{
    // The lowest int64_t has no positive counterpart, and negating it would overflow; the largest
    // value, one less than the true magnitude, stands in.
    if (value == std::numeric_limits<int64_t>::min())
        return std::numeric_limits<int64_t>::max();
    return value < 0 ? -value : value;
}

std::optional<double> Fraction(int64_t done, int64_t total) noexcept
{
    // No total, no fraction: dividing would give infinity or NaN as progress.
    if (total == 0)
        return std::nullopt;
    // Converted before dividing, as 3 / 4 in integers would be 0 and not 0.75. The result isn't
    // clamped: 12 of 10 gives 1.2.
    return static_cast<double>(done) / static_cast<double>(total);
}

// The speed of one counter into `speed` and `remaining`.
std::optional<double> CounterSpeed(int64_t doneAtStart, int64_t done, int64_t total, rtl::TDateTime startTime,
                                   rtl::TDateTime now, int64_t& speed, rtl::TDateTime& remaining)
{
    // The speed comes back through the reference, the remaining time as the return value. Both are
    // set even when a total of 0 leaves no fraction.
    remaining = foundation::ComputeSpeedAndEta(doneAtStart, done, total, startTime, now, speed);
    return Fraction(done, total);
}

template <class TRecord>
std::optional<double> ByteSpeed(TRecord& next, const TRecord& stored, const TRecord& atStart, rtl::TDateTime startTime,
                                rtl::TDateTime now, bool magnitudes)
{
    // Returns before writing anything, so `next` keeps the speed and time it came with, and the
    // keeper stores those. A worker that fills a fresh record for each update would show 0 here.
    if (next.DoneBytes == stored.DoneBytes)
        return std::nullopt;
    // Applied to all three counters alike, so -500 of -1000 becomes 500 of 1000, or 0.5.
    auto value = [magnitudes](int64_t v) { return magnitudes ? Magnitude(v) : v; };
    return CounterSpeed(value(atStart.DoneBytes), value(next.DoneBytes), value(next.TotalBytes), startTime, now,
                        next.BytesPerSecond, next.RemainingTime);
}

template <class TRecord>
std::optional<double> FileSpeed(TRecord& next, const TRecord& stored, const TRecord& atStart, rtl::TDateTime startTime,
                                rtl::TDateTime now)
{
    // Several updates within one large file leave the speed and time as they are until the next
    // file is done.
    if (next.DoneFiles == stored.DoneFiles)
        return std::nullopt;
    return CounterSpeed(atStart.DoneFiles, next.DoneFiles, next.TotalFiles, startTime, now, next.FilesPerSecond,
                        next.RemainingTime);
}

} // namespace

std::optional<double> UpdateSpeed(TFileSourceCopyOperationStatistics& next,
                                  const TFileSourceCopyOperationStatistics& stored,
                                  const TFileSourceCopyOperationStatistics& atStart, rtl::TDateTime startTime,
                                  rtl::TDateTime now)
{
    // A job of empty files moves no byte: its progress and time left follow the files done, the speed
    // in bytes stays the true 0.
    if (next.TotalBytes == 0 && next.TotalFiles > 0)
    {
        if (next.DoneFiles == stored.DoneFiles)
            return std::nullopt;
        // The copy record has no field for a speed in files, so this only receives the value and
        // is dropped. With 4 of 10 empty files done the progress is 0.4.
        int64_t filesPerSecond = 0;
        next.BytesPerSecond = 0;
        return CounterSpeed(atStart.DoneFiles, next.DoneFiles, next.TotalFiles, startTime, now, filesPerSecond,
                            next.RemainingTime);
    }
    // Also reached when both totals are 0; then Fraction gives no progress.
    return ByteSpeed(next, stored, atStart, startTime, now, true);
}

std::optional<double> UpdateSpeed(TFileSourceTestArchiveOperationStatistics& next,
                                  const TFileSourceTestArchiveOperationStatistics& stored,
                                  const TFileSourceTestArchiveOperationStatistics& atStart, rtl::TDateTime startTime,
                                  rtl::TDateTime now)
{
    return ByteSpeed(next, stored, atStart, startTime, now, true);
}

std::optional<double> UpdateSpeed(TFileSourceWipeOperationStatistics& next,
                                  const TFileSourceWipeOperationStatistics& stored,
                                  const TFileSourceWipeOperationStatistics& atStart, rtl::TDateTime startTime,
                                  rtl::TDateTime now)
{
    // Signs are kept here: the wipe and checksum counters are used as they stand.
    return ByteSpeed(next, stored, atStart, startTime, now, false);
}

std::optional<double> UpdateSpeed(TFileSourceDeleteOperationStatistics& next,
                                  const TFileSourceDeleteOperationStatistics& stored,
                                  const TFileSourceDeleteOperationStatistics& atStart, rtl::TDateTime startTime,
                                  rtl::TDateTime now)
{
    return FileSpeed(next, stored, atStart, startTime, now);
}

std::optional<double> UpdateSpeed(TFileSourceSetFilePropertyOperationStatistics& next,
                                  const TFileSourceSetFilePropertyOperationStatistics& stored,
                                  const TFileSourceSetFilePropertyOperationStatistics& atStart,
                                  rtl::TDateTime startTime, rtl::TDateTime now)
{
    return FileSpeed(next, stored, atStart, startTime, now);
}

std::optional<double> UpdateSpeed(TFileSourceCalcStatisticsOperationStatistics& next,
                                  const TFileSourceCalcStatisticsOperationStatistics& stored,
                                  const TFileSourceCalcStatisticsOperationStatistics& atStart, rtl::TDateTime startTime,
                                  rtl::TDateTime now)
{
    // The total is passed as 0 because it isn't known, and the returned remaining time is ignored,
    // as this record has no field for it.
    if (next.Files != stored.Files)
        foundation::ComputeSpeedAndEta(atStart.Files, next.Files, 0, startTime, now, next.FilesPerSecond);
    return std::nullopt;
}

} // namespace filesources
