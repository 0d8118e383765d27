/*
 * Pure string and number rules: icon references are split and joined, device numbers become drive
 * roots, and shortcut names, questions and titles are put together. Nothing here keeps state, so
 * the functions can be called in any order; the question's text comes from the resource strings.
 */
#include "controls/OSFormsRules.h"

#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

#include <charconv>

namespace controls
{

namespace
{

const foundation::ResourceString rsmsgfileexistsrwrt{"ulng.rsmsgfileexistsrwrt", "File %s exists, overwrite?"};

constexpr size_t kQuestionLineLength = 100;

} // namespace

bool SplitIconFileName(std::string_view name, std::string& path, int32_t& iconIndex)
{
    // The last comma counts, so a path may hold commas itself: "a,b.dll,3" gives "a,b.dll" and 3.
    const size_t comma = name.rfind(',');
    if (comma == std::string_view::npos || comma == 0 || comma + 1 == name.size())
        return false;
    const std::string_view number = name.substr(comma + 1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole rest must be a number that fits: "3x" and an overflowing value are refused.
    // Negative numbers pass.
    if (error != std::errc() || end != number.data() + number.size())
        return false;
    path = name.substr(0, comma);
    iconIndex = value;
    return true;
}

std::string JoinIconFileName(std::string_view path, int32_t iconIndex)
{
    return std::string(path) + ',' + std::to_string(iconIndex);
}

std::optional<std::string> NetworkDriveRoot(int32_t deviceNumber)
{
    if (deviceNumber < 1 || deviceNumber > 26)
        return std::nullopt;
    // 1 + 96 is 97, 'a'; 26 gives 'z'.
    return std::string(1, static_cast<char>(deviceNumber + 96)) + ":\\";
}

std::string JoinNetNames(const std::vector<std::string>& paths,
                         const std::function<std::string(const std::string& path)>& expandToUncPath)
{
    std::string text;
    for (const std::string& path : paths)
    {
        if (!text.empty())
            text += "\r\n";
        text += expandToUncPath(path);
    }
    return text;
}

std::string ProposedShortcutName(std::string_view targetFolder, std::string_view fileName)
{
    std::string_view stem = fileName;
    // Only the last extension goes: "a.tar.gz" proposes "a.tar.lnk". A leading dot starts no
    // extension, so ".profile" becomes ".profile.lnk".
    if (const size_t dot = stem.rfind('.'); dot != std::string_view::npos && dot != 0)
        stem = stem.substr(0, dot);
    // No separator is added: the folder must end with one.
    return std::string(targetFolder) + std::string(stem) + ".lnk";
}

std::string ShortcutOverwriteQuestion(std::string_view linkName)
{
    std::string broken;
    // A name of 250 gives pieces of 100, 100 and 50.
    for (size_t at = 0; at < linkName.size(); at += kQuestionLineLength)
    {
        if (at != 0)
            broken += '\n';
        broken += linkName.substr(at, kQuestionLineLength);
    }
    return rtl::Format(rsmsgfileexistsrwrt.Str(), {broken});
}

std::string MainWindowTitle(std::string_view title, bool elevated)
{
    return std::string(title) + (elevated ? " - Administrator" : "");
}

} // namespace controls
