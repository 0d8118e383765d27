// What the main commands reach of the main window: its panels, settings, command line and dialogs,
// answered over the window's controls. The window's own accessors keep the null of a page without a
// view; here such a panel is an empty one, with no source, no path and no files.
#pragma once

#include "main/commands/MainWindowServicesWin.h"

namespace framework
{
class ComboBox;
class Control;
} // namespace framework
namespace fileviews
{
class TFileView;
}

namespace mainwindow
{

class TfrmMain;

// A panel as the commands see it, over whatever view it has now (possibly none).
class TMainFileView final : public commands::IMainFileView
{
public:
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

private:
    fileviews::TFileView* m_view = nullptr;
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

private:
    TfrmMain& m_window;
    TMainFileView m_active;
    TMainFileView m_notActive;
    std::unique_ptr<TMainCommandLine> m_commandLine;
};

} // namespace mainwindow
