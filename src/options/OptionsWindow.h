// The options window: the tree of the registered pages with a filter over their texts, the chosen
// page under a caption bar, and Help, OK, Cancel and Apply. It exists at most once and is not modal;
// commands and pages open it at a page by class name.
#pragma once

#include "config/ConfigChain.h"
#include "controls/LUXButtonPanel.h"
#include "controls/OSForms.h"
#include "options/OptionsEditor.h"
#include "options/OptionsImmediateChanges.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TreeView.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow
{
class TTreeViewMenuGenericRoutineAndVarHolder;
}

namespace options
{

// What the window and its pages reach of the rest of the program; start-up fills it.
struct TOptionsEnvironment
{
    // The settings the pages edit, the save of OK and Apply and the re-read of the main file.
    config::TConfigChain* configuration = nullptr;
    // TfrmMain.UpdateWindowView after every apply.
    std::function<void()> updateMainWindowView;
    // The configured editor and viewer for a file.
    std::function<void(const std::string& fileName)> editFile;
    std::function<void(const std::string& fileName)> viewFile;
    // The active panel's folder, where folder choices start.
    std::function<std::string()> activePanelPath;
    // Removes the cached thumbnails of files that are gone.
    std::function<void()> compactThumbnailCache;
    // The selected files of the active panel (the one under the cursor when none is selected, never
    // the parent entry), as names or as full paths.
    std::function<std::vector<std::string>(bool fullPaths)> activePanelSelection;
    // Shows the current log file in the viewer.
    std::function<void()> viewLogFile;
    // The inactive panel's folder, the hot list's target.
    std::function<std::string()> inactivePanelPath;
    // The main window's hot-list images (submenu, missing, submenu with missing, new).
    framework::ImageList* hotlistImages = nullptr;
    // The main window's free-space bar painter (the bar's tag is the used percentage).
    std::function<void(framework::Control& sender, framework::Canvas& canvas, bool gradient, framework::Color normal,
                       framework::Color threshold, framework::Color background)>
        paintDriveFreeBar;
    // The tree-view menu's item painter over a preview state.
    std::function<void(const mainwindow::TTreeViewMenuGenericRoutineAndVarHolder& state, framework::TreeView& tree,
                       framework::Canvas& canvas, const framework::TreeNodePaint& paint)>
        drawTreeViewMenuNode;
};
void SetOptionsEnvironment(TOptionsEnvironment environment);
const TOptionsEnvironment& OptionsEnvironment();
// The settings of the environment's configuration (defaults of their own while there is none).
config::TMainSettings& OptionsSettings();
// The search-and-replace question of the pages that replace in paths and commands, with the program's
// search and replace histories; case sensitivity starts off, as Windows compares file names.
bool AskSearchReplace(framework::Form* owner, std::string& search, std::string& replace, bool& caseSensitive);

// One registered class in the window: in registry order, depth first.
struct TOptionsEditorView
{
    const TOptionsEditorClass* editorClass = nullptr;
    TOptionsEditor* instance = nullptr;
    framework::TreeNode* treeNode = nullptr;
    int index = 0; // among its siblings
};

class TfrmOptions
    : public controls::TAloneForm
    , public IOptionsHost
{
public:
    // An empty name opens the page shown last in this run, at first the first page.
    explicit TfrmOptions(std::string_view pageClassName = {});
    ~TfrmOptions() override;

    void SelectPage(std::string_view pageClassName);
    // Asks every made page in order whether it may close (with `force`, saving each without asking);
    // false once one refuses, and the pages after it are neither asked nor saved.
    bool ApplyPages(bool force);
    void ResortTree();
    void ApplyTreeState();
    // The filter over the tree: the pages whose texts hold `text`, with the nodes above them.
    void FilterTree(const std::string& text);

    void ReloadPages() override;
    TOptionsEditor* FindEditor(const TOptionsEditorClass& editorClass) override;

    TOptionsEditor* CurrentEditor() const noexcept { return m_current ? m_current->instance : nullptr; }
    const std::vector<std::unique_ptr<TOptionsEditorView>>& Views() const noexcept { return m_views; }

    void btnOKClick();
    void btnApplyClick();
    void btnCancelClick();
    // A page that wrote its own part (the hot-keys page's "Save now") keeps it through Cancel.
    void CommitImmediate(TImmediatePart part);

    // While a page waits for work of its own (serving messages meanwhile), the window takes no input
    // and holds back a close until the page is done, so that the page outlives its wait.
    void BeginBusy();
    void EndBusy();
    bool Busy() const noexcept { return m_busy > 0; }

    framework::TreeView* tvTreeView;
    framework::Edit* TreeFilterEdit;
    framework::Splitter* splOptionsSplitter;
    framework::Panel* Panel3;
    framework::Panel* pnlCaption;
    framework::ScrollBox* sboxOptionsEditor;
    framework::Label* lblEmptyEditor;
    controls::TLUXButtonPanel* pnlButtons;
    framework::Button* btnHelp;
    framework::Button* btnOK;
    framework::Button* btnCancel;
    framework::Button* btnApply;

    // The main window's message after a light/dark theme switch; every made page hears it too.
    static constexpr UINT kThemeChangedMessage = 45137;

protected:
    void DoClose(framework::CloseAction& action) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateOptionsEditorList();
    void AddEditorsToTree(const TOptionsEditorClassList& list, framework::TreeNode* parent);
    TOptionsEditor* CreatePage(TOptionsEditorView& view);
    void tvTreeViewChange(framework::TreeNode* node);
    void FormCloseQuery(bool& canClose);
    void FocusSelectedNode();
    void SaveConfiguration();
    int SavesSoFar() const;
    void RestoreImmediate();

    std::vector<std::unique_ptr<TOptionsEditorView>> m_views;
    TOptionsEditorView* m_current = nullptr;
    framework::ImageList* m_images = nullptr;
    std::string m_helpKeyword;
    int m_busy = 0;
    bool m_closeWhenIdle = false;
    // What the pages changed at once, as it was at the opening or the last save.
    TImmediateChanges m_immediate;
};

IOptionsHost* ShowOptions(const TOptionsEditorClass& pageClass);
IOptionsHost* ShowOptionsByName(std::string_view pageClassName);
TfrmOptions* GetOptionsForm() noexcept;
void ResortOptionsTree();
// The class shown last in this run; null before the first opening.
const TOptionsEditorClass* LastOptionsEditorClass() noexcept;
void ResetLastOptionsEditorClass() noexcept;

// The texts the filter searches, built on the first opening and kept for the run.
const std::vector<TOptionsCatalogueEntry>& OptionsCatalogueEntriesOfRun();
// Builds them again (after a change of language, and for tests).
void ReloadOptionsCatalogue();

// Start-up: fills the hooks that open the window (the plug-in installer's, the miscellaneous page's).
void InstallOptionsWindow(TOptionsEnvironment environment);
void RemoveOptionsWindow();

} // namespace options
