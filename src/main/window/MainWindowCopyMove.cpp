// Copy and move from the main window: the consult, the copy/move dialog, the destination the user
// entered, and the operations handed to the operations manager.
#include "main/window/MainWindow.h"

namespace mainwindow
{

bool TfrmMain::CopyFiles(const std::string&, bool, int32_t)
{
    return false;
}

bool TfrmMain::MoveFiles(const std::string&, bool, int32_t)
{
    return false;
}

bool TfrmMain::CopyFileList(const filesources::IFileSourceRef&, const filesources::IFileSourceRef&,
                            const filesources::TFiles&, const std::string&, bool, int32_t)
{
    return false;
}

bool TfrmMain::MoveFileList(const filesources::IFileSourceRef&, const filesources::IFileSourceRef&,
                            const filesources::TFiles&, const std::string&, bool, int32_t)
{
    return false;
}

std::string TfrmMain::ComposeOperationQuestion(std::string_view, std::string_view, const filesources::TFiles&) const
{
    return {};
}

void TfrmMain::GetDestinationPathAndMask(const filesources::TFiles&, const filesources::IFileSourceRef&,
                                         std::string_view, std::string_view, std::string& path, std::string& mask) const
{
    path.clear();
    mask.clear();
}

void TfrmMain::GetDestinationFromDialog(const filesources::TFiles&, const filesources::IFileSourceRef&,
                                        filesources::IFileSourceRef& targetFileSource, std::string_view,
                                        std::string_view, std::string& path, std::string& mask) const
{
    targetFileSource = nullptr;
    path.clear();
    mask.clear();
}

} // namespace mainwindow
