/*
 * Builds the window's strings from plain values and keeps the found entries in a vector that only
 * grows until it is cleared. A second vector holds indexes into it for the rows on show, so hiding
 * a row neither moves nor destroys a result. The feed walks those indexes, asks a builder for a
 * file per entry and counts the entries that gave none.
 */
#include "tools/search/FindResults.h"

#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace search
{

// The low three bits are compared as one number, since 3 contains the bit of 2. fcfSearchEnd is 3
// | 8 | 16 = 27, and 27 & 7 = 3, so an empty mask and five hits give "Find files - Finished -
// Found: 5 - Files: *".
std::string FindCaption(int flags, const std::string& foundText, const std::string& mask, bool findText,
                        const std::string& text)
{
    std::string caption = "Find files";
    switch (flags & 7)
    {
    case fcfScanning:
        caption += " - Scanning";
        break;
    case fcfFinished:
        caption += " - Finished";
        break;
    default:
        break;
    }
    if (flags & fcfFound)
        caption += " - " + foundText;
    if (flags & fcfMaskAndText)
    {
        caption += " - Files: " + (mask.empty() ? std::string("*") : mask);
        if (findText)
            caption += " - Text: " + text;
    }
    return caption;
}

std::string ScanTimeSuffix(rtl::TDateTime elapsed)
{
    // Below a millisecond the formatted time would be all zeros: the search took no time worth naming.
    if (elapsed * 86400000.0 < 1)
        return {};
    return " , Time of scan: " + rtl::FormatDateTime("hh:nn:ss.zzz", elapsed);
}

std::string ScannedText(int32_t scanned, const std::string& suffix)
{
    return rtl::Format("Scanned: %d", {scanned}) + suffix;
}

std::string FoundText(int32_t found)
{
    return rtl::Format("Found: %d", {found});
}

TFoundItemKind FoundItemKind(const TFindResult& result)
{
    if (result.Header)
        return fikArchiveEntry;
    return result.Group != 0 ? fikDuplicate : fikPlain;
}

void TFoundStore::Add(std::vector<TFindResult>& results)
{
    for (TFindResult& result : results)
    {
        // The index is taken before the push, so it names the slot the result is about to get.
        m_shown.push_back(static_cast<int>(m_results.size()));
        m_results.push_back(std::move(result));
    }
    results.clear();
}

void TFoundStore::Clear()
{
    m_results.clear();
    m_shown.clear();
}

void TFoundStore::RemoveShown(std::vector<int> listPositions)
{
    // Highest position first, so that an erase does not shift those still to go: of 1 and 3, row 3
    // leaves first and row 1 is still row 1.
    std::sort(listPositions.begin(), listPositions.end(), std::greater<>());
    for (const int position : listPositions)
        if (position >= 0 && position < static_cast<int>(m_shown.size()))
            m_shown.erase(m_shown.begin() + position);
}

void TFoundStore::ShowAll()
{
    m_shown.resize(m_results.size());
    for (size_t i = 0; i < m_shown.size(); ++i)
        m_shown[i] = static_cast<int>(i);
}

TFeedTree BuildFeedTree(const TFoundStore& store, const TFeedBuilders& builders, bool duplicates)
{
    TFeedTree feed;
    feed.tree = std::make_unique<filesources::TFileTreeNode>();
    for (const int index : store.Shown())
    {
        const TFindResult& result = store.Get(index);
        std::unique_ptr<filesources::TFile> file;
        // A builder that throws counts like one that returns null, so one entry does not end the
        // feed.
        try
        {
            if (FoundItemKind(result) == fikArchiveEntry)
                file = builders.fromArchive ? builders.fromArchive(result) : nullptr;
            else if (builders.fromDisk)
                file = builders.fromDisk(result.Name);
        }
        catch (const std::exception&)
        {
            file.reset();
        }
        if (!file)
        {
            ++feed.left;
            continue;
        }
        // The group has to be attached before the file moves into the tree, as `file` is empty
        // afterwards.
        if (duplicates)
        {
            auto group = filesources::TFileVariantProperty::CreateWithName(kDuplicatePropertyName);
            group->SetValue(filesources::TVariant(int64_t{result.Group}));
            file->SetProperty(filesources::fpVariant, std::move(group));
        }
        feed.tree->AddSubNode(std::move(file));
    }
    return feed;
}

} // namespace search
