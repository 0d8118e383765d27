// The differ window: two files side by side, compared as text (hashed lines through the line engine,
// the panes aligned with fake lines) or as bytes (two hex viewers and the compare thread). The first
// compare runs before the window shows: identical files are said to be so, and a cancelled first
// compare discards the window unseen.
#pragma once

#include "controls/FormCommandsHost.h"
#include "controls/OSForms.h"
#include "editor/diff/DiffOND.h"
#include "editor/differ/BinaryCompare.h"
#include "editor/differ/BinaryDiffViewer.h"
#include "editor/differ/DifferNavigation.h"
#include "editor/differ/DifferProgress.h"
#include "editor/differ/DifferText.h"
#include "editor/differ/SynDiffControls.h"
#include "editor/differ/TandemControls.h"
#include "editor/search/SearchReplaceRules.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace config
{
class TColorThemes;
struct TMainSettings;
} // namespace config

namespace controls
{
class TFileNameEdit;
}

namespace foundation
{
class TIniPropStorageEx;
}

namespace framework
{
class Action;
class ActionList;
class MainMenu;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
class Splitter;
class StatusBar;
class Timer;
class ToolBar;
} // namespace framework

namespace editor::differ
{

// A window's search state: the texts and the editor's search-option bits.
using TDifferSearchOptions = editor::search::TEditSearchOptions;
constexpr unsigned kSearchBackwards = 4;
constexpr unsigned kSearchEntireScope = 8;

// The shared search and replace dialog and the repeat of a search, which the program's search
// subsystem provides; unset, the differ's find commands do nothing.
struct TDifferSearchServices
{
    // Mode 0 searches, mode 1 replaces.
    std::function<void(framework::Form& owner, framework::TSynEdit& editor, int mode, TDifferSearchOptions& options)>
        showSearchReplaceDialog;
    std::function<void(framework::TSynEdit& editor, bool replace, bool backwards, TDifferSearchOptions& options)>
        doSearchReplaceText;
    // True until the first search of the program was confirmed in a search dialog.
    std::function<bool()> firstTextSearch;
};
void SetDifferSearchServices(TDifferSearchServices services);
bool HasDifferSearchServices() noexcept;

class TfrmDiffer
    : public controls::TAloneForm
    , public controls::TFormCommandsHost
{
public:
    TfrmDiffer();
    ~TfrmDiffer() override;

    static const commands::TCommandClass kCommandClass;
    const commands::TCommandClass& CommandClass() const override { return kCommandClass; }

    // Swaps the window's elevation answer in for its lifetime.
    class TElevationScope
    {
    public:
        explicit TElevationScope(TfrmDiffer& window);
        ~TElevationScope();
        TElevationScope(const TElevationScope&) = delete;
        TElevationScope& operator=(const TElevationScope&) = delete;

    private:
        int32_t& m_answer;
    };

    // The window's commands; each ignores its parameters.
    void cm_Reload(const commands::TCommandParams& params);
    void cm_SaveLeft(const commands::TCommandParams& params);
    void cm_SaveRight(const commands::TCommandParams& params);
    void cm_Exit(const commands::TCommandParams& params);
    void cm_FirstDifference(const commands::TCommandParams& params);
    void cm_LastDifference(const commands::TCommandParams& params);
    void cm_NextDifference(const commands::TCommandParams& params);
    void cm_PrevDifference(const commands::TCommandParams& params);
    void cm_CopyLeftToRight(const commands::TCommandParams& params);
    void cm_CopyRightToLeft(const commands::TCommandParams& params);
    void cm_Find(const commands::TCommandParams& params);
    void cm_FindNext(const commands::TCommandParams& params);
    void cm_FindPrev(const commands::TCommandParams& params);
    void cm_FindReplace(const commands::TCommandParams& params);
    void cm_GotoLine(const commands::TCommandParams& params);

    // The window's actions by name ("actReload"); null for a name it has none of.
    framework::Action* FindAction(std::string_view name) const;
    framework::ActionList& ActionList() const noexcept { return *m_actionList; }
    framework::MainMenu& MainMenu() const noexcept { return *m_mainMenu; }
    framework::PopupMenu& EncodingMenu(bool left) const noexcept
    {
        return *(left ? m_pmEncodingLeft : m_pmEncodingRight);
    }
    framework::MenuItem& EncodingSubMenu(bool left) const noexcept
    {
        return *(left ? m_miEncodingLeft : m_miEncodingRight);
    }
    framework::ToolBar& ToolBar() const noexcept { return *m_toolBar; }
    TSynDiffEdit& FocusedPane() const noexcept { return *m_focusedPane; }
    void SetFocusedPane(TSynDiffEdit& pane) noexcept { m_focusedPane = &pane; }
    int BinaryIndex() const noexcept { return m_binaryIndex; }
    TDifferSearchOptions& SearchOptions() noexcept { return m_searchOptions; }
    // The first line of the focused pane with this number in its file (1-based), else 1.
    int FileLineToPaneLine(std::uint64_t fileLine) const;
    // Picks an encoding for one side, as its menus do: both files are read again and compared.
    void ChooseEncoding(bool left, const std::string& encoding);

    // The open and save dialogs of the commands that ask for a file: the name they start at in, the
    // chosen one out, true when the user confirmed. Unset, the common dialogs ask.
    std::function<bool(std::string& fileName)> askOpenFileName;
    std::function<bool(std::string& fileName)> askSaveFileName;

    // The option actions' checked states.
    bool IgnoreCase() const noexcept { return m_ignoreCase; }
    void SetIgnoreCase(bool ignore);
    bool IgnoreWhiteSpace() const noexcept { return m_ignoreWhiteSpace; }
    void SetIgnoreWhiteSpace(bool ignore);
    bool AutoCompare() const noexcept { return m_autoCompare; }
    void SetAutoCompare(bool autoCompare);
    bool LineDifferences() const noexcept { return m_lineDifferences; }
    bool LineDifferencesEnabled() const noexcept { return m_lineDifferencesEnabled; }
    void SetLineDifferences(bool show);
    bool PaintBackground() const noexcept { return m_paintBackground; }
    void SetPaintBackground(bool paint);
    bool KeepScrolling() const noexcept { return m_keepScrolling; }
    void SetKeepScrolling(bool keep);
    bool BinaryMode() const noexcept { return m_binaryMode; }
    // The mode switch: both sides reloaded into the controls of the new mode, then compared.
    void SetBinaryMode(bool binary);

    void OpenFileLeft(const std::string& name);
    void OpenFileRight(const std::string& name);
    // Raises what reading raises; the pane is empty then.
    void LoadFromFile(TSynDiffEdit& pane, const std::string& name);
    // Writes through a temporary file that replaces the old one when complete; a character the
    // pane's encoding cannot hold refuses the save. False (the pane still modified) when it failed,
    // and the user has been told why.
    bool SaveToFile(TSynDiffEdit& pane, const std::string& name);
    void BuildHashList(bool left, bool right);
    void Clear(bool left, bool right);

    // The compare of the mode; a text compare returns when it has ended.
    void StartCompare();
    bool CanStartCompare() const noexcept { return m_startCompareEnabled; }
    // The window's Cancel command.
    void CancelCompare();
    bool Comparing() const noexcept { return m_syncCounter > 0 || m_binary.Running(); }

    TSynDiffEdit& LeftPane() const noexcept { return *m_left; }
    TSynDiffEdit& RightPane() const noexcept { return *m_right; }
    TBinaryDiffViewer& LeftViewer() const noexcept { return *m_leftViewer; }
    TBinaryDiffViewer& RightViewer() const noexcept { return *m_rightViewer; }
    const std::string& LeftFileName() const noexcept { return m_leftName; }
    const std::string& RightFileName() const noexcept { return m_rightName; }
    std::string StatusText(size_t panel) const;
    const std::vector<std::int64_t>& BinaryResult() const noexcept { return m_binary.Result(); }
    TDifferProgressWindow* ProgressWindow() const noexcept { return m_progress.get(); }
    const TDiffCounts& Counts() const noexcept { return m_counts; }

    // The colours of added, deleted and modified lines on both panes and their in-line runs.
    void SetColors(framework::Color added, framework::Color deleted, framework::Color modified);

    // The main window's message after a colour theme change: the current theme's colours again.
    static constexpr unsigned kThemeChangedMessage = 0xB051;
    void ThemeChanged();

    // Hides the window and frees it from the asynchronous call queue, once.
    void Discard();

    // A window a launcher waits for shows itself from the asynchronous call queue, after the
    // launcher's own call returned (start-up sets it for a window with wait data).
    bool showAsync = false;

    // Line hashing, for tests that make hashes collide; unset, LineHash.
    TLineHashFunction lineHash;
    // Called from the text compare while the engine works (tests slow it down here).
    std::function<void()> onCompareProgress;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend void ShowDiffer(const std::string&, const std::string&, bool, const std::function<void(TfrmDiffer&)>&);

    void Build();
    void ApplySettings();
    void ApplyThemeColors();
    void StoreSettings() const;
    void OpenFile(bool left, const std::string& name);
    void TextCompare();
    void BinaryCompareStart();
    void BinaryCompareFinished();
    void ShowForm();
    void ShowIdentical();
    void ShowTextNotMatch();
    void ShowProgressWindow();
    void CloseProgressWindow();
    void ProgressCancelled();
    void ShowCounts();
    void OptionChanged();
    void FormCloseQuery(bool& canClose);
    TIdenticalFacts IdenticalFacts() const;
    void StopBinaryCompare() { m_binary.StopAndWait(); }
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildSideBox(bool left);
    void BuildEncodingMenu(framework::MenuItem& menu, bool left, int groupIndex);
    void CheckEncodingItem(framework::MenuItem& menu, const std::string& encoding);
    void UpdateEncodingMenus(const TSynDiffEdit& pane);
    void UpdateActions();
    void SetChecked(std::string_view action, bool checked);
    void PaneStatusChange(TSynDiffEdit& pane, unsigned changes);
    void MoveToDifference(TDifferMove move);
    void CopyBlock(bool leftToRight);
    void SaveSide(bool left);
    void SaveSideAs(bool left);
    void OpenSide(bool left);
    void AcceptFileName(bool left, const std::string& name);
    void Search(int mode);
    void RepeatSearch(bool backwards);
    void EditAction(std::string_view action);
    void RegisterHotkeys();
    void UnregisterHotkeys();

    framework::StatusBar* m_statusBar = nullptr;
    framework::Panel* m_leftPanel = nullptr;
    framework::Panel* m_rightPanel = nullptr;
    framework::Splitter* m_splitter = nullptr;
    controls::TFileNameEdit* m_leftNameEdit = nullptr;
    controls::TFileNameEdit* m_rightNameEdit = nullptr;
    framework::ActionList* m_actionList = nullptr;
    framework::MainMenu* m_mainMenu = nullptr;
    framework::PopupMenu* m_contextMenu = nullptr;
    framework::PopupMenu* m_pmEncodingLeft = nullptr;
    framework::PopupMenu* m_pmEncodingRight = nullptr;
    framework::MenuItem* m_miEncodingLeft = nullptr;
    framework::MenuItem* m_miEncodingRight = nullptr;
    framework::ToolBar* m_toolBar = nullptr;
    framework::SpeedButton* m_leftEncodingButton = nullptr;
    framework::SpeedButton* m_rightEncodingButton = nullptr;
    TSynDiffEdit* m_focusedPane = nullptr;
    TDifferSearchOptions m_searchOptions;
    int m_binaryIndex = -1;
    bool m_hotkeysRegistered = false;
    foundation::TIniPropStorageEx* m_sessionStorage = nullptr;
    // The window's own remembered answer to the elevation question, swapped in around its file
    // accesses so that "for all" lasts as long as the window.
    int32_t m_elevationAnswer = 0;

    framework::Timer* m_progressTimer = nullptr;
    TSynDiffEdit* m_left = nullptr;
    TSynDiffEdit* m_right = nullptr;
    std::unique_ptr<TSynDiffHighlighter> m_leftHighlighter;
    std::unique_ptr<TSynDiffHighlighter> m_rightHighlighter;
    TBinaryDiffViewer* m_leftViewer = nullptr;
    TBinaryDiffViewer* m_rightViewer = nullptr;
    TBinaryCompareRun m_binary;
    editor::diff::uDiffOND::TDiff m_diff;
    TDiffCounts m_counts;
    std::vector<int32_t> m_leftHashes;
    std::vector<int32_t> m_rightHashes;
    int32_t m_longestLeft = 0;
    int32_t m_longestRight = 0;
    std::unique_ptr<TDifferProgressWindow> m_progress;
    std::string m_leftName;
    std::string m_rightName;
    int m_syncCounter = 0;
    bool m_firstShow = false;
    bool m_modal = false;
    bool m_cancelled = false;
    bool m_closeAfterCompare = false;
    bool m_discarded = false;
    // The options changed since the last hashing: both panes are hashed again before the next compare.
    bool m_hashesStale = false;
    bool m_startCompareEnabled = false;
    bool m_ignoreCase = false;
    bool m_ignoreWhiteSpace = false;
    bool m_autoCompare = true;
    bool m_keepScrolling = true;
    bool m_paintBackground = true;
    bool m_lineDifferences = false;
    bool m_lineDifferencesEnabled = true;
    bool m_binaryMode = false;
};

// The settings the windows take their options and fonts from when they open and write their options
// back to when they close; start-up sets them, and without them a window starts from the defaults.
void SetDifferSettings(config::TMainSettings* settings) noexcept;
bool HasDifferSettings() noexcept;
config::TMainSettings* DifferSettings() noexcept;
// Start-up: the window's commands under the hot-key category "Differ".
void RegisterDifferCommands();
// The colour themes whose current differ colours a window takes when it opens.
void SetDifferColorThemes(config::TColorThemes* themes) noexcept;
bool HasDifferColorThemes() noexcept;

// Opens a differ window on two files; see the window. A modal window keeps the call until it closes.
// `prepare` sees the new window before its first compare (tests).
void ShowDiffer(const std::string& leftFileName, const std::string& rightFileName, bool modal = false,
                const std::function<void(TfrmDiffer&)>& prepare = {});

} // namespace editor::differ
