// The statistics records of the operation kinds and the keeper that holds one under its lock: the
// worker stores new records, displays take copies, and speed and remaining time are computed from the
// copy taken at the last start (first start, resume, answered question), so waits never count.
#pragma once

#include "filesources/FileProperty.h"
#include "filesources/OperationServices.h"
#include "platform/rtl/DateTime.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace filesources
{

// Copy, copy-in, copy-out, move, split and combine.
struct TFileSourceCopyOperationStatistics
{
    std::string CurrentFileFrom;
    std::string CurrentFileTo;
    int64_t CurrentFileTotalBytes = 0;
    int64_t CurrentFileDoneBytes = 0;
    int64_t TotalFiles = 0;
    int64_t DoneFiles = 0;
    int64_t TotalBytes = 0;
    int64_t DoneBytes = 0;
    int64_t BytesPerSecond = 0;
    rtl::TDateTime RemainingTime = 0; // days
};

// A CurrentFileDoneBytes of -1 means unknown.
struct TFileSourceTestArchiveOperationStatistics
{
    std::string ArchiveFile;
    std::string CurrentFile;
    int64_t CurrentFileTotalBytes = 0;
    int64_t CurrentFileDoneBytes = 0;
    int64_t TotalFiles = 0;
    int64_t DoneFiles = 0;
    int64_t TotalBytes = 0;
    int64_t DoneBytes = 0;
    int64_t BytesPerSecond = 0;
    rtl::TDateTime RemainingTime = 0;
};

struct TFileSourceWipeOperationStatistics
{
    std::string CurrentFile;
    int64_t CurrentFileTotalBytes = 0;
    int64_t CurrentFileDoneBytes = 0;
    int64_t TotalFiles = 0;
    int64_t DoneFiles = 0;
    int64_t TotalBytes = 0;
    int64_t DoneBytes = 0;
    int64_t BytesPerSecond = 0;
    rtl::TDateTime RemainingTime = 0;
};

// The same fields as the wipe record, a type of its own.
struct TFileSourceCalcChecksumOperationStatistics : TFileSourceWipeOperationStatistics
{
};

struct TFileSourceDeleteOperationStatistics
{
    std::string CurrentFile;
    int64_t TotalFiles = 0;
    int64_t DoneFiles = 0;
    int64_t TotalBytes = 0;
    int64_t DoneBytes = 0;
    int64_t FilesPerSecond = 0;
    rtl::TDateTime RemainingTime = 0;
};

struct TFileSourceSetFilePropertyOperationStatistics
{
    std::string CurrentFile;
    int64_t TotalFiles = 0;
    int64_t DoneFiles = 0;
    int64_t FilesPerSecond = 0;
    rtl::TDateTime RemainingTime = 0;
};

struct TFileSourceCalcStatisticsOperationStatistics
{
    TFilePropertiesTypes SupportedProperties; // which totals mean something
    std::string CurrentFile;
    int64_t Files = 0;
    int64_t Directories = 0;
    int64_t Links = 0;
    int64_t Size = 0;              // negative: not available ("???")
    rtl::TDateTime OldestFile = 0; // 0 while none is known
    rtl::TDateTime NewestFile = 0;
    int64_t FilesPerSecond = 0;
};

// Computes speed and remaining time into `next` when its done counter moved since `stored`, from the
// counter at the last start; answers the new progress fraction when the record gives one.
std::optional<double> UpdateSpeed(TFileSourceCopyOperationStatistics& next,
                                  const TFileSourceCopyOperationStatistics& stored,
                                  const TFileSourceCopyOperationStatistics& atStart, rtl::TDateTime startTime,
                                  rtl::TDateTime now);
std::optional<double> UpdateSpeed(TFileSourceTestArchiveOperationStatistics& next,
                                  const TFileSourceTestArchiveOperationStatistics& stored,
                                  const TFileSourceTestArchiveOperationStatistics& atStart, rtl::TDateTime startTime,
                                  rtl::TDateTime now);
std::optional<double> UpdateSpeed(TFileSourceWipeOperationStatistics& next,
                                  const TFileSourceWipeOperationStatistics& stored,
                                  const TFileSourceWipeOperationStatistics& atStart, rtl::TDateTime startTime,
                                  rtl::TDateTime now);
std::optional<double> UpdateSpeed(TFileSourceDeleteOperationStatistics& next,
                                  const TFileSourceDeleteOperationStatistics& stored,
                                  const TFileSourceDeleteOperationStatistics& atStart, rtl::TDateTime startTime,
                                  rtl::TDateTime now);
std::optional<double> UpdateSpeed(TFileSourceSetFilePropertyOperationStatistics& next,
                                  const TFileSourceSetFilePropertyOperationStatistics& stored,
                                  const TFileSourceSetFilePropertyOperationStatistics& atStart,
                                  rtl::TDateTime startTime, rtl::TDateTime now);
// Only the files' speed: the job's size is unknown, the progress is not touched.
std::optional<double> UpdateSpeed(TFileSourceCalcStatisticsOperationStatistics& next,
                                  const TFileSourceCalcStatisticsOperationStatistics& stored,
                                  const TFileSourceCalcStatisticsOperationStatistics& atStart, rtl::TDateTime startTime,
                                  rtl::TDateTime now);

// One record, its copy at the last start, and their lock.
template <class TRecord> class TStatisticsKeeper
{
public:
    TStatisticsKeeper() = default;
    explicit TStatisticsKeeper(TRecord initial)
        : m_current(initial)
        , m_atStart(std::move(initial))
    {
    }

    TRecord Retrieve() const
    {
        std::lock_guard lock(m_lock);
        return m_current;
    }
    void CopyAtStart()
    {
        std::lock_guard lock(m_lock);
        m_atStart = m_current;
    }
    std::optional<double> Update(TRecord& next, rtl::TDateTime startTime)
    {
        std::lock_guard lock(m_lock);
        const std::optional<double> progress = UpdateSpeed(next, m_current, m_atStart, startTime, OperationNow());
        m_current = next;
        return progress;
    }

private:
    mutable std::mutex m_lock;
    TRecord m_current{};
    TRecord m_atStart{};
};

} // namespace filesources
