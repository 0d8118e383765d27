// Command lines for the external archivers: their templates expanded with the archive, the entries,
// the target, a password and the rest, and the error level a template allows. No value can add an
// option or split an argument; the password never reaches the line meant for a log.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace filesources
{

class TFiles;

// A name that no command line of an archiver can carry safely.
RTL_DECLARE_EXCEPTION(EArchiverCommandError, rtl::Exception);

// What "%F" and the list files name: the files being packed, on the local disk, or entries of the
// archive, which the archiver would read as an option when they begin with '-' or '@'.
enum class ArchiverNames
{
    LocalFiles,
    ArchiveEntries
};

struct TArchiverCommandArgs
{
    std::string archiveName;
    // Null: "%L" and "%l" expand to nothing.
    const TFiles* files = nullptr;
    std::string fileName;
    std::string targetPath;
    std::string listFileName;
    std::string password;
    std::string volumeSize;
    std::string customParams;
    ArchiverNames names = ArchiverNames::ArchiveEntries;
};

struct TArchiverCommand
{
    std::string line;
    // The same line with the password masked: the only form that may be logged or shown.
    std::string logLine;
};

// Raises EArchiverCommandError for a name holding '"', and for an archive entry beginning with '-' or
// '@' given as "%F"; a local file so named goes in as ".\" + name. Writes the list file when the
// template names one (a list file that can't be written expands to nothing).
TArchiverCommand FormatArchiverCommand(const std::string& archiver, std::string_view command,
                                       const TArchiverCommandArgs& args);

// Takes the first "%E" and the digits after it out of `command`; their number, 0 without them.
int32_t ExtractErrorLevel(std::string& command);

// UTF-8 to the ANSI code page and on to the OEM one, as a console program reads its input; the ANSI
// text when the OEM conversion fails.
std::string UTF8ToConsole(std::string_view text);

// The value as one argument by the C run-time's rules, quoted only when it holds a blank, a tab or '"'.
std::string QuoteArchiverArgument(std::string_view value);

namespace detail
{
// The path in the ANSI code page, its short name when characters would be lost and it has one.
std::string ArchiverAnsiFileName(const std::string& path);
} // namespace detail

} // namespace filesources
