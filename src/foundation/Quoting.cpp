/*
 * Adds, removes and interprets quotes in command-line texts. The small helpers work on one text
 * each and return new strings, so the caller's views need to live only for the call.
 * SplitProgramAndArgs cuts a whole line into program and parameters, by its quotes or by asking a
 * callback which files exist, and raises EInvalidQuoting when the opening quote is never closed.
 */
#include "foundation/Quoting.h"

#include "foundation/ResourceStrings.h"

namespace foundation
{

namespace
{

const ResourceString rsMsgInvalidQuoting{"ulng.rsmsginvalidquoting", "Invalid quoting"};

bool IsBlank(char c)
{
    // Control characters such as tab and line feed count as blanks too. The cast matters where
    // char is signed: UTF-8 bytes from 0x80 up would be negative there and be trimmed away.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

EInvalidQuoting::EInvalidQuoting()
    : EInvalidCommandLine(rsMsgInvalidQuoting.Str())
{
}

std::string StripQuotes(std::string_view text)
{
    // A lone quote is first and last character at once, so it is handled before the pair test,
    // which needs two characters.
    if (text.size() == 1 && (text[0] == '"' || text[0] == '\''))
        return {};
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

// Quotes inside the text are kept as they are, without escaping.
std::string QuoteText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

std::string QuoteIfHasSpace(std::string_view text)
{
    return text.find(' ') == std::string_view::npos ? std::string(text) : QuoteText(text);
}

std::string JoinBySpace(std::string_view a, std::string_view b)
{
    // An empty side brings no blank with it, so joining optional parts never leaves a leading or
    // trailing separator.
    if (b.empty())
        return std::string(a);
    if (a.empty())
        return std::string(b);
    std::string out(a);
    out += ' ';
    out += b;
    return out;
}

std::string UnquoteTrimmed(std::string_view text)
{
    const std::string_view trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '"' && trimmed.back() == '"')
        return trimmed.size() < 2 ? std::string() : std::string(trimmed.substr(1, trimmed.size() - 2));
    // The original comes back here, outer blanks included: only a quoted text is trimmed. Single
    // quotes don't count, unlike in StripQuotes.
    return std::string(text);
}

ProgramAndArgs SplitProgramAndArgs(std::string_view commandLine, const FileExistsFunction& fileExists)
{
    if (!commandLine.empty() && commandLine.front() == '"')
    {
        // The search starts behind the opening quote. For "C:\a b.exe" /x the program is C:\a
        // b.exe without its quotes and the parameters are /x.
        const size_t close = commandLine.find('"', 1);
        if (close == std::string_view::npos)
            throw EInvalidQuoting();
        ProgramAndArgs result{std::string(commandLine.substr(1, close - 1)), {}};
        // One separator after the quote is skipped; text that follows the quote directly is a parameter.
        size_t rest = close + 1;
        if (rest < commandLine.size() && commandLine[rest] == ' ')
            ++rest;
        result.parameters = std::string(commandLine.substr(rest));
        return result;
    }
    const size_t space = commandLine.find(' ');
    if (space == std::string_view::npos)
        return {std::string(commandLine), {}};
    // The longest existing file wins, so that a planted "C:\Program.exe" never stands in for
    // "C:\Program Files\...".
    if (fileExists)
    {
        if (fileExists(std::string(commandLine)))
            return {std::string(commandLine), {}};
        // Candidates are tried from the longest to the shortest. For a b c d the whole line is
        // asked first, then a b c, then a b; the cut at the first blank needs no question, since
        // it is the fallback below.
        for (size_t end = commandLine.rfind(' '); end != std::string_view::npos && end > space;
             end = commandLine.rfind(' ', end - 1))
        {
            // In a run of blanks only the first one is a candidate's end, so no path with a
            // trailing blank is asked about; the other blanks stay in front of the parameters.
            if (commandLine[end - 1] != ' ' && fileExists(std::string(commandLine.substr(0, end))))
                return {std::string(commandLine.substr(0, end)), std::string(commandLine.substr(end + 1))};
        }
    }
    return {std::string(commandLine.substr(0, space)), std::string(commandLine.substr(space + 1))};
}

} // namespace foundation
