// What the packer-plug-in operations share: the names their progress callbacks are given, the
// arithmetic of an unpacking kind's progress, and their log lines and error questions. Windows only.
#pragma once

#include "filesources/FileSourceOperation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace filesources
{

// A plug-in's file name in UTF-8 (from the system code page or UTF-16); empty for none.
std::string WcxCallbackName(const char* name);
std::string WcxCallbackName(const char16_t* name);

// Extracting and testing: a positive size is bytes of the current file (never past its size);
// -1 to -100 a percentage of the whole, -1000 to -1100 of the current file (a total of 0 becomes
// -100, which the progress window draws as done of its magnitude).
template <class Record> void ApplyUnpackProgress(Record& statistics, int32_t size) noexcept
{
    if (size > 0)
    {
        statistics.CurrentFileDoneBytes =
            std::min(std::max<int64_t>(0, statistics.CurrentFileDoneBytes) + size, statistics.CurrentFileTotalBytes);
        statistics.DoneBytes += size;
    }
    else if (size >= -100 && size <= -1)
    {
        if (statistics.TotalBytes == 0)
            statistics.TotalBytes = -100;
        statistics.DoneBytes = int64_t{-size} * std::abs(statistics.TotalBytes) / 100;
    }
    else if (size >= -1100 && size <= -1000)
    {
        if (statistics.CurrentFileTotalBytes == 0)
            statistics.CurrentFileTotalBytes = -100;
        statistics.CurrentFileDoneBytes = int64_t{-size - 1000} * std::abs(statistics.CurrentFileTotalBytes) / 100;
    }
}

// A "Pack/Unpack" line of the operation log.
void LogWcxLine(const TFileSourceOperation& operation, const std::string& text, bool success);
// Logged as an error; then, unless errors are only logged or the code is not positive, asked with
// skip and abort (abort raises).
void ReportWcxError(TFileSourceOperation& operation, const std::string& text, int32_t code);

} // namespace filesources
