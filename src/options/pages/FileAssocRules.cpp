/*
 * Holds the list and text rules behind editing file types: their extensions, the style of their
 * file names, the names of their actions and the hint text. Extension edits change the caller's
 * vector in place and return the index to select, and replacing an extension is a removal followed
 * by the same insertion that adding uses. File names are expanded first and restyled only for the
 * kinds the style selects.
 */
#include "options/pages/FileAssocRules.h"

#include "config/FileAssociations.h"
#include "foundation/PathUtils.h"
#include "options/pages/PluginsRules.h"

#include <algorithm>

namespace options
{
namespace
{

bool SameAscii(std::string_view a, std::string_view b)
{
    // Only A to Z are folded; any other byte, those of UTF-8 letters included, must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y)
                                              {
                                                  const auto lower = [](char c)
                                                  { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
                                                  return lower(x) == lower(y);
                                              });
}

int IndexOf(const std::vector<std::string>& extensions, std::string_view extension)
{
    for (size_t i = 0; i < extensions.size(); ++i)
        if (SameAscii(extensions[i], extension))
            return static_cast<int>(i);
    return -1;
}

// What names no file: the internal programs, the output marker and the program's own commands.
bool NamesNoFile(std::string_view command)
{
    return command.empty() || command.front() == '{' || command.starts_with("<?") || command.starts_with("cm_");
}

} // namespace

// Splits the answer at "|" and inserts each new piece in the order typed, returning the index of
// the last non-empty piece, or -1 when there is none. With {txt, log}, "md|TXT|ini" and `at` 1, md
// goes in at 1, TXT is found at 0, and ini goes in at 2: the list becomes txt, md, ini, log and 2
// is returned.
int InsertAddExtensions(std::vector<std::string>& extensions, std::string_view answer, int at)
{
    int selected = -1;
    size_t start = 0;
    while (start <= answer.size())
    {
        // Without a further bar the piece runs to the end, and `start` then passes the size, which
        // ends the loop.
        const size_t end = std::min(answer.find('|', start), answer.size());
        const std::string_view piece = answer.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        if (const int found = IndexOf(extensions, piece); found >= 0)
        {
            selected = found;
            continue;
        }
        // An `at` out of range means append; it is resolved here, against the size the list has by
        // now.
        if (at < 0 || at > static_cast<int>(extensions.size()))
            at = static_cast<int>(extensions.size());
        extensions.insert(extensions.begin() + at, std::string(piece));
        selected = at;
        // Moving on keeps the next piece behind this one instead of in front of it.
        ++at;
    }
    return selected;
}

int EditExtension(std::vector<std::string>& extensions, int index, std::string_view answer)
{
    if (index < 0 || index >= static_cast<int>(extensions.size()))
        return -1;
    // The comparison is exact, so a change of case alone still counts as an edit.
    if (extensions[static_cast<size_t>(index)] == answer)
        return index;
    const bool wasLast = index + 1 == static_cast<int>(extensions.size());
    // The old entry goes first; otherwise "TXT" typed over "txt" would be found as a duplicate and
    // the old spelling kept.
    extensions.erase(extensions.begin() + index);
    const int selected = InsertAddExtensions(extensions, answer, wasLast ? -1 : index);
    // An answer with no pieces just deletes the entry and selects its neighbour: emptying index 2
    // of three gives min(2, 1) = 1, and emptying the only entry gives -1.
    return selected >= 0 ? selected : std::min(index, static_cast<int>(extensions.size()) - 1);
}

std::string ApplyFileNameStyle(TFileNameKind kind, std::string_view name, const TFileNameStyle& style)
{
    std::string full = ExpandPluginPath(name);
    // Each kind owns the bit at its enum value. A kind whose bit is clear still comes back
    // expanded, not as it was passed in.
    if ((style.modifierElements & (1 << static_cast<int32_t>(kind))) == 0)
        return full;
    return ApplyPluginPathStyle(full, style.style, style.relativeTo);
}

void ApplyFileNameStyleToAll(config::TExts& exts, const TFileNameStyle& style)
{
    const auto apply = [&style](TFileNameKind kind, std::string& value)
    {
        // Restyling an empty value or an internal command as a path would change what it means, so
        // these stay untouched.
        if (!NamesNoFile(value))
            value = ApplyFileNameStyle(kind, value, style);
    };
    for (size_t i = 0; i < exts.Count(); ++i)
    {
        config::TExtAction& type = exts.GetItem(i);
        apply(TFileNameKind::Icon, type.iconFile);
        for (const auto& action : type.actions)
        {
            apply(TFileNameKind::Command, action->command);
            apply(TFileNameKind::StartPath, action->startPath);
        }
    }
}

std::string ActionNameOf(int item, std::string_view customName, std::string_view programFileName)
{
    static constexpr const char* kNames[] = {"Open", "View", "Edit"};
    // The low two bits choose the kind and kActionWith is tested apart from them. The table covers
    // 0 to 2 only, so kActionCustom has to catch 3.
    const int kind = item & 3;
    std::string name = kind == kActionCustom ? std::string(customName) : std::string(kNames[kind]);
    if ((item & kActionWith) != 0 && !programFileName.empty())
        name += " with " + foundation::ExtractNamePart(programFileName);
    return name;
}

std::string ActionProgramDialogTitle(int item, std::string_view customName)
{
    static constexpr const char* kQuoted[] = {" \"Open\"...", " \"View\"...", " \"Edit\"..."};
    const int kind = item & 3;
    std::string title = "Select executable file for";
    if (kind == kActionCustom)
        title += " \"" + std::string(customName) + "\"...";
    else
        title += kQuoted[kind];
    return title;
}

std::string NewFileTypeName(std::string_view extension)
{
    std::string upper(extension);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return upper + " files";
}

std::vector<std::string> HintToLines(std::string_view hint)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The separator is a backslash followed by the letter n, two characters, not a line break;
    // hence the step of 2.
    for (size_t at = hint.find("\\n"); at != std::string_view::npos; at = hint.find("\\n", start))
    {
        lines.emplace_back(hint.substr(start, at - start));
        start = at + 2;
    }
    // A separator at the very end adds no empty last line, whereas two in a row do give an empty
    // line between them.
    if (start < hint.size())
        lines.emplace_back(hint.substr(start));
    return lines;
}

std::string LinesToHint(const std::vector<std::string>& lines)
{
    std::string hint;
    for (size_t i = 0; i < lines.size(); ++i)
        hint += (i == 0 ? "" : "\\n") + lines[i];
    return hint;
}

} // namespace options
