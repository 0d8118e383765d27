// The find-files window's criteria as plain control states: what each criteria control holds, whether
// it is enabled or shown, and the rules by which one control changes others. The window binds its
// controls to this model: it copies the user's change in, runs the handler and copies every state back
// out, so the coupling of the controls is decided here, portably, and tested as tables.
#pragma once

#include "platform/rtl/DateTime.h"
#include "tools/search/FindFiles.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search
{

struct TControlState
{
    bool enabled = true;
    bool visible = true;
};
struct TCheckState : TControlState
{
    bool checked = false;
};
struct TTextState : TControlState
{
    std::string text;
};
struct TIndexState : TControlState
{
    int itemIndex = 0;
};
struct TPickerState : TControlState
{
    rtl::TDateTime value = 0;
    bool editable = false;
};
struct TSpinState : TControlState
{
    int64_t value = 0;
};

struct TEncodingEntry
{
    std::string text;
    bool marked = false;
};
// The encoding combo: its entries with their marks, the entry shown and the number marked.
struct TEncodingState : TIndexState
{
    std::vector<TEncodingEntry> entries;
    int count = 1;
};

// The content-plug-in conditions as their frame holds them.
struct TContentPluginsState
{
    bool use = false;
    bool combineAnd = true;
    std::vector<TPluginSearchRec> rows;
};

enum TFindPage : int
{
    fpStandard = 0,
    fpAdvanced = 1,
    fpPlugins = 2,
    fpLoadSave = 3,
    fpResults = 4,
};

// "Default" and the supported encodings but "UTF-8BOM".
std::vector<std::string> FindEncodingNames(const std::vector<std::string>& textEncodings);
// "all (unlimited depth)", "current dir only", then 1 to 100 levels: 102 entries.
std::vector<std::string> SearchDepthNames();
constexpr int kSearchDepthCount = 102;
const std::vector<std::string>& NotOlderThanUnitNames();
const std::vector<std::string>& FileSizeUnitNames();
constexpr int kUnitDays = 3;
constexpr int kUnitKilobytes = 1;

// What clearing the filter reads of the settings and the histories.
struct TClearFilterInputs
{
    bool initiallyClearFileMask = true; // FileOperations/InitiallyClearFileMask
    bool partialNameSearch = true;      // FileOperations/PartialNameSearch
    std::optional<std::string> newestFileMask;
    std::optional<std::string> newestSearchText;
    bool firstTextSearch = true; // no text search recorded in this run yet
    rtl::TDateTime now = 0;
};

// The engines a regular expression is checked with before a search: each returns the compile error's
// text, empty when the expression compiles.
struct TRegExprCompilers
{
    // The wide-character engine (file masks).
    std::function<std::string(std::string_view expression)> wide;
    // The engine of a normalised encoding name ("utf8", "utf16le", a code page).
    std::function<std::string(std::string_view encoding, std::string_view expression)> text;
};

class TFindCriteria
{
public:
    // `encodings` as FindEncodingNames gives them; `now` for the pickers.
    TFindCriteria(std::vector<std::string> encodings, rtl::TDateTime now, bool partialNameSearch = true);

    // The rules' view of the engines: whether PCRE2's UTF-8 engine is there, and what "Default" means.
    bool utf8EngineAvailable = true;
    std::string systemEncoding = "cp1252";

    void FillSearchRecord(TSearchTemplateRec& record, bool withStartPath) const;
    void LoadSearchRecord(const TSearchTemplateRec& record);
    void ClearFilter(bool clearPaths, const TClearFilterInputs& inputs);
    // An archive opened through a packer plug-in (with its capability bits and the panel's address),
    // or any other source.
    void SetupForFileSource(bool packerArchive, int32_t packerCapabilities = 0, const std::string& address = {});
    // The search plug-ins' names and descriptions, in their configured order.
    void LoadPlugins(const std::vector<std::pair<std::string, std::string>>& plugins);
    // 1 case sensitive, 2 regular expression (and 1 with case), 4 hexadecimal.
    int GetTextSearchOptions() const;
    // The error box's text when an expression does not compile, else nothing. The search text is
    // checked in every marked encoding, as the search compiles it in each.
    std::optional<std::string> HasInvalidRegExpr(const TRegExprCompilers& compilers) const;
    bool RegExprPossible() const;
    // The selection of the panel the window was shown for.
    void SetSelectedFiles(bool present);
    // Results of the last search (Part of the results page); gate the view, edit and feed actions.
    void SetResultsPresent(bool present);
    // The page the record's criteria live on.
    TFindPage ChoosePage() const;

    // Handlers: the control's new value is already in its state.
    void cbPartialNameSearchChange();
    void cbRegExpChange();
    void cbSelectedFilesChange();
    void cbOpenedTabsChange();
    void cbFindTextChange();
    void cbReplaceTextChange();
    void chkHexChange();
    void cbOfficeXMLChange();
    void cbTextRegExpChange();
    void cbFindInArchiveChange();
    void cmbEncodingSelect(int index);
    // After the encoding chooser's OK, with its marks in list order.
    void EncodingsChosen(const std::vector<bool>& marks);
    void chkDuplicatesChange();
    void chkDuplicateSizeChange();
    void chkDuplicateHashChange();
    void chkDuplicateContentChange();
    void cbDateFromChange() { ZVDateFrom.editable = cbDateFrom.checked; }
    void cbDateToChange() { ZVDateTo.editable = cbDateTo.checked; }
    void cbTimeFromChange() { ZVTimeFrom.editable = cbTimeFrom.checked; }
    void cbTimeToChange() { ZVTimeTo.editable = cbTimeTo.checked; }
    void ZVDateFromChange() { PickerChanged(cbDateFrom); }
    void ZVDateToChange() { PickerChanged(cbDateTo); }
    void ZVTimeFromChange() { PickerChanged(cbTimeFrom); }
    void ZVTimeToChange() { PickerChanged(cbTimeTo); }
    void cbNotOlderThanChange();
    void seNotOlderThanChange() { SpinChanged(cbNotOlderThan, seNotOlderThan, &TFindCriteria::cbNotOlderThanChange); }
    void cbFileSizeFromChange();
    void cbFileSizeToChange() { cbFileSizeFromChange(); }
    void seFileSizeFromChange() { SpinChanged(cbFileSizeFrom, seFileSizeFrom, &TFindCriteria::cbFileSizeFromChange); }
    void seFileSizeToChange() { SpinChanged(cbFileSizeTo, seFileSizeTo, &TFindCriteria::cbFileSizeToChange); }
    void cbUsePluginChange();
    // The attribute editor's pattern into edtAttrib: appended, or inserted at the caret when it is
    // not at the start.
    void AddAttributePattern(const std::string& pattern, size_t caret);
    void UpdateTextSearchOptions();

    // Set while the window fills controls itself: no focus moves, pickers and spin edits leave their
    // check boxes alone.
    bool updating = false;
    // The control a user change asks to focus; the window takes it and clears it.
    std::string focusRequest;

    // Standard page.
    TTextState cmbFindPathStart;
    TControlState btnChooseFolder;
    TTextState cmbExcludeDirectories;
    TIndexState cmbSearchDepth;
    TCheckState cbFollowSymLinks;
    TCheckState cbSelectedFiles;
    TCheckState cbOpenedTabs;
    TTextState cmbFindFileMask;
    TTextState cmbExcludeFiles;
    TCheckState cbPartialNameSearch;
    TCheckState cbRegExp;
    TCheckState cbFindInArchive;
    TCheckState cbFindText;
    TTextState cmbFindText;
    TCheckState cbReplaceText;
    TTextState cmbReplaceText;
    TEncodingState cmbEncoding;
    TControlState btnEncoding;
    TControlState lblEncoding;
    TCheckState cbCaseSens;
    TCheckState cbNotContainingText;
    TCheckState cbTextRegExp;
    TCheckState chkHex;
    TCheckState cbOfficeXML;
    // Advanced page.
    TCheckState cbDateFrom, cbDateTo, cbTimeFrom, cbTimeTo;
    TPickerState ZVDateFrom, ZVDateTo, ZVTimeFrom, ZVTimeTo;
    TCheckState cbNotOlderThan;
    TSpinState seNotOlderThan;
    TIndexState cmbNotOlderThanUnit;
    TCheckState cbFileSizeFrom, cbFileSizeTo;
    TSpinState seFileSizeFrom, seFileSizeTo;
    TIndexState cmbFileSizeUnit;
    TTextState edtAttrib;
    TCheckState chkDuplicates;
    TControlState pnlDuplicates;
    TCheckState chkDuplicateName, chkDuplicateSize, chkDuplicateHash, chkDuplicateContent;
    // Plugins page.
    TCheckState cbUsePlugin;
    TIndexState cmbPlugin;
    std::vector<std::string> pluginEntries;
    TContentPluginsState contentPlugins;
    // The pages and actions the file source and the results decide.
    TControlState tsPlugins;
    TControlState actPagePlugins;
    TControlState actView, actEdit, actFeedToListbox;
    TFindPage page = fpStandard;
    // The packer's capability bits while the window searches an archive; unset for other sources.
    std::optional<int32_t> archiveCapabilities;
    std::string lastTemplateName;

private:
    void PickerChanged(TCheckState& box);
    void SpinChanged(TCheckState& box, const TSpinState& spin, void (TFindCriteria::*changed)());
    void UpdateReplaceEnabled();
    void EnableTextControls();
    void KeepOneEncodingForReplace();
    void SelectShownEncoding(int index);
    void CountMarks();
    std::string NormalizedEncoding(std::string_view name) const;
    std::vector<std::string> MarkedEncodings() const;

    bool m_selectedFiles = false;
    bool m_resultsPresent = false;
    bool m_rememberedCaseSens = false;
};

} // namespace search
