/*
 * Decides, without touching a window, how sibling pages are ordered, which pages a search text
 * keeps and whether an edited page may be left. OptionsCatalogueEntries prepares lower-case texts
 * once, and OptionsFilterPasses then searches them for a class; both match identifiers by the
 * class name in lower case. The caller supplies the title comparison and the question to the user
 * as callbacks.
 */
#include "options/OptionsRules.h"

#include "platform/rtl/Utf8Case.h"

namespace options
{

namespace
{

bool StaysFirst(const TOptionsEditorClass& editorClass)
{
    return editorClass.name == "TfrmOptionsLanguage" || editorClass.name == "TfrmOptionsFilesViewsComplement";
}

} // namespace

int CompareOptionsEditors(const TOptionsEditorClass& a, int indexA, const TOptionsEditorClass& b, int indexB,
                          int32_t sortOrder,
                          const std::function<int(const std::string& a, const std::string& b)>& compareTitles)
{
    switch (sortOrder)
    {
    case 0:
        return indexA < indexB ? -1 : 1;
    case 1:
        if (StaysFirst(a))
            return -1;
        if (StaysFirst(b))
            return 1;
        return compareTitles(a.GetTitle(), b.GetTitle());
    default:
        // Equal both ways round: a stable sort then leaves the siblings as they stand.
        return 0;
    }
}

std::string StripAccelerators(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A pair gives one ampersand and a single one vanishes, also at the end of the text: "R&&D
        // &x" becomes "R&D x".
        if (text[i] != '&')
            result += text[i];
        else if (i + 1 < text.size() && text[i + 1] == '&')
            result += text[++i];
    }
    return result;
}

std::vector<TOptionsCatalogueEntry> OptionsCatalogueEntries(const config::TPOFile& catalogue,
                                                            const std::vector<std::string_view>& classNames)
{
    std::vector<TOptionsCatalogueEntry> entries;
    for (const std::string_view className : classNames)
    {
        const std::string prefix = rtl::Utf8LowerCase(className);
        for (const config::PoEntry& entry : catalogue.Entries())
        {
            if (!entry.identifier.starts_with(prefix))
                continue;
            const std::string& shown = entry.translation.empty() ? entry.english : entry.translation;
            entries.push_back({entry.identifier, rtl::Utf8LowerCase(StripAccelerators(shown))});
        }
    }
    return entries;
}

bool OptionsFilterPasses(const std::vector<TOptionsCatalogueEntry>& entries, std::string_view className,
                         std::string_view filter)
{
    if (filter.empty())
        return true;
    const std::string prefix = rtl::Utf8LowerCase(className);
    const std::string wanted = rtl::Utf8LowerCase(filter);
    for (const TOptionsCatalogueEntry& entry : entries)
        if (entry.identifier.starts_with(prefix) && entry.text.find(wanted) != std::string::npos)
            return true;
    return false;
}

bool OptionsCanClose(const TOptionsCloseSteps& steps, bool force, TOptionsSaveFlags& flags)
{
    // Cleared first, so the caller reads no flags on the ways out that save nothing.
    flags = 0;
    // Force skips the comparison as well, so an unchanged page is saved too.
    if (!force && steps.computeSignature() == steps.lastSignature)
        return true;
    const TOptionsAnswer answer = force ? TOptionsAnswer::Yes : steps.ask();
    switch (answer)
    {
    case TOptionsAnswer::Yes:
        flags = steps.save();
        return true;
    case TOptionsAnswer::No:
        return true;
    case TOptionsAnswer::Cancel:
        break;
    }
    return false;
}

} // namespace options
