// Quoting of texts and the split of a command line into the program and its parameters.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <functional>
#include <string>
#include <string_view>

namespace foundation
{

// An error in a command line given by the user or a configuration.
RTL_DECLARE_EXCEPTION(EInvalidCommandLine, rtl::Exception);

// An opening quote without its closing one.
class EInvalidQuoting : public EInvalidCommandLine
{
public:
    EInvalidQuoting();
    using EInvalidCommandLine::EInvalidCommandLine;
    const char* ClassName() const noexcept override { return "EInvalidQuoting"; }
};

// Removes one pair of matching outer quotes (both '"' or both '\''); a lone quote gives "".
std::string StripQuotes(std::string_view text);
std::string QuoteText(std::string_view text);
std::string QuoteIfHasSpace(std::string_view text);
std::string JoinBySpace(std::string_view a, std::string_view b);
// The trimmed text without its double quotes when it is quoted; otherwise the text as it was.
std::string UnquoteTrimmed(std::string_view text);

struct ProgramAndArgs
{
    std::string program;
    std::string parameters;
};

// Tells whether a path names an existing file; the split asks it about unquoted lines with blanks.
using FileExistsFunction = std::function<bool(const std::string& path)>;

// A line starting with '"' takes the program up to the closing quote (none raises EInvalidQuoting);
// an unquoted line takes the longest part before a blank (or the whole line) that names an existing
// file (an unquoted "C:\Program Files\App\app.exe /x" runs app.exe, not "C:\Program"), else it is
// cut at its first space.
ProgramAndArgs SplitProgramAndArgs(std::string_view commandLine, const FileExistsFunction& fileExists = {});

} // namespace foundation
