// What the main commands reach of the main window: its panels, settings, command line and dialogs,
// answered over the window's controls. The window's own accessors keep the null of a page without a
// view; here such a panel is an empty one, with no source, no path and no files.
#pragma once

#include "main/commands/MainWindowServicesWin.h"

#include <map>
#include <memory>

namespace framework
{
class ComboBox;
class Control;
} // namespace framework
namespace fileviews
{
class TFileView;
class TFileViewNotebook;
class TFileViewPage;
} // namespace fileviews

namespace mainwindow
{

class TfrmMain;
class TMainWindowCommandTarget;

// A panel as the commands see it, over whatever view it has now (possibly none).
class TMainFileView final : public commands::IMainFileView
{
public:
    explicit TMainFileView(TMainWindowCommandTarget& target)
        : m_target(target)
    {
    }
    void Attach(fileviews::TFileView* view) noexcept { m_view = view; }
    fileviews::TFileView* View() const noexcept { return m_view; }

    filesources::IFileSourceRef GetFileSource() const override;
    std::string GetCurrentPath() const override;
    std::unique_ptr<filesources::TFile> CloneActiveFile() const override;
    std::unique_ptr<filesources::TFiles> CloneSelectedOrActiveFiles() const override;
    void SetCurrentPath(std::string_view path) override;
    void SetActiveFile(std::string_view name) override;
    void ChooseFileSystemFileSource(std::string_view path) override;
    void AddFileSource(const filesources::IFileSourceRef& fileSource, std::string_view path) override;
    void ChooseFileSource(std::string_view path) override;
    bool ChooseArchiveOrPlugin(const filesources::IFileSourceRef& fileSource, const filesources::TFile& file) override;
    bool CanFocus() const override;
    void SetFocus() override;
    commands::IMainFileViewPage* NotebookPage() const override;
    fileviews::TFileSortings GetSorting() const override;
    void SetSorting(const fileviews::TFileSortings& sortings) override;
    void AfterChangeFileSource() override;

private:
    TMainWindowCommandTarget& m_target;
    fileviews::TFileView* m_view = nullptr;
};

// A tab of a file panel as the commands see it.
class TMainFileViewPage final : public commands::IMainFileViewPage
{
public:
    TMainFileViewPage(TMainWindowCommandTarget& target, fileviews::TFileViewPage& page);

    commands::IMainFileView* FileView() const override;
    commands::TTabLockState LockState() const override;
    void SetLockState(commands::TTabLockState lockState) override;
    std::string LockPath() const override;
    std::string PermanentTitle() const override;
    void SetPermanentTitle(std::string_view title) override;
    std::string CurrentTitle() const override;
    void MakeActive() override;
    void SetFileViewCloneOf(const commands::IMainFileView& view) override;

private:
    TMainWindowCommandTarget& m_target;
    fileviews::TFileViewPage& m_page;
    mutable TMainFileView m_view;
};

// A file panel's notebook as the commands see it.
class TMainNotebook final : public commands::IMainNotebook
{
public:
    explicit TMainNotebook(TMainWindowCommandTarget& target)
        : m_target(target)
    {
    }
    void Attach(fileviews::TFileViewNotebook* notebook) noexcept { m_notebook = notebook; }
    fileviews::TFileViewNotebook* Notebook() const noexcept { return m_notebook; }

    int PageCount() const override;
    int ActivePageIndex() const override;
    commands::IMainFileViewPage* GetPage(int index) const override;
    commands::IMainFileViewPage* ActivePage() const override;
    commands::IMainFileViewPage& NewPage(const commands::IMainFileView& view) override;

private:
    TMainWindowCommandTarget& m_target;
    fileviews::TFileViewNotebook* m_notebook = nullptr;
};

// The command line's edit; the caret counts characters, the control UTF-16 units.
class TMainCommandLine final : public commands::IMainCommandLine
{
public:
    TMainCommandLine(framework::ComboBox& edit, framework::Control& panel)
        : m_edit(edit)
        , m_panel(panel)
    {
    }
    std::string GetText() const override;
    void SetText(std::string_view text) override;
    int GetCaret() const override;
    void SetCaret(int position) override;
    void ShowWithoutFocus() override;

private:
    framework::ComboBox& m_edit;
    framework::Control& m_panel;
};

class TMainWindowCommandTarget final : public commands::TMainWindowServices
{
public:
    explicit TMainWindowCommandTarget(TfrmMain& window);

    commands::IMainFileView& ActiveFrame() override;
    commands::IMainFileView& NotActiveFrame() override;
    void CopyFiles(std::string_view targetPath, bool showDialog, int32_t queueId) override;
    void MoveFiles(std::string_view targetPath, bool showDialog, int32_t queueId) override;
    bool IsConfirmed(commands::TFileOpConfirmation member) const override;
    bool UseTrash() const override;
    bool ShowMkDir(std::string& name) override;
    commands::IMainCommandLine& CommandLine() override;
    commands::IMainNotebook* ActiveNotebook() override;
    commands::IMainNotebook* NotActiveNotebook() override;
    commands::TRemovePageResult RemovePage(commands::IMainNotebook& notebook, int pageIndex, bool closeLocked,
                                           commands::TLockedTabConfirm confirm, bool offerAll) override;

    TfrmMain& Window() const noexcept { return m_window; }
    // The commands' side of a page, null for none; it lives as long as the window.
    TMainFileViewPage* PageOf(fileviews::TFileViewPage* page);

private:
    TfrmMain& m_window;
    TMainFileView m_active{*this};
    TMainFileView m_notActive{*this};
    TMainNotebook m_activeNotebook{*this};
    TMainNotebook m_notActiveNotebook{*this};
    // By the page's address: a page made later at the address of a freed one takes its entry over.
    std::map<const fileviews::TFileViewPage*, std::unique_ptr<TMainFileViewPage>> m_pages;
    std::unique_ptr<TMainCommandLine> m_commandLine;
};

} // namespace mainwindow
