/*
 * Applies the rules that tie the find window's controls together, and converts between the control
 * states and a TSearchTemplateRec. A handler runs once its control's new value is stored, adjusts
 * the dependent controls, and the text-search ones pass through UpdateTextSearchOptions, which
 * settles what is enabled or forced. The encoding marks, their count and the shown index are
 * shared state: the count must match the marks before that method runs, and entry 0 exists from
 * construction on. LoadSearchRecord, ClearFilter and SetupForFileSource set `updating` while they
 * fill controls, so that handlers move no focus, and put its former value back at the end.
 */
#include "tools/search/FindCriteria.h"

#include "foundation/ConvEncoding.h"
#include "platform/rtl/Format.h"
#include "tools/search/FindThread.h"

#include <algorithm>
#include <cmath>

namespace search
{

namespace
{

// The caption of "&Regular expression" as the error box names it.
constexpr std::string_view kRegExpCaption = "Regular expression";

rtl::TDateTime DatePart(rtl::TDateTime value)
{
    return std::trunc(value);
}

// To the millisecond, the pickers' finest step: a time split off a date carries the rounding of the sum.
rtl::TDateTime TimePart(rtl::TDateTime value)
{
    constexpr double kMillisecondsPerDay = 86400000.0;
    // The fraction's sign is dropped because a date before day zero still counts its time
    // forwards: -1.25 gives 0.25, which is 06:00.
    return std::round(std::fabs(value - std::trunc(value)) * kMillisecondsPerDay) / kMillisecondsPerDay;
}

} // namespace

// "Default" must stay at index 0: clearing the filter and switching to hexadecimal both select
// entry 0.
std::vector<std::string> FindEncodingNames(const std::vector<std::string>& textEncodings)
{
    std::vector<std::string> names{"Default"};
    for (const std::string& name : textEncodings)
        if (name != "UTF-8BOM")
            names.push_back(name);
    return names;
}

std::vector<std::string> SearchDepthNames()
{
    // The list position is the stored depth plus one: index 0 is depth -1 (unlimited), 1 is depth
    // 0 and 2 is depth 1. The number of entries must stay equal to kSearchDepthCount, which
    // LoadSearchRecord uses as its range check.
    std::vector<std::string> names{"all (unlimited depth)", "current dir only"};
    for (int level = 1; level <= 100; ++level)
        names.push_back(rtl::Format("%s level(s)", {std::to_string(level)}));
    return names;
}

const std::vector<std::string>& NotOlderThanUnitNames()
{
    // The position is what the record stores as the unit, so the order is part of the saved
    // format, and kUnitDays (3) must keep pointing at "Day(s)".
    static const std::vector<std::string> names{"Second(s)", "Minute(s)", "Hour(s)", "Day(s)",
                                                "Week(s)",   "Month(s)",  "Year(s)"};
    return names;
}

const std::vector<std::string>& FileSizeUnitNames()
{
    // As with the time units, the index is stored in the record, and kUnitKilobytes (1) depends on
    // this order.
    static const std::vector<std::string> names{"Bytes", "Kilobytes", "Megabytes", "Gigabytes", "Terabytes"};
    return names;
}

TFindCriteria::TFindCriteria(std::vector<std::string> encodings, rtl::TDateTime now, bool partialNameSearch)
{
    for (std::string& name : encodings)
        cmbEncoding.entries.push_back({std::move(name), false});
    // An empty list still gets one entry, because later code reads entries[0] without a check.
    if (cmbEncoding.entries.empty())
        cmbEncoding.entries.push_back({"Default", false});
    cmbEncoding.entries[0].marked = true;
    cmbEncoding.count = 1;
    // The handlers below bring the enabled flags in line with the unchecked boxes; with `updating`
    // set they cannot leave a focus request behind.
    updating = true;
    cbUsePluginChange();
    cbFindTextChange();
    cbReplaceTextChange();
    cbNotOlderThanChange();
    cbFileSizeFromChange();
    for (TPickerState* picker : {&ZVDateFrom, &ZVDateTo, &ZVTimeFrom, &ZVTimeTo})
        picker->value = now;
    cmbNotOlderThanUnit.itemIndex = kUnitDays;
    seNotOlderThan.value = 1;
    cmbFileSizeUnit.itemIndex = kUnitKilobytes;
    seFileSizeTo.value = 10;
    cbPartialNameSearch.checked = partialNameSearch;
    chkDuplicatesChange();
    // Stays off until SetSelectedFiles reports that the panel has a selection.
    cbSelectedFiles.enabled = false;
    updating = false;
    UpdateTextSearchOptions();
}

void TFindCriteria::FillSearchRecord(TSearchTemplateRec& record, bool withStartPath) const
{
    // Starting from a default record clears whatever the caller's record held, so fields skipped
    // below, such as an unused plug-in, carry nothing over.
    record = TSearchTemplateRec();
    record.StartPath = withStartPath ? cmbFindPathStart.text : std::string();
    record.ExcludeDirectories = cmbExcludeDirectories.text;
    // An empty mask box means all files, so a record filled here has a mask even if the user typed
    // none.
    record.FilesMasks = cmbFindFileMask.text.empty() ? std::string("*") : cmbFindFileMask.text;
    record.ExcludeFiles = cmbExcludeFiles.text;
    // Turns the list position into a depth: the first entry becomes -1, "current dir only" becomes
    // 0.
    record.SearchDepth = cmbSearchDepth.itemIndex - 1;
    record.RegExp = cbRegExp.checked;
    record.IsPartialNameSearch = cbPartialNameSearch.checked;
    record.FollowSymLinks = cbFollowSymLinks.checked;
    record.FindInArchives = cbFindInArchive.checked;
    record.AttributesPattern = edtAttrib.text;
    record.IsDateFrom = cbDateFrom.checked;
    record.IsDateTo = cbDateTo.checked;
    record.IsTimeFrom = cbTimeFrom.checked;
    record.IsTimeTo = cbTimeTo.checked;
    // Two pickers make one value, and each adds its part only if its box is checked. A date picker
    // at 45000.75 and a time picker at 45010.25 give 45000.25; with the date alone the result is
    // 45000, with the time alone 0.25. The Is... flags tell a reader which part counts.
    record.DateTimeFrom =
        (cbDateFrom.checked ? DatePart(ZVDateFrom.value) : 0) + (cbTimeFrom.checked ? TimePart(ZVTimeFrom.value) : 0);
    record.DateTimeTo =
        (cbDateTo.checked ? DatePart(ZVDateTo.value) : 0) + (cbTimeTo.checked ? TimePart(ZVTimeTo.value) : 0);
    record.IsNotOlderThan = cbNotOlderThan.checked;
    record.NotOlderThan = static_cast<int32_t>(seNotOlderThan.value);
    record.NotOlderThanUnit = cmbNotOlderThanUnit.itemIndex;
    record.IsFileSizeFrom = cbFileSizeFrom.checked;
    record.IsFileSizeTo = cbFileSizeTo.checked;
    record.FileSizeFrom = seFileSizeFrom.value;
    record.FileSizeTo = seFileSizeTo.value;
    record.FileSizeUnit = cmbFileSizeUnit.itemIndex;
    record.IsFindText = cbFindText.checked;
    record.FindText = cmbFindText.text;
    record.IsReplaceText = cbReplaceText.checked;
    record.ReplaceText = cmbReplaceText.text;
    record.HexValue = chkHex.checked;
    record.CaseSensitive = cbCaseSens.checked;
    record.NotContainingText = cbNotContainingText.checked;
    record.TextRegExp = cbTextRegExp.checked;
    // Marked names are joined in list order with "|" between them, for example "Default|UTF-16LE";
    // LoadSearchRecord splits at the same character.
    for (const TEncodingEntry& entry : cmbEncoding.entries)
        if (entry.marked)
            record.TextEncoding += (record.TextEncoding.empty() ? "" : "|") + entry.text;
    // Without a mark the shown entry stands in, the same fallback as in MarkedEncodings.
    if (record.TextEncoding.empty() && cmbEncoding.itemIndex >= 0 &&
        cmbEncoding.itemIndex < static_cast<int>(cmbEncoding.entries.size()))
        record.TextEncoding = cmbEncoding.entries[static_cast<size_t>(cmbEncoding.itemIndex)].text;
    record.OfficeXML = cbOfficeXML.checked;
    record.Duplicates = chkDuplicates.checked;
    record.DuplicateName = chkDuplicateName.checked;
    record.DuplicateSize = chkDuplicateSize.checked;
    record.DuplicateHash = chkDuplicateHash.checked;
    record.DuplicateContent = chkDuplicateContent.checked;
    // The whole list entry, description included, is stored, and loading looks for that exact
    // text. The index is checked because it is -1 when no plug-in is configured.
    if (cbUsePlugin.checked && cmbPlugin.itemIndex >= 0 && cmbPlugin.itemIndex < static_cast<int>(pluginEntries.size()))
        record.SearchPlugin = pluginEntries[static_cast<size_t>(cmbPlugin.itemIndex)];
    record.ContentPlugin = contentPlugins.use;
    // Rows and their combination are written just when the conditions are in use; otherwise the
    // record keeps its defaults.
    if (contentPlugins.use)
    {
        record.ContentPluginCombine = contentPlugins.combineAnd;
        record.ContentPlugins = contentPlugins.rows;
    }
}

void TFindCriteria::LoadSearchRecord(const TSearchTemplateRec& record)
{
    // Each box's handler runs when its value changes, in the order the controls are filled, as the
    // user's clicks would run them.
    const auto set = [this](TCheckState& box, bool value, void (TFindCriteria::*changed)())
    {
        // An unchanged box runs no handler, so its dependents must already agree with it when the
        // load begins.
        if (box.checked == value)
            return;
        box.checked = value;
        if (changed)
            (this->*changed)();
    };
    // The former value is kept, not assumed false, so that a load inside another fill does not end
    // that fill's quiet state early.
    const bool wasUpdating = updating;
    updating = true;
    // SetupForFileSource disables this box for a packer's archive. The path, depth, links,
    // replace, duplicates and plug-in settings then belong to the archive, and the record must not
    // overwrite them.
    const bool ownSource = cbFindInArchive.enabled;
    if (ownSource)
    {
        // A record saved without a start path leaves the current one in place.
        if (!record.StartPath.empty())
            cmbFindPathStart.text = record.StartPath;
        set(cbFollowSymLinks, record.FollowSymLinks, nullptr);
        set(cbFindInArchive, record.FindInArchives, &TFindCriteria::cbFindInArchiveChange);
        // Valid depths run from -1 to 100 and map to indexes 0 to 101; anything outside, such as
        // 101, falls back to the unlimited entry.
        cmbSearchDepth.itemIndex =
            record.SearchDepth < -1 || record.SearchDepth >= kSearchDepthCount - 1 ? 0 : record.SearchDepth + 1;
    }
    cmbExcludeDirectories.text = record.ExcludeDirectories;
    cmbFindFileMask.text = record.FilesMasks;
    cmbExcludeFiles.text = record.ExcludeFiles;
    set(cbRegExp, record.RegExp, &TFindCriteria::cbRegExpChange);
    set(cbPartialNameSearch, record.IsPartialNameSearch, &TFindCriteria::cbPartialNameSearchChange);
    edtAttrib.text = record.AttributesPattern;

    set(cbDateFrom, record.IsDateFrom, &TFindCriteria::cbDateFromChange);
    set(cbTimeFrom, record.IsTimeFrom, &TFindCriteria::cbTimeFromChange);
    set(cbDateTo, record.IsDateTo, &TFindCriteria::cbDateToChange);
    set(cbTimeTo, record.IsTimeTo, &TFindCriteria::cbTimeToChange);
    // Just the day is taken from the record and the picker keeps its own time, since the two
    // halves come from separate boxes. An unchecked box leaves its picker untouched.
    if (record.IsDateFrom)
        ZVDateFrom.value = DatePart(record.DateTimeFrom) + TimePart(ZVDateFrom.value);
    // The reverse of the date case: the picker keeps its day and takes the record's time.
    if (record.IsTimeFrom)
        ZVTimeFrom.value = DatePart(ZVTimeFrom.value) + TimePart(record.DateTimeFrom);
    if (record.IsDateTo)
        ZVDateTo.value = DatePart(record.DateTimeTo) + TimePart(ZVDateTo.value);
    if (record.IsTimeTo)
        ZVTimeTo.value = DatePart(ZVTimeTo.value) + TimePart(record.DateTimeTo);

    set(cbNotOlderThan, record.IsNotOlderThan, &TFindCriteria::cbNotOlderThanChange);
    seNotOlderThan.value = record.NotOlderThan;
    // A unit from outside the list is moved to the nearest end, so the index stays within 0 to 6.
    cmbNotOlderThanUnit.itemIndex =
        std::clamp<int>(record.NotOlderThanUnit, 0, static_cast<int>(NotOlderThanUnitNames().size()) - 1);
    set(cbFileSizeFrom, record.IsFileSizeFrom, &TFindCriteria::cbFileSizeFromChange);
    set(cbFileSizeTo, record.IsFileSizeTo, &TFindCriteria::cbFileSizeToChange);
    seFileSizeFrom.value = record.FileSizeFrom;
    seFileSizeTo.value = record.FileSizeTo;
    cmbFileSizeUnit.itemIndex =
        std::clamp<int>(record.FileSizeUnit, 0, static_cast<int>(FileSizeUnitNames().size()) - 1);

    // A packer that cannot search text leaves the box off: the search could not run it.
    set(cbFindText, record.IsFindText && cbFindText.enabled, &TFindCriteria::cbFindTextChange);
    cmbFindText.text = record.FindText;
    // Replace has to follow the find box and the archive box: cbFindTextChange clears the replace
    // tick, and both handlers decide whether replacing is enabled at all.
    if (ownSource)
    {
        set(cbReplaceText, record.IsReplaceText && cbReplaceText.enabled, &TFindCriteria::cbReplaceTextChange);
        cmbReplaceText.text = record.ReplaceText;
    }
    set(chkHex, record.HexValue, &TFindCriteria::chkHexChange);

    // The marks come before the options that depend on them, so that a regular expression in a
    // single-byte encoding survives the load.
    size_t begin = 0;
    // All marks are dropped first, so names absent from the record do not stay marked.
    for (TEncodingEntry& entry : cmbEncoding.entries)
        entry.marked = false;
    const std::string& names = record.TextEncoding;
    // The bound includes size() so that the last piece is handled like the others. For "A|B" the
    // pieces start at 0 and 2, then begin becomes 4, past the size of 3, and the loop ends. Empty
    // pieces and names not in the list mark nothing.
    while (begin <= names.size())
    {
        size_t end = names.find('|', begin);
        if (end == std::string::npos)
            end = names.size();
        const std::string_view name = std::string_view(names).substr(begin, end - begin);
        for (TEncodingEntry& entry : cmbEncoding.entries)
            if (!name.empty() && entry.text == name)
                entry.marked = true;
        begin = end + 1;
    }
    CountMarks();
    // At least one entry must stay marked, so a record whose names are all unknown falls back to
    // the first entry.
    if (cmbEncoding.count == 0)
    {
        cmbEncoding.entries[0].marked = true;
        cmbEncoding.count = 1;
    }
    // With a single mark the combo has to show that entry, because SelectShownEncoding lets the
    // mark follow the shown one. With several marks the shown index is left as it is.
    if (cmbEncoding.count == 1)
        for (size_t i = 0; i < cmbEncoding.entries.size(); ++i)
            if (cmbEncoding.entries[i].marked)
                cmbEncoding.itemIndex = static_cast<int>(i);
    set(cbOfficeXML, record.OfficeXML, &TFindCriteria::cbOfficeXMLChange);
    // A template may name several encodings beside a replace, which replaces in one only.
    KeepOneEncodingForReplace();
    // A disabled case box holds a value forced by hexadecimal or replace, or belongs to a search
    // without text, so the record's value is not applied to it.
    if (cbCaseSens.enabled)
        cbCaseSens.checked = record.CaseSensitive;
    if (cbNotContainingText.enabled)
        cbNotContainingText.checked = record.NotContainingText;
    // The tick is set unconditionally and the update right after removes it if the loaded
    // encodings or the hexadecimal option rule out a regular expression.
    cbTextRegExp.checked = record.TextRegExp;
    UpdateTextSearchOptions();

    if (ownSource)
    {
        set(chkDuplicates, record.Duplicates, &TFindCriteria::chkDuplicatesChange);
        // Written after chkDuplicatesChange, which may have ticked the name box by default, so
        // that the record's value stands. The size, hash and content boxes follow in this order
        // because each handler changes the others: if a record has both hash and content, content
        // is applied last and wins.
        chkDuplicateName.checked = record.DuplicateName;
        set(chkDuplicateSize, record.DuplicateSize, &TFindCriteria::chkDuplicateSizeChange);
        set(chkDuplicateHash, record.DuplicateHash, &TFindCriteria::chkDuplicateHashChange);
        set(chkDuplicateContent, record.DuplicateContent, &TFindCriteria::chkDuplicateContentChange);
        if (cbUsePlugin.enabled)
        {
            const auto found = std::find(pluginEntries.begin(), pluginEntries.end(), record.SearchPlugin);
            // The index is set before the box is checked. A stored plug-in that is no longer in
            // the list turns the option off instead of choosing another one.
            if (found != pluginEntries.end())
            {
                cmbPlugin.itemIndex = static_cast<int>(found - pluginEntries.begin());
                set(cbUsePlugin, true, &TFindCriteria::cbUsePluginChange);
            }
            else
                set(cbUsePlugin, false, &TFindCriteria::cbUsePluginChange);
        }
        contentPlugins.combineAnd = record.ContentPluginCombine;
        contentPlugins.rows = record.ContentPlugins;
        contentPlugins.use = record.ContentPlugin;
    }
    // Judged from the controls after loading, so criteria that a handler or the archive refused do
    // not pull the user to their page.
    page = ChoosePage();
    updating = wasUpdating;
}

TFindPage TFindCriteria::ChoosePage() const
{
    // Plug-in criteria come first, then advanced ones, so a record using both opens on the plug-in
    // page, provided that page is visible.
    if ((cbUsePlugin.checked || contentPlugins.use) && tsPlugins.visible)
        return fpPlugins;
    if (cbNotOlderThan.checked || cbFileSizeFrom.checked || cbFileSizeTo.checked || cbDateFrom.checked ||
        cbDateTo.checked || cbTimeFrom.checked || cbTimeTo.checked || !edtAttrib.text.empty())
        return fpAdvanced;
    return fpStandard;
}

void TFindCriteria::ClearFilter(bool clearPaths, const TClearFilterInputs& inputs)
{
    const bool wasUpdating = updating;
    updating = true;
    lastTemplateName.clear();
    if (clearPaths)
    {
        cmbFindPathStart.text.clear();
        cmbExcludeDirectories.text.clear();
    }
    // Three outcomes: an empty mask, the newest one from the history, or, without a history entry,
    // the mask left as it is.
    if (inputs.initiallyClearFileMask)
        cmbFindFileMask.text.clear();
    else if (inputs.newestFileMask)
        cmbFindFileMask.text = *inputs.newestFileMask;
    // The newest search text returns once a text search has been made in this run; before that the
    // box keeps its text.
    if (!inputs.firstTextSearch && inputs.newestSearchText)
        cmbFindText.text = *inputs.newestSearchText;
    cmbSearchDepth.itemIndex = 0;
    cmbExcludeFiles.text.clear();
    cbPartialNameSearch.checked = inputs.partialNameSearch;
    cbRegExp.checked = false;
    edtAttrib.text.clear();
    for (TPickerState* picker : {&ZVDateFrom, &ZVDateTo, &ZVTimeFrom, &ZVTimeTo})
        picker->value = inputs.now;
    for (TCheckState* box : {&cbDateFrom, &cbDateTo, &cbTimeFrom, &cbTimeTo, &cbNotOlderThan})
        box->checked = false;
    // The boxes were unchecked directly, so their handlers must be run by hand or the pickers
    // would stay editable.
    cbDateFromChange();
    cbDateToChange();
    cbTimeFromChange();
    cbTimeToChange();
    seNotOlderThan.value = 1;
    cmbNotOlderThanUnit.itemIndex = kUnitDays;
    cbNotOlderThanChange();
    cbFileSizeFrom.checked = false;
    cbFileSizeTo.checked = false;
    seFileSizeFrom.value = 0;
    seFileSizeTo.value = 10;
    cmbFileSizeUnit.itemIndex = kUnitKilobytes;
    // One call serves both size boxes, as the handler reads the two of them.
    cbFileSizeFromChange();
    for (TCheckState* box : {&chkHex, &cbFindText, &cbReplaceText, &cbCaseSens, &cbOfficeXML, &cbNotContainingText})
        box->checked = false;
    // Without this, a later switch out of hexadecimal could bring back a case setting from before
    // the clearing.
    m_rememberedCaseSens = false;
    for (TEncodingEntry& entry : cmbEncoding.entries)
        entry.marked = false;
    cmbEncoding.entries[0].marked = true;
    cmbEncoding.itemIndex = 0;
    cmbEncoding.count = 1;
    // Recomputes all text controls from the cleared find box. This also removes the regular
    // expression tick, which is not in the list above: UpdateTextSearchOptions drops it once the
    // box is disabled.
    cbFindTextChange();
    chkDuplicates.checked = false;
    chkDuplicatesChange();
    cbUsePlugin.checked = false;
    cbUsePluginChange();
    // Just the switch is turned off; the condition rows stay, ready to be used again.
    contentPlugins.use = false;
    updating = wasUpdating;
}

void TFindCriteria::SetupForFileSource(bool packerArchive, int32_t packerCapabilities, const std::string& address)
{
    const bool wasUpdating = updating;
    updating = true;
    cbOpenedTabs.visible = !packerArchive;
    cbSelectedFiles.visible = !packerArchive;
    for (TControlState* control :
         {static_cast<TControlState*>(&cbFindInArchive), static_cast<TControlState*>(&cmbFindPathStart),
          &btnChooseFolder, static_cast<TControlState*>(&chkDuplicates), static_cast<TControlState*>(&cmbSearchDepth),
          static_cast<TControlState*>(&cbFollowSymLinks)})
        control->enabled = !packerArchive;
    tsPlugins.visible = !packerArchive;
    actPagePlugins.enabled = !packerArchive;
    // Read before the capability bits are replaced below, to tell leaving an archive from moving
    // between ordinary sources.
    const bool wasArchive = archiveCapabilities.has_value();
    if (packerArchive)
    {
        archiveCapabilities = packerCapabilities;
        // The packer's capability bit decides whether text search is offered; a tick that it
        // cannot honour is removed.
        cbFindText.enabled = (packerCapabilities & kPackerSearchText) != 0;
        if (!cbFindText.enabled)
            cbFindText.checked = false;
        cmbSearchDepth.itemIndex = 0;
        // The archive box is ticked and locked, which in turn disables replacing and the result
        // actions through cbFindInArchiveChange below.
        cbFindInArchive.checked = true;
        for (TCheckState* box : {&cbReplaceText, &chkDuplicates, &cbOpenedTabs, &cbSelectedFiles, &cbFollowSymLinks})
            box->checked = false;
        cmbFindPathStart.text = address;
        // The plug-in page has just been hidden, so the window must not stay on it.
        if (page == fpPlugins)
            page = fpStandard;
    }
    else
    {
        archiveCapabilities.reset();
        cbFindText.enabled = true;
        // Narrows what the loop above enabled wholesale: selected files and opened tabs both
        // replace the start path, and opened tabs also make following links pointless.
        cbSelectedFiles.enabled = m_selectedFiles && !cbOpenedTabs.checked;
        cmbFindPathStart.enabled = !cbSelectedFiles.checked && !cbOpenedTabs.checked;
        cbFollowSymLinks.enabled = !cbOpenedTabs.checked;
        // The tick was forced by the archive, so it goes with it. Between two ordinary sources the
        // user's own choice is kept.
        if (wasArchive)
            cbFindInArchive.checked = false;
    }
    // EnableTextControls is called directly because cbFindTextChange would also clear the replace
    // tick. The order matters: it enables the text controls as a group, and cbReplaceTextChange
    // then disables those that the replace, hexadecimal and encoding rules exclude.
    EnableTextControls();
    cbReplaceTextChange();
    chkDuplicatesChange();
    cbFindInArchiveChange();
    updating = wasUpdating;
}

void TFindCriteria::LoadPlugins(const std::vector<std::pair<std::string, std::string>>& plugins)
{
    pluginEntries.clear();
    // An entry reads "name (description)", or the bare name when there is no description. This
    // text is also the key saved in the record.
    for (const auto& [name, description] : plugins)
        pluginEntries.push_back(description.empty() ? name : name + " (" + description + ")");
    cbUsePlugin.enabled = !pluginEntries.empty();
    // With an empty list the index is -1, which FillSearchRecord treats as no plug-in.
    cmbPlugin.itemIndex = pluginEntries.empty() ? -1 : 0;
    if (pluginEntries.empty())
        cbUsePlugin.checked = false;
    cbUsePluginChange();
}

int TFindCriteria::GetTextSearchOptions() const
{
    // The bits add up: a hexadecimal search has its case box forced on, so it gives 1 + 4 = 5.
    int options = 0;
    if (cbCaseSens.checked)
        options |= 1;
    if (cbTextRegExp.checked)
        options |= 2;
    if (chkHex.checked)
        options |= 4;
    return options;
}

std::string TFindCriteria::NormalizedEncoding(std::string_view name) const
{
    std::string normalized = foundation::NormalizeEncodingName(name);
    // "Default" is resolved to systemEncoding, for example "cp1252". That field is returned as it
    // is, so it must already hold a normalized name.
    if (normalized == "default")
        normalized = systemEncoding;
    return normalized;
}

std::vector<std::string> TFindCriteria::MarkedEncodings() const
{
    std::vector<std::string> names;
    for (const TEncodingEntry& entry : cmbEncoding.entries)
        if (entry.marked)
            names.push_back(entry.text);
    // No mark at all falls back to the shown entry, and an index outside the list gives an empty
    // result.
    if (names.empty() && cmbEncoding.itemIndex >= 0 &&
        cmbEncoding.itemIndex < static_cast<int>(cmbEncoding.entries.size()))
        names.push_back(cmbEncoding.entries[static_cast<size_t>(cmbEncoding.itemIndex)].text);
    return names;
}

std::optional<std::string> TFindCriteria::HasInvalidRegExpr(const TRegExprCompilers& compilers) const
{
    const auto failed = [](const std::string& error) -> std::optional<std::string>
    {
        // Compilers report success as an empty string; other text is put behind the caption, as in
        // "Regular expression: ...".
        if (error.empty())
            return std::nullopt;
        return std::string(kRegExpCaption) + ": " + error;
    };
    // The file mask is checked first and the first error ends the check. An engine that was not
    // supplied is skipped.
    if (cbRegExp.checked && compilers.wide)
        if (auto message = failed(compilers.wide(cmbFindFileMask.text)))
            return message;
    if (cbTextRegExp.checked && compilers.text)
        for (const std::string& name : MarkedEncodings())
        {
            const std::string encoding = NormalizedEncoding(name);
            // Encodings with no engine to compile for are passed over without an error. UTF-8 is
            // tested by name, apart from the single-byte rule, because it also needs its own
            // engine to be present.
            const bool checked = (encoding == "utf8" && utf8EngineAvailable) || encoding == "utf16le" ||
                                 (encoding != "utf8" && foundation::IsSingleByteEncoding(encoding));
            if (!checked)
                continue;
            if (auto message = failed(compilers.text(encoding, cmbFindText.text)))
                return message;
        }
    return std::nullopt;
}

bool TFindCriteria::RegExprPossible() const
{
    // One unsuitable encoding rules out the expression for the whole search: with "Default" and
    // UTF-8 marked and no UTF-8 engine, the answer is false.
    for (const std::string& name : MarkedEncodings())
    {
        const std::string encoding = NormalizedEncoding(name);
        const bool singleByte = encoding != "utf8" && foundation::IsSingleByteEncoding(encoding);
        if (!singleByte && !(utf8EngineAvailable && encoding == "utf8"))
            return false;
    }
    return true;
}

void TFindCriteria::UpdateTextSearchOptions()
{
    const bool possible = RegExprPossible();
    // A replace works in one encoding, so the chooser for several is hidden while it is on.
    btnEncoding.visible = !cbReplaceText.checked;
    btnEncoding.enabled = cbFindText.checked && !chkHex.checked;
    // With two or more marks the combo is locked, since one shown entry cannot stand for them; the
    // marks are then changed through the chooser.
    cmbEncoding.enabled = btnEncoding.enabled && cmbEncoding.count < 2;
    cbTextRegExp.enabled = possible && cbFindText.checked && !chkHex.checked;
    // A disabled box must not stay ticked, because GetTextSearchOptions and FillSearchRecord read
    // the tick alone.
    if (!cbTextRegExp.enabled)
        cbTextRegExp.checked = false;
    cbCaseSens.enabled = cbFindText.checked && !cbReplaceText.checked && !chkHex.checked;
    // With the find box on, the case box is disabled by hexadecimal or replace, so this forces it
    // on. With the find box off its value is left alone.
    if (cbFindText.checked && !cbCaseSens.enabled)
        cbCaseSens.checked = chkHex.checked || cbReplaceText.checked;
}

void TFindCriteria::SetSelectedFiles(bool present)
{
    // Remembered apart from the check box so that cbOpenedTabsChange can enable the box again
    // later.
    m_selectedFiles = present;
    cbSelectedFiles.checked = present;
    cbSelectedFiles.enabled = present && !cbOpenedTabs.checked && cbSelectedFiles.visible;
    cbSelectedFilesChange();
}

void TFindCriteria::SetResultsPresent(bool present)
{
    // The actions also depend on the archive box, so its handler works them out from both.
    m_resultsPresent = present;
    cbFindInArchiveChange();
}

void TFindCriteria::cbPartialNameSearchChange()
{
    // This box and the regular expression box exclude each other, but both may be off, so
    // unticking one does nothing to the other.
    if (cbPartialNameSearch.checked)
        cbRegExp.checked = false;
}

void TFindCriteria::cbRegExpChange()
{
    if (cbRegExp.checked)
        cbPartialNameSearch.checked = false;
}

void TFindCriteria::cbSelectedFilesChange()
{
    // The start path is open to editing when neither the selection, the opened tabs nor an archive
    // determines where to search.
    cmbFindPathStart.enabled = !cbSelectedFiles.checked && !cbOpenedTabs.checked && !archiveCapabilities;
}

void TFindCriteria::cbOpenedTabsChange()
{
    cbSelectedFiles.enabled = !cbOpenedTabs.checked && m_selectedFiles;
    cbFollowSymLinks.enabled = !cbOpenedTabs.checked && !archiveCapabilities;
    cmbFindPathStart.enabled = !cbOpenedTabs.checked && !cbSelectedFiles.checked && !archiveCapabilities;
}

void TFindCriteria::UpdateReplaceEnabled()
{
    // Replacing needs a plain text search in ordinary files, so any one of the other three options
    // blocks it.
    cbReplaceText.enabled = cbFindText.checked && !cbFindInArchive.checked && !chkHex.checked && !cbOfficeXML.checked;
    // This clears the tick without updating what depends on it; callers have to run
    // cbReplaceTextChange when the tick may have changed.
    if (!cbReplaceText.enabled)
        cbReplaceText.checked = false;
}

void TFindCriteria::EnableTextControls()
{
    // A coarse pass that gives the whole group the find box's state. Callers follow it with
    // cbReplaceTextChange, which applies the finer rules.
    const bool on = cbFindText.checked;
    for (TControlState* control :
         {static_cast<TControlState*>(&chkHex), static_cast<TControlState*>(&cmbFindText),
          static_cast<TControlState*>(&cmbEncoding), static_cast<TControlState*>(&cbCaseSens),
          static_cast<TControlState*>(&cbNotContainingText), static_cast<TControlState*>(&cbTextRegExp),
          static_cast<TControlState*>(&cbOfficeXML), &lblEncoding})
        control->enabled = on;
    UpdateReplaceEnabled();
}

void TFindCriteria::cbFindTextChange()
{
    EnableTextControls();
    // Any change of the find box drops the replace tick, so replace has to be chosen after it.
    cbReplaceText.checked = false;
    cbReplaceTextChange();
    if (!updating && cbFindText.checked)
        focusRequest = "cmbFindText";
}

void TFindCriteria::KeepOneEncodingForReplace()
{
    if (!cbReplaceText.checked || cmbEncoding.count < 2)
        return;
    // The first marked entry is kept and shown and the rest lose their marks: with entries 1 and 3
    // marked, 1 remains, itemIndex becomes 1 and count 1.
    bool first = true;
    for (size_t i = 0; i < cmbEncoding.entries.size(); ++i)
        if (cmbEncoding.entries[i].marked)
        {
            if (first)
                cmbEncoding.itemIndex = static_cast<int>(i);
            else
                cmbEncoding.entries[i].marked = false;
            first = false;
        }
    cmbEncoding.count = 1;
}

void TFindCriteria::cbReplaceTextChange()
{
    cmbReplaceText.enabled = cbReplaceText.checked && cbFindText.checked;
    // Replacing needs files that contain the text, so it excludes the opposite condition.
    if (cbReplaceText.checked)
        cbNotContainingText.checked = false;
    cbNotContainingText.enabled = !cbReplaceText.checked && cbFindText.checked;
    // Done before the options are updated, which read both the marks and their count.
    if (cmbReplaceText.enabled)
        KeepOneEncodingForReplace();
    UpdateTextSearchOptions();
    if (!updating && cmbReplaceText.enabled)
        focusRequest = "cmbReplaceText";
}

void TFindCriteria::SelectShownEncoding(int index)
{
    if (index < 0 || index >= static_cast<int>(cmbEncoding.entries.size()))
        return;
    // With a single mark, the mark moves along with the shown entry. With several, the set chosen
    // in the chooser stays and just the shown index changes.
    if (cmbEncoding.count == 1)
    {
        for (TEncodingEntry& entry : cmbEncoding.entries)
            entry.marked = false;
        cmbEncoding.entries[static_cast<size_t>(index)].marked = true;
    }
    cmbEncoding.itemIndex = index;
}

void TFindCriteria::chkHexChange()
{
    if (chkHex.checked)
    {
        // Hexadecimal input shows the first entry, and a single mark moves there with it.
        SelectShownEncoding(0);
        // Must come before cbReplaceTextChange, which forces the case box on for hexadecimal. A
        // box that is already disabled holds a forced value, so it is not remembered. Case off,
        // then hexadecimal on, gives a ticked box; hexadecimal off restores the unticked state,
        // before the final update enables the box again.
        if (cbCaseSens.enabled)
            m_rememberedCaseSens = cbCaseSens.checked;
        cbOfficeXML.checked = false;
        cbReplaceText.checked = false;
        cbReplaceTextChange();
    }
    else if (!cbCaseSens.enabled)
        cbCaseSens.checked = m_rememberedCaseSens;
    UpdateReplaceEnabled();
    UpdateTextSearchOptions();
}

void TFindCriteria::cbOfficeXMLChange()
{
    if (cbOfficeXML.checked)
    {
        // Hexadecimal and office documents exclude each other. The handler is run so that the case
        // setting is restored; its unticked branch does not touch this box, so the calls do not
        // loop.
        if (chkHex.checked)
        {
            chkHex.checked = false;
            chkHexChange();
        }
        cbReplaceText.checked = false;
        cbReplaceTextChange();
    }
    UpdateReplaceEnabled();
    UpdateTextSearchOptions();
}

void TFindCriteria::cbTextRegExpChange()
{
    // The new tick stays only if the encodings and the other options allow it; otherwise the
    // update removes it again.
    UpdateTextSearchOptions();
}

void TFindCriteria::cbFindInArchiveChange()
{
    // Compared below to see whether enabling the archive search has just removed the replace tick;
    // if so, the full replace handler has to run to update its dependents.
    const bool wasChecked = cbReplaceText.checked;
    UpdateReplaceEnabled();
    // The view, edit and feed actions need results and are off while searching in archives.
    const bool actions = m_resultsPresent && !cbFindInArchive.checked;
    actView.enabled = actions;
    actEdit.enabled = actions;
    actFeedToListbox.enabled = actions;
    if (wasChecked != cbReplaceText.checked)
        cbReplaceTextChange();
    else
        UpdateTextSearchOptions();
}

void TFindCriteria::CountMarks()
{
    // The count is a stored copy, so it has to be renewed after marks are changed in bulk.
    cmbEncoding.count = static_cast<int>(std::count_if(cmbEncoding.entries.begin(), cmbEncoding.entries.end(),
                                                       [](const TEncodingEntry& entry) { return entry.marked; }));
}

void TFindCriteria::cmbEncodingSelect(int index)
{
    SelectShownEncoding(index);
    // The shown encoding may be the one searched in, so whether a regular expression is possible
    // must be worked out again.
    UpdateTextSearchOptions();
}

void TFindCriteria::EncodingsChosen(const std::vector<bool>& marks)
{
    // Entries beyond the end of a shorter list of marks become unmarked.
    for (size_t i = 0; i < cmbEncoding.entries.size(); ++i)
        cmbEncoding.entries[i].marked = i < marks.size() && marks[i];
    CountMarks();
    if (cmbEncoding.count == 0)
    {
        cmbEncoding.entries[0].marked = true;
        cmbEncoding.count = 1;
    }
    // Several marks show the first entry; a single mark shows its own.
    cmbEncoding.itemIndex = 0;
    if (cmbEncoding.count == 1)
        for (size_t i = 0; i < cmbEncoding.entries.size(); ++i)
            if (cmbEncoding.entries[i].marked)
                cmbEncoding.itemIndex = static_cast<int>(i);
    UpdateTextSearchOptions();
}

void TFindCriteria::chkDuplicatesChange()
{
    pnlDuplicates.enabled = chkDuplicates.checked;
    // Duplicates need something to be compared by, so the name is ticked when neither name nor
    // size is.
    if (chkDuplicates.checked && !chkDuplicateName.checked && !chkDuplicateSize.checked)
        chkDuplicateName.checked = true;
}

void TFindCriteria::chkDuplicateSizeChange()
{
    // Hash and content comparison both build on equal size, so they go when size goes.
    if (!chkDuplicateSize.checked)
    {
        chkDuplicateHash.checked = false;
        chkDuplicateContent.checked = false;
    }
}

void TFindCriteria::chkDuplicateHashChange()
{
    // Hash and content are alternatives, and either one brings the size box with it.
    if (chkDuplicateHash.checked)
    {
        chkDuplicateSize.checked = true;
        chkDuplicateContent.checked = false;
    }
}

void TFindCriteria::chkDuplicateContentChange()
{
    if (chkDuplicateContent.checked)
    {
        chkDuplicateSize.checked = true;
        chkDuplicateHash.checked = false;
    }
}

void TFindCriteria::PickerChanged(TCheckState& box)
{
    // Values filled in by code must not switch the criterion on; a change by the user does, and a
    // box already on needs nothing.
    if (updating || box.checked)
        return;
    box.checked = true;
    // The box may be any of the four, so all four handlers run; each one just copies its own box's
    // state.
    cbDateFromChange();
    cbDateToChange();
    cbTimeFromChange();
    cbTimeToChange();
}

void TFindCriteria::SpinChanged(TCheckState& box, const TSpinState& spin, void (TFindCriteria::*changed)())
{
    if (updating)
        return;
    // The value steers the tick: a change from 0 to 5 checks the box, and back to 0 unchecks it.
    box.checked = spin.value > 0;
    (this->*changed)();
}

void TFindCriteria::cbNotOlderThanChange()
{
    seNotOlderThan.enabled = cbNotOlderThan.checked;
    cmbNotOlderThanUnit.enabled = cbNotOlderThan.checked;
}

void TFindCriteria::cbFileSizeFromChange()
{
    seFileSizeFrom.enabled = cbFileSizeFrom.checked;
    seFileSizeTo.enabled = cbFileSizeTo.checked;
    // Both limits share one unit, so it stays enabled while either box is checked.
    cmbFileSizeUnit.enabled = cbFileSizeFrom.checked || cbFileSizeTo.checked;
}

void TFindCriteria::cbUsePluginChange()
{
    cmbPlugin.enabled = cbUsePlugin.checked;
    if (!updating && cbUsePlugin.checked)
        focusRequest = "cmbPlugin";
}

void TFindCriteria::AddAttributePattern(const std::string& pattern, size_t caret)
{
    // For the text "ab" and the pattern "X", caret 1 gives "aXb", while 0, 2 or more gives "abX".
    // The upper check also keeps insert from throwing on a position past the end.
    if (caret == 0 || caret >= edtAttrib.text.size())
        edtAttrib.text += pattern;
    else
        edtAttrib.text.insert(caret, pattern);
}

} // namespace search
