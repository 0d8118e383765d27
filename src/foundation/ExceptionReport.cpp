#include "foundation/ExceptionReport.h"

#include "foundation/ResourceStrings.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/rtl/Format.h"

#include <cstdio>

namespace foundation
{

namespace
{
constexpr const char* kLineEnd = "\r\n";

const ResourceString rsUnhandledExceptionMessage{
    "ulng.rsunhandledexceptionmessage",
    "Please report this error to the bug tracker with a description of what you were doing and the following "
    "file:%sPress %s to continue or %s to abort the program."};

std::string WithoutAccelerators(std::string_view caption)
{
    std::string result(caption);
    std::erase(result, '&');
    return result;
}
constexpr std::string_view kEntryStart = "--------------- ";
} // namespace

std::string BuildExceptionReport(const ExceptionDescription& exception, const std::vector<std::string>& traceLines)
{
    std::string report = "Unhandled exception:";
    if (exception.isException)
        report += " " + exception.className + ": " + exception.message;
    report += kLineEnd;
    report += "  Stack trace:";
    report += kLineEnd;
    for (const std::string& line : traceLines)
        report += line + kLineEnd;
    return report;
}

std::string FormatErrorFileEntry(const LocalTime& time, const VersionTexts& versions, unsigned long processId,
                                 const std::string& report, const ExceptionDescription& exception,
                                 const std::vector<std::string>& traceLines)
{
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%02d-%02d-%04d, %02d:%02d:%02d", time.day, time.month, time.year, time.hour,
                  time.minute, time.second);
    std::string entry = std::string(kEntryStart) + stamp + " ---------------" + kLineEnd;
    entry += "| RV v" + versions.ProgramVersionText + " Rev. " + versions.Revision + " -- x86_64-Win64-" +
             versions.WidgetSetName + kLineEnd;
    entry += "| " + versions.OSVersionText;
    if (!versions.WidgetSetLibraryText.empty())
        entry += " -- " + versions.WidgetSetLibraryText;
    entry += " | PID " + std::to_string(processId) + kLineEnd;
    if (!report.empty())
        entry += report + kLineEnd;
    else
    {
        entry += exception.isException ? "Unhandled exception: " + exception.className + ": " + exception.message
                                       : std::string("Unhandled exception");
        entry += kLineEnd;
        entry += "  Stack trace:";
        entry += kLineEnd;
        for (const std::string& line : traceLines)
            entry += line + kLineEnd;
    }
    entry += kLineEnd;
    return entry;
}

ErrorFileTrim TrimErrorFile(std::string_view content, size_t room, size_t limit)
{
    ErrorFileTrim result;
    if (content.size() + room <= limit)
        return result;
    result.trim = true;
    // Half the limit goes to the newest entries, so that the file is not rewritten at every entry.
    const size_t keep = room < limit ? (limit - room) / 2 : 0;
    if (keep == 0)
        return result;
    const size_t from = content.size() - keep; // content is longer than keep: it overflowed the limit
    const size_t boundary = content.find(std::string(kLineEnd) + std::string(kEntryStart), from - 1);
    if (boundary != std::string_view::npos)
        result.kept = std::string(content.substr(boundary + 2));
    return result;
}

std::string UnhandledExceptionMessage(std::string text, const std::string& errorFileName)
{
    // Text that is not UTF-8 came from a system message in the ANSI code page; the caller converts it.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, kLineEnd) == 0)
        text.resize(text.size() - 2);
    else if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const std::string fileLine = kLineEnd + errorFileName + kLineEnd + kLineEnd;
    return framework::rsMtError.Str() + ":" + kLineEnd + text + kLineEnd + kLineEnd +
           rtl::Format(rsUnhandledExceptionMessage.Text(), {fileLine, WithoutAccelerators(framework::rsMbIgnore.Text()),
                                                            WithoutAccelerators(framework::rsMbAbort.Text())});
}

} // namespace foundation
