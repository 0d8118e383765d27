/*
 * PrepareFileParameters fills a file's names into a parameter text in one pass from left to right,
 * and ConverterCommand then tells whether the finished text is a converter command and takes off
 * its markers.
 */
#include "fileviews/QuickViewLogic.h"

namespace fileviews
{

namespace
{

constexpr char kStopMarker = '\x10';

// Either slash separates: "C:\a\b.txt" gives "C:\a", and a bare "b.txt" gives an empty folder. The
// result points into the argument and must not outlive it.
std::string_view FolderOf(std::string_view fileName)
{
    const size_t slash = fileName.find_last_of("\\/");
    return slash == std::string_view::npos ? std::string_view() : fileName.substr(0, slash);
}

std::string_view NameOf(std::string_view fileName)
{
    const size_t slash = fileName.find_last_of("\\/");
    return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

} // namespace

std::string PrepareFileParameters(std::string_view parameters, std::string_view fileName)
{
    std::string result;
    result.reserve(parameters.size() + fileName.size());
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const char c = parameters[i];
        // A percent sign at the very end has no code after it and is copied.
        if (c != '%' || i + 1 >= parameters.size())
        {
            result += c;
            continue;
        }
        const char code = parameters[i + 1];
        if (code == kStopMarker)
        {
            result.append(parameters.substr(i + 2));
            break;
        }
        std::string_view value;
        switch (code)
        {
        case 'p':
            value = fileName;
            break;
        case 'f':
            value = NameOf(fileName);
            break;
        case 'd':
            value = FolderOf(fileName);
            break;
        case '%':
            result += '%';
            ++i;
            continue;
        default:
            // Only the percent sign is copied; the next round copies the unknown code, so "%x"
            // stays "%x".
            result += c;
            continue;
        }
        // In "%p" written between quotes, the result ends with one and the text goes on with the
        // other, so no second pair is added.
        const bool quotedAlready =
            !result.empty() && result.back() == '"' && i + 2 < parameters.size() && parameters[i + 2] == '"';
        if (quotedAlready)
            result.append(value);
        else
            result.append("\"").append(value).append("\"");
        ++i;
    }
    return result;
}

std::optional<std::string> ConverterCommand(std::string_view prepared)
{
    // More than 4 characters means the markers can't overlap and the command isn't empty:
    // "<?dir?>" has 7 and gives the 3 of "dir".
    if (prepared.size() <= 4 || prepared.substr(0, 2) != "<?" || prepared.substr(prepared.size() - 2) != "?>")
        return std::nullopt;
    return std::string(prepared.substr(2, prepared.size() - 4));
}

} // namespace fileviews
