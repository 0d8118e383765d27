/*
 * Decides which files of a panel stay visible under the view settings and the typed filter. The
 * filter text is cut into pieces, each piece becomes a mask, and a file passes the text filter
 * when at least one mask matches its name. System files and the ignore list are checked first and
 * apply even when no filter is typed. FilterDisplayFiles runs these checks over a whole list and
 * collects the survivors in their existing order.
 */
#include "fileviews/FileListFilter.h"

#include "filesources/FileSource.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/PathVariables.h"
#include "platform/rtl/Exceptions.h"

namespace fileviews
{

namespace
{

bool IsPathDelimiter(char c) noexcept
{
    return c == '\\' || c == '/';
}

// The two options work in opposite directions: accents are ignored unless Diacritics is on, while
// case counts only when qscSensitive is chosen.
foundation::TMaskOptions FilterMaskOptions(const TSearchFilterOptions& options) noexcept
{
    foundation::TMaskOptions maskOptions = foundation::moPinyin;
    if (!options.Diacritics)
        maskOptions |= foundation::moIgnoreAccents;
    if (options.SearchCase == qscSensitive)
        maskOptions |= foundation::moCaseSensitive;
    return maskOptions;
}

bool IsParentOrSelf(const std::string& name) noexcept
{
    return name == std::string_view("..") || name == std::string_view(".");
}

} // namespace

std::string PrepareFilterMask(std::string_view text, const TSearchFilterOptions& options)
{
    if (text.empty())
        return {};
    const bool open = !options.Match.Contains(qsmBeginning);
    const size_t firstDot = text.find('.');
    // Without a dot, or with one in front, the text is used whole: "abc" gives "*abc*", or "abc*"
    // with qsmBeginning, and ".txt" gives "*.txt*".
    if (firstDot == std::string_view::npos || firstDot == 0)
        return (open ? "*" : "") + std::string(text) + "*";
    // The name without its folder and extension; the extension from the last dot of the name.
    size_t nameStart = text.size();
    while (nameStart > 0 && !IsPathDelimiter(text[nameStart - 1]))
        --nameStart;
    std::string_view name = text.substr(nameStart);
    std::string_view extension;
    if (const size_t lastDot = name.rfind('.'); lastDot != std::string_view::npos)
    {
        extension = name.substr(lastDot);
        name = name.substr(0, lastDot);
    }
    // "read.txt" becomes "*read*.txt*" with neither match option, and "read.txt*" with both. The
    // last star is always added, so a half-typed extension such as "read.t" already finds
    // "read.txt".
    std::string mask = open ? "*" : "";
    mask += name;
    if (!options.Match.Contains(qsmEnding))
        mask += '*';
    mask += extension;
    mask += '*';
    return mask;
}

TFilterMasks::TFilterMasks(std::string_view filterText, const TSearchFilterOptions& options)
{
    const foundation::TMaskOptions maskOptions = FilterMaskOptions(options);
    for (const std::string& piece : foundation::TParseStringList(filterText, ";,"))
        m_masks.emplace_back(PrepareFilterMask(piece, options), maskOptions);
}

// False for an empty set, which is why IsFilteredOut tests IsEmpty first; otherwise an empty
// filter would hide every ordinary file.
bool TFilterMasks::Matches(std::string_view name) const
{
    for (const foundation::TMask& mask : m_masks)
        if (mask.Matches(name))
            return true;
    return false;
}

bool IsFilteredOut(const filesources::IFileSource& fileSource, const filesources::TFile& file,
                   const TFilterMasks& masks, const TSearchFilterOptions& options)
{
    const std::string& name = file.GetName();
    if (!FileViewSettings().showSystemFiles && name != std::string_view("..") && fileSource.IsSystemFile(file))
        return true;
    if (FileViewSettings().ignoreListEnabled)
        if (const std::vector<std::string>* ignoreList = FileViewObjects().ignoreList;
            ignoreList && foundation::FileMatchesPathList(file, *ignoreList))
            return true;
    // The entries "." and ".." are exempt from the typed filter, so the way up stays reachable
    // whatever the text is.
    if (masks.IsEmpty() || IsParentOrSelf(name))
        return false;
    const bool isDirectory = file.IsDirectory() || file.IsLinkToDirectory();
    // Items of the kind the filter isn't meant for stay visible: with qsiFiles, directories and
    // links to directories are kept without looking at their names.
    if ((options.Items == qsiFiles && isDirectory) || (options.Items == qsiDirectories && !isDirectory))
        return false;
    try
    {
        return !masks.Matches(name);
    }
    catch (const rtl::EConvertError&)
    {
        // When the matching raises a conversion error, the file is shown rather than hidden.
        return false;
    }
}

bool IsFilteredOut(const filesources::IFileSource& fileSource, const filesources::TFile& file,
                   std::string_view fileFilter, const TSearchFilterOptions& options)
{
    // Parses the filter text on each call; a loop over many files should build TFilterMasks once
    // and use the other overload.
    return IsFilteredOut(fileSource, file, TFilterMasks(fileFilter, options), options);
}

void FilterDisplayFiles(const filesources::IFileSource& fileSource, const TDisplayFiles* all, TDisplayFiles& filtered,
                        std::string_view fileFilter, const TSearchFilterOptions& options)
{
    // Cleared before the null test, so a null source leaves an empty result. `filtered` must be a
    // list that only refers: it receives the same pointers `all` holds, and an owning one would
    // free them here.
    filtered.Clear();
    if (all == nullptr)
        return;
    const TFilterMasks masks(fileFilter, options);
    filtered.List().reserve(static_cast<size_t>(all->Count()));
    // An entry without a TFile can't be tested and is always kept.
    for (TDisplayFile* file : all->List())
        if (file->FSFile() == nullptr || !IsFilteredOut(fileSource, *file->FSFile(), masks, options))
            filtered.Add(file);
}

} // namespace fileviews
