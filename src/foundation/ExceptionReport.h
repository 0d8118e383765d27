// The texts of an unhandled-exception report: the error-file entry with its version lines and back
// trace, the report of a worker thread, the dialog's message, and keeping the error file to its size.
// Pure text work; Exceptions does the writing, the showing and the capturing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

// The version texts that head every entry; the main window fills them at start-up.
struct VersionTexts
{
    std::string ProgramVersionText;
    std::string Revision = "Unknown";
    std::string WidgetSetName = "win32/win64";
    std::string OSVersionText;
    std::string WidgetSetLibraryText;
};

struct LocalTime
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// What is known of the exception: its class name and message, when it is an exception object at all.
struct ExceptionDescription
{
    bool isException = false;
    std::string className;
    std::string message;
};

// "Unhandled exception: Class: message", "  Stack trace:" and one line a frame, each ended by CR LF.
std::string BuildExceptionReport(const ExceptionDescription& exception, const std::vector<std::string>& traceLines);

// One entry of the error file. With a report text the entry carries it unchanged; without one it
// describes `exception` with `traceLines`.
std::string FormatErrorFileEntry(const LocalTime& time, const VersionTexts& versions, unsigned long processId,
                                 const std::string& report, const ExceptionDescription& exception,
                                 const std::vector<std::string>& traceLines);

// The part of an error file to keep so that `room` more bytes fit within `limit`: the newest whole
// entries. Empty when nothing needs to go (the file is appended to as it is).
struct ErrorFileTrim
{
    bool trim = false;
    std::string kept;
};
ErrorFileTrim TrimErrorFile(std::string_view content, size_t room, size_t limit);

// The text of the unhandled-exception dialog.
std::string UnhandledExceptionMessage(std::string text, const std::string& errorFileName);

} // namespace foundation
