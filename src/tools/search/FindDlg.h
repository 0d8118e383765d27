// The find-files window's criteria pages and the three small dialogs of the search: the attribute
// editor, the encoding chooser and the duplicate selection, with the content-plug-in rows. The window
// keeps its criteria in a TFindCriteria and only mirrors it: a change of a control goes into the model,
// the model's rule runs, and every control is set from the model again.
#pragma once

#include "config/Histories.h"
#include "controls/FormCommandsHost.h"
#include "controls/LUXComboBox.h"
#include "controls/OSForms.h"
#include "filesources/FileSource.h"
#include "filesources/plugins/RsxModule.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/CalcEdit.h"
#include "platform/framework/DateTimePicker.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/Menus.h"
#include "platform/framework/VirtualListBox.h"
#include "tools/search/ContentPlugins.h"
#include "tools/search/FindCriteria.h"
#include "tools/search/FindResults.h"
#include "tools/search/FindThread.h"
#include "tools/search/SearchDialogsRules.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fileviews
{
class TFileView;
class TPanelColumnsClass;
} // namespace fileviews
namespace commands
{
class IMainWindow;
class IMainFileView;
} // namespace commands
namespace filesources
{
class TWcxModule;
class TSearchTemplate;
} // namespace filesources

namespace search
{

class TfrmAttributesEdit : public controls::TModalForm
{
public:
    TfrmAttributesEdit();
    void Reset();
    std::string GetTextAttrs() const { return edtAttrib->Text(); }
    void UpdateText();
    // Takes the pattern when OK is pressed.
    std::function<void(const std::string& pattern)> onOk;

    framework::CheckBox* cbDirectory;
    framework::CheckBox* cbSymlink;
    framework::CheckBox* cbArchive;
    framework::CheckBox* cbReadOnly;
    framework::CheckBox* cbHidden;
    framework::CheckBox* cbSystem;
    framework::CheckBox* cbCompressed;
    framework::CheckBox* cbEncrypted;
    framework::CheckBox* cbTemporary;
    framework::CheckBox* cbSparse;
    framework::Edit* edtAttrib;
    framework::Button* btnOk;
    framework::Button* btnCancel;
    framework::Button* btnReset;

private:
    bool m_updating = false;
};

// The encodings with their marks; on OK the marks chosen. True on OK.
bool ChooseEncoding(framework::Control* owner, std::vector<TEncodingEntry>& encodings);

class TfrmChooseEncoding : public controls::TModalForm
{
public:
    explicit TfrmChooseEncoding(const std::vector<TEncodingEntry>& encodings);
    std::vector<TEncodingEntry> Chosen() const { return m_copy; }
    std::vector<framework::CheckBox*> boxes;

private:
    std::vector<TEncodingEntry> m_copy;
};

class TfrmSelectDuplicates : public controls::TModalForm
{
public:
    explicit TfrmSelectDuplicates(fileviews::TFileView& view);
    void cmbFirstMethodChange();
    void chkLeaveUnselectedChange();
    void btnIncludeMaskClick(framework::ComboBox& combo);
    void SelectDuplicates();

    framework::ComboBox* cmbIncludeMask;
    framework::ComboBox* cmbExcludeMask;
    framework::Button* btnIncludeMask;
    framework::Button* btnExcludeMask;
    framework::CheckBox* chkLeaveUnselected;
    framework::ComboBox* cmbFirstMethod;
    framework::ComboBox* cmbSecondMethod;
    framework::Button* btnOK;
    framework::Button* btnCancel;
    framework::Button* btnApply;
    // The mask dialog of "Template..."; the program's by default.
    std::function<bool(std::string& mask)> askMask;

private:
    fileviews::TFileView& m_view;
};

// Opens the dialog over a panel showing a duplicate search; selects on OK.
void ShowSelectDuplicates(fileviews::TFileView& view);
// The file-mask history the dialogs offer; start-up gives the program's histories.
void SetSearchHistories(config::THistories* histories);
bool HasSearchHistories() noexcept;
// The texts of one history list, newest first; none without histories.
std::vector<std::string> HistoryTexts(config::HistoryKind kind);
config::THistories* SearchHistories() noexcept;
// Until the first text search of the program is recorded, clearing the filter keeps the typed text.
bool FirstTextSearch() noexcept;
void TextSearchRecorded() noexcept;

// One condition row of the content-plug-in table.
class TPluginPanel : public framework::Panel
{
public:
    TPluginPanel();
    void PluginChange();
    void FieldChange();
    void UpdateWidths(int unit);
    TPluginSearchRec Read() const;
    void Set(const TPluginSearchRec& condition);
    const TWdxField* SelectedField() const;

