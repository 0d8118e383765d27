// The part of the main commands' window interface that needs no panel: the confirmation dialogs,
// the messages, the local file system and the operations manager. The main window derives from it
// and adds its panels, its settings, the copy and move dialogs and the histories.
#pragma once

#include "main/commands/MainWindowServices.h"

#include <functional>

namespace framework
{
class Control;
}

namespace commands
{

// The virtual root's maker, set once at start-up.
void SetVirtualRootFactory(std::function<filesources::IFileSourceRef()> factory);
bool HasVirtualRootFactory();

class TMainWindowServices : public IMainWindow
{
public:
    bool ShowDeleteDialog(std::string_view message, const filesources::IFileSourceRef& fileSource,
                          int32_t& queueId) override;
    void MsgWarning(std::string_view text) override;
    void MsgError(std::string_view text) override;
    TMsgAnswer MsgYesNoBox(std::string_view text, bool yesByDefault) override;
    void SetClipboardText(std::string_view text) override;
    bool ResolveLnkTarget(std::string_view fileName, std::string& target) override;
    bool IsMultiList(const filesources::IFileSourceRef& fileSource) const override;
    bool IsLocalFileSystem(const filesources::IFileSourceRef& fileSource) const override;
    bool IsArchive(const filesources::IFileSourceRef& fileSource) const override;
    bool TrashAvailable(std::string_view path) const override;
    void SetRecycle(filesources::TFileSourceOperation& operation, bool recycle) override;
    void AddOperationToQueue(std::unique_ptr<filesources::TFileSourceOperation> operation, int32_t queueId) override;
    void AddOperation(std::unique_ptr<filesources::TFileSourceOperation> operation) override;
    void ExecuteInMainThread(filesources::TFileSourceOperation& operation) override;
    std::unique_ptr<filesources::TFiles> MakeTemporaryTree(std::string_view name) override;
    filesources::IFileSourceRef LocalFileSystem() override;
    bool ShowInputQuery(std::string_view caption, std::string_view prompt, std::string& value) override;
    void MsgOK(std::string_view text) override;
    // Through the shell's menu factory, which the shell sources install; none is shown until then.
    void ShowShellContextMenu(std::unique_ptr<filesources::TFiles> files, framework::Point point, bool background,
                              bool justActionMenu) override;
    bool IsFat32NtfsPair(const std::string& pathA, const std::string& pathB) const override;
    bool PutFilesOnClipboard(const std::vector<std::string>& fileNames, bool cut) override;
    bool PasteFilesFromClipboard(bool& cut, std::vector<std::string>& fileNames) override;
    void ClearFileClipboard() override;
    std::unique_ptr<filesources::TFiles> LocalFilesFromDisk(const std::vector<std::string>& fileNames) override;
    void SetRenameWhenTargetIsSource(filesources::TFileSourceOperation& operation) override;
    // The %-variables only until the command-line parameters are built.
    std::string PrepareCommandParameters(std::string_view text) override;
    std::string ExpandVariables(std::string_view text) override;
    std::string UserHomeDir() const override;
    // Through the factory that the virtual root installs; null until then.
    filesources::IFileSourceRef CreateVirtualRootFileSource() override;

protected:
    // The window that owns the menus shown for the commands: this object itself when it is the
    // window, else what a separate command target answers.
    virtual framework::Control* MenuOwner();
};

} // namespace commands
