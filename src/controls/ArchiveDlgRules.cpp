/*
 * Turns text, file lists and flags into the values the pack and extract dialogs show, without
 * touching a control or keeping state between calls. Names and paths come back as new strings, and
 * the tar rule as a set of states for the caller to apply.
 */
#include "controls/ArchiveDlgRules.h"

#include "filesources/FileSourceUtil.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/AsciiCase.h"

namespace controls
{

namespace
{

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && rtl::EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::string PackExtensionFor(std::string_view text, bool tarFirst)
{
    // With tarFirst, "gz" and ".gz" both give ".tar.gz", while ".tar.gz" stays as it is. Without
    // it the prefix is empty and matches a dotted text, which then returns unchanged.
    const std::string prefix = tarFirst ? ".tar" : "";
    if (text.empty() || text.front() != '.')
        return prefix + "." + std::string(text);
    if (StartsWithNoCase(text, prefix))
        return std::string(text);
    return prefix + std::string(text);
}

std::string ReplaceNameEnding(std::string_view name, std::string_view previous, std::string_view next)
{
    // Case counts here. An empty `previous` matches whatever the name is, so `next` is then simply
    // appended.
    if (name.size() < previous.size() || name.substr(name.size() - previous.size()) != previous)
        return std::string(name);
    return std::string(name.substr(0, name.size() - previous.size())) + std::string(next);
}

bool HasFolder(const filesources::TFiles& files)
{
    for (const filesources::TFile* file : files)
        if (file->IsDirectory() || file->IsLinkToDirectory())
            return true;
    return false;
}

std::string ProposeArchiveName(const filesources::TFiles& files)
{
    if (files.GetCount() == 1)
        return files[0]->GetNameNoExt();
    // The trailing delimiter goes first, since the last component would otherwise be the nothing
    // after it.
    std::string name = foundation::ExtractNamePart(foundation::StripTrailingDelimiter(files.GetPath()));
    // "C:" is no name: the root of a drive gives none.
    if (name.find(':') != std::string::npos)
        name.clear();
    return name.empty() ? "archive" : name;
}

TTarRuleStates ApplyTarRule(bool oneFileOnly, bool hasFolder, int fileCount, std::string_view type)
{
    TTarRuleStates states;
    if (oneFileOnly && hasFolder)
    {
        states.putInTarChecked = true;
        states.putInTarEnabled = false;
        states.touchesSeparate = false;
    }
    else if (oneFileOnly)
    {
        // One file ticks the separate box, three files tick the tar box, and a count of 0 ticks
        // neither.
        states.separateChecked = fileCount == 1;
        states.putInTarChecked = fileCount > 1;
    }
    else
    {
        const std::string lower = rtl::AsciiLowerCase(type);
        // "tar" and "tar.gz" already say tar, so the box that would add it is disabled.
        states.putInTarEnabled = !(lower == "tar" || lower.starts_with("tar."));
    }
    return states;
}

std::string AbsoluteUnpackPath(std::string_view path, std::string_view archiveFileName)
{
    if (foundation::ClassifyPath(path) == foundation::PathKind::Absolute)
        return filesources::WithTrailingBackslash(std::string(path));
    // Joined without a delimiter, so the folder part has to end in one: "sub" for "C:\a\b.zip"
    // becomes "C:\a\sub\".
    const std::string folder = foundation::ExtractDirPart(archiveFileName);
    return filesources::WithTrailingBackslash(foundation::ResolveDotSegments(folder + std::string(path)));
}

} // namespace controls