    framework::ComboBox* cmbPlugin;
    framework::ComboBox* cmbField;
    framework::ComboBox* cmbOperator;
    framework::Panel* pnlValue;
    framework::ComboBox* cmbValue;
    framework::CalcEdit* edtValue;
    framework::DateTimePicker* dtpValue;
    framework::ComboBox* cmbUnit;
    // The error box of a plug-in, field or unit that can't be selected.
    std::function<void(const std::string& text)> showError;

private:
    TWDXModule* SelectedModule() const;
    void FilterKey(std::string& character) const;
    std::vector<const TWdxField*> m_fields;
};

class TfrmSearchPlugin : public framework::Panel
{
public:
    TfrmSearchPlugin();
    void Save(TSearchTemplateRec& record) const;
    void Load(const TSearchTemplateRec& record);
    void chkUsePluginsChange();
    void btnAddClick();
    void btnDeleteClick();
    void pnlTableResize();
    std::vector<TPluginPanel*> Rows() const { return m_rows; }
    // Given to every row.
    std::function<void(const std::string& text)> showError;

    framework::CheckBox* chkUsePlugins;
    framework::RadioButton* rbAnd;
    framework::RadioButton* rbOr;
    framework::Panel* pnlHeaders;
    framework::ScrollBox* pnlTable;
    framework::Button* btnAdd;
    framework::Button* btnDelete;

private:
    std::vector<TPluginPanel*> m_rows;
    std::vector<framework::Label*> m_headers;
};

// The search plug-ins' names and descriptions, as the window lists them.
using TSearchPluginNames = std::vector<std::pair<std::string, std::string>>;

class TfrmFindDlg;

// The three columns of a fed duplicate search: name, group and path, 40, 20 and 40 % of the panel.
fileviews::TPanelColumnsClass DuplicatesColumnSet(int panelWidth);

// Every find-files window opened for a panel, in the order made; a window leaves it when it is freed.
std::vector<TfrmFindDlg*>& FindWindowList();

// Opens the window for the main window's active panel: the last window of the list unless a new one
// is asked for or there is none. The template of that name, when given, is loaded.
TfrmFindDlg& ShowFindDlg(commands::IMainWindow& mainWindow, const std::string& templateName, bool newInstance);
// The open windows by caption: the chosen one is shown as it was left.
void ViewSearches();
// Every window stopped, closed and freed, the last first.
void DeleteSearches();
// Program end, while the services the windows stop their searches with still stand: every listed
// window freed, the last first.
void FreeFindWindows();

// Start-up: the window's commands under the category "Find files" for the command registry.
void RegisterFindFilesCommands();
// The window as a template editor: picks or defines a template by name (the mask dialog's "Define..."),
// or edits one, made when none is given (the copy dialog's "Template..."). True on OK.
bool ShowDefineTemplateDlg(std::string& templateName);
bool ShowEditTemplateDlg(std::unique_ptr<filesources::TSearchTemplate>& searchTemplate);

enum class TFindDlgMode
{
    Normal,
    DefineTemplate,
    EditTemplate,
};

// The criteria pages of the find-files window, its search and its results.
class TfrmFindDlg
    : public controls::TAloneForm
    , public controls::TFormCommandsHost
{
public:
    explicit TfrmFindDlg(TFindDlgMode mode = TFindDlgMode::Normal);
    ~TfrmFindDlg() override;

    static const commands::TCommandClass kCommandClass;
    const commands::TCommandClass& CommandClass() const override { return kCommandClass; }
    TFindDlgMode Mode() const noexcept { return m_mode; }

    // Commands of the window beyond the search run's.
    void cm_NewSearch(const commands::TCommandParams& params);
    void cm_LastSearch();
    void cm_IntelliFocus();
    void cm_PageNext();
    void cm_PagePrev();
    void cm_FreeFromMemAllOthers();
    void cm_ConfigFileSearchHotKeys();
    // The main window's commands the menus offer; unset in tests.
    void AddMainWindowActions(const commands::IFormCommands& mainCommands);

    // The "Load/Save" page.
    void tsLoadSaveShow();
    void lbSearchTemplatesSelectionChange();
    void btnSearchLoadClick() { LoadSelectedTemplate(); }
    void btnSearchSaveClick() { SaveTemplate(false); }
    void btnSearchSaveWithStartingPathClick() { SaveTemplate(true); }
    void btnSearchDeleteClick();
    void SaveTemplate(bool withStartPath);
    void LoadSelectedTemplate();
    void SelectTemplateByName(const std::string& name);
    void RefreshTemplateList();
    void pgcSearchChange();

    // The boxes the commands and templates ask; tests answer instead.
    std::function<bool(const std::string& text)> askYesNo;
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> askText;
    std::function<void(const std::string& text)> showInfo;

    framework::ActionList* actList;
    framework::MainMenu* mmMain = nullptr;
    framework::MenuItem* miAction;
    framework::MenuItem* miViewTab;
    framework::MenuItem* miResult;
    framework::MenuItem* miOptions;
    framework::Button* btnLastSearch;
    framework::Button* btnUseTemplate;
    framework::Button* btnSaveTemplate;
    framework::Label* lblSearchContents;
    framework::Panel* pnlLoadSaveBottomButtons;
    framework::Button* btnSearchLoad;
    framework::Button* btnSearchSave;
    framework::Button* btnSearchSaveWithStartingPath;
    framework::Button* btnSearchDelete;
    framework::PopupMenu* PopupMenuFind;

    // Search run and results.
    void SetMainWindow(commands::IMainWindow* mainWindow) noexcept { m_mainWindow = mainWindow; }
    // The panel's source, its path and selection: what the next search starts from.
    void PrepareForView(const commands::IMainFileView& view);
    void cm_Start();
    void cm_Cancel();
    void cm_Close() { Close(); }
    void cm_CancelClose();
    // The current entry in the configured viewer or editor; an archive entry is not opened.
    void cm_View();
    void cm_Edit();
    // The current entry's file in the panel; "close" false keeps the window.
    void cm_GoToFile(bool close = true);
    void cm_FeedToListbox();
    void cm_FreeFromMem();
    void CancelCloseAndFreeMem() { cm_FreeFromMem(); }
    void StopSearch();
    void RemoveSelectedFromList();
    // The popup menu's entries for the selected results.
    void OpenInNewTabs();
    void ShowInViewer();
    void ShowAllFound();
    bool Searching() const noexcept { return m_searchingActive; }
    bool SearchStarted() const noexcept { return m_searchStarted; }
    const TFoundStore& Found() const noexcept { return m_found; }
    // The thread's services; the program's by default (tests give a clock).
    std::function<TFindServices()> findServices;
    // The error box; tests read the text instead.
    std::function<void(const std::string& text)> showError;

    framework::Label* lblStatus;
    framework::Label* lblFound;
    framework::Label* lblCurrent;
    framework::Button* btnStop;
    framework::Button* btnNewSearch;
    framework::Button* btnView;
    framework::Button* btnEdit;
    framework::Button* btnGoToPath;
    framework::Button* btnWorkWithFound;
    framework::Panel* pnlResultButtons;
    framework::Timer* FUpdateTimer;

    void FillSearchRecord(TSearchTemplateRec& record, bool withStartPath);
    void LoadSearchRecord(const TSearchTemplateRec& record);
    void ClearFilter(bool clearPaths);
    void SetupForFileSource(bool packerArchive, int32_t capabilities, const std::string& address);
    void LoadPlugins();
    void LoadHistory();
    void SaveHistory();
    int GetTextSearchOptions() const { return m_criteria.GetTextSearchOptions(); }
    // True, after the error box, when an expression does not compile.
    bool HasInvalidRegExpr();
    void btnEncodingClick();
    void btnAddAttributeClick();

    TFindCriteria& Criteria() noexcept { return m_criteria; }
    // The model's states into the controls, and the user's values back.
    void Push();
    void Pull();

    framework::PageControl* pgcSearch;
    framework::TabSheet* tsStandard;
    framework::TabSheet* tsAdvanced;
    framework::TabSheet* tsPlugins;
    framework::TabSheet* tsLoadSave;
    framework::TabSheet* tsResults;
    framework::GroupBox* gbDirectories;
    framework::GroupBox* gbFiles;
    framework::GroupBox* gbFindData;
    framework::Label* lblFindPathStart;
    controls::TComboBoxWithDelItems* cmbFindPathStart;
    framework::Button* btnChooseFolder;
    controls::TComboBoxWithDelItems* cmbExcludeDirectories;
    framework::ComboBox* cmbSearchDepth;
    framework::CheckBox* cbFollowSymLinks;
    framework::CheckBox* cbSelectedFiles;
    framework::CheckBox* cbOpenedTabs;
    controls::TComboBoxWithDelItems* cmbFindFileMask;
    controls::TComboBoxWithDelItems* cmbExcludeFiles;
    framework::CheckBox* cbPartialNameSearch;
    framework::CheckBox* cbRegExp;
    framework::CheckBox* cbFindInArchive;
    framework::CheckBox* cbFindText;
    controls::TComboBoxWithDelItems* cmbFindText;
    framework::CheckBox* cbReplaceText;
    controls::TComboBoxWithDelItems* cmbReplaceText;
    framework::Label* lblEncoding;
    framework::ComboBox* cmbEncoding;
    framework::Button* btnEncoding;
    framework::CheckBox* cbCaseSens;
    framework::CheckBox* cbNotContainingText;
    framework::CheckBox* cbTextRegExp;
    framework::CheckBox* chkHex;
    framework::CheckBox* cbOfficeXML;
    framework::CheckBox* cbDateFrom;
    framework::CheckBox* cbDateTo;
    framework::CheckBox* cbTimeFrom;
    framework::CheckBox* cbTimeTo;
    framework::DateTimePicker* ZVDateFrom;
    framework::DateTimePicker* ZVDateTo;
    framework::DateTimePicker* ZVTimeFrom;
    framework::DateTimePicker* ZVTimeTo;
    framework::CheckBox* cbNotOlderThan;
    framework::SpinEdit* seNotOlderThan;
    framework::ComboBox* cmbNotOlderThanUnit;
    framework::CheckBox* cbFileSizeFrom;
    framework::CheckBox* cbFileSizeTo;
    framework::SpinEdit* seFileSizeFrom;
    framework::SpinEdit* seFileSizeTo;
    framework::ComboBox* cmbFileSizeUnit;
    framework::Edit* edtAttrib;
    framework::Button* btnAddAttribute;
    framework::Button* btnAttrsHelp;
    framework::CheckBox* chkDuplicates;
    framework::Panel* pnlDuplicates;
    framework::CheckBox* chkDuplicateName;
    framework::CheckBox* chkDuplicateSize;
    framework::CheckBox* chkDuplicateHash;
    framework::CheckBox* chkDuplicateContent;
    framework::CheckBox* cbUsePlugin;
    framework::ComboBox* cmbPlugin;
    TfrmSearchPlugin* frmContentPlugins;
    framework::ListBox* lbSearchTemplates;
    // Owner data: the store holds the entries, the list their number.
    framework::VirtualListBox* lsFoundedFiles;
    // The text of each shown entry, in list order.
    std::vector<std::string> ShownResults() const;
    framework::Button* btnStart;
    framework::Button* btnClose;

    // The encoding chooser and the attribute editor; tests put theirs.
    std::function<bool(std::vector<TEncodingEntry>& encodings)> chooseEncoding;
    std::function<bool(std::string& pattern)> editAttributes;

private:
    void BuildStandardPage();
    void BuildAdvancedPage();
    void BuildPluginsPage();
    void BuildLoadSavePage();
    // A control's change: into the model, its rule, back out.
    void Changed(void (TFindCriteria::*handler)());
    void Bind(framework::CheckBox& box, void (TFindCriteria::*handler)());
    std::vector<std::pair<framework::ComboBox*, config::HistoryKind>> HistoryCombos();
    // Every check box with its state in the model.
    std::vector<std::pair<framework::CheckBox*, TCheckState*>> CheckBoxes();

    void BuildResultsPage();
    void SetIdleState();
    void SetSearchingState();
    void FocusAfterSearch();
    void UpdateCaption(int flags);
    void UpdateSearchStatus();
    void ClearResults();
    void EnableResultActions(bool on);
    void AddFoundEntries(std::vector<TFindResult>& results);
    void OnSearchThreadTerminate();
    void FillResultsList();
    int CurrentEntry() const;
    bool ShowError(const std::string& text);
    framework::Action& Act(const char* name) const;
    void BuildActionsAndMenus();
    void SetupForTemplateMode();
    void FocusResultsFrom(framework::Button& button);
    void lsFoundedFilesMouseDown(const framework::MouseEvent& event);
    void lsFoundedFilesContextPopup(framework::Point point, bool& handled);
    bool lsFoundedFilesMouseWheel(unsigned shift, int delta);
    void ApplyResultsFont();
    // The search through a search plug-in.
    bool PluginSearchChosen() const;
    void StartPluginSearch(const TSearchTemplateRec& record);
    void StopPluginSearch();
    void ClearPluginSearch();

public:
    // What a search plug-in reported, on the main thread, in the order it reported it.
    void PluginFileFound(const std::string& name);
    void PluginStatus(const std::string& folder, int32_t scanned);
    const filesources::TRSXModuleList& SearchPlugins() const noexcept { return m_rsxModules; }
    bool OwnsPluginSearch() const noexcept { return m_rsxSearchOwner; }

private:
    class TReceiver;
    TFindCriteria m_criteria;
    bool m_pushing = false;
    commands::IMainWindow* m_mainWindow = nullptr;
    filesources::IFileSourceRef m_fileSource;
    filesources::TWcxModule* m_archiveModule = nullptr;
    std::vector<std::string> m_selectedFiles;
    // Shared only so that the window's other unit need not see the class.
    std::shared_ptr<TReceiver> m_receiver;
    TFoundStore m_found;
    std::string m_statusSuffix;
    bool m_searchingActive = false;
    bool m_searchStarted = false;
    bool m_freeOnClose = false;
    bool m_duplicatesSearch = false;
    bool m_usesContentPlugins = false;
    size_t m_longestEntry = 0;
    TFindDlgMode m_mode;
    std::optional<TSearchTemplateRec> m_lastSearch;
    framework::Button* m_lastFocusedButton = nullptr;
    filesources::TRSXModuleList m_rsxModules;
    bool m_rsxSearchOwner = false;
    int32_t m_rsxSearchIndex = -1;
    bool m_hotkeysRegistered = false;
    framework::MenuItem* m_miShowAllFound = nullptr;
};

} // namespace search
