// The steps of a synchronisation and of the delete commands: ordinary copy and delete operations of
// the compared sources, run one at a time in the main thread, with the answers to "overwrite all" and
// the like carried from one step to the next.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace filesources
{
class TFileSourceOperationUI;
}

namespace syncdirs
{

class TSyncRunner
{
public:
    // `ui` answers the operations' questions; `confirmOverwrites` false overwrites without asking.
    TSyncRunner(filesources::TFileSourceOperationUI* ui, bool confirmOverwrites, bool useTrash);

    // True when the operation finished (not stopped, not refused). Creates the target folder first.
    bool CopyFiles(const filesources::IFileSourceRef& source, const filesources::IFileSourceRef& target,
                   const std::vector<const filesources::TFile*>& files, const std::string& targetPath);
    bool DeleteFiles(const filesources::IFileSourceRef& source, const std::vector<const filesources::TFile*>& files);

    // The operation that runs now, or null; Stop asks it to end (the step then fails).
    filesources::TFileSourceOperation* Operation() const noexcept { return m_operation; }
    void Stop();
    // What is done so far, with the running operation's part.
    int64_t CopyDoneNow() const;
    int64_t DeleteDoneNow() const;

    int64_t copyTotal = 0, copyDone = 0, deleteTotal = 0, deleteDone = 0;
    // "Function not supported!" and the like; the window shows them as error boxes.
    std::function<void(const std::string&)> showError;
    // After each step, for the progress bars.
    std::function<void()> onStepDone;

private:
    bool Execute(filesources::TFileSourceOperation& operation);

    filesources::TFileSourceOperationUI* m_ui;
    bool m_useTrash;
    int32_t m_fileExistsChoice;
    int32_t m_symLinkChoice = 0;
    filesources::TFileSourceOperation* m_operation = nullptr;
};

// The files as one list for an operation, whose common path is the first file's.
std::unique_ptr<filesources::TFiles> CloneFileList(const std::vector<const filesources::TFile*>& files);

} // namespace syncdirs
