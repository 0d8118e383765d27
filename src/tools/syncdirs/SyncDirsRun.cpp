/*
 * Runs a synchronisation's copies and deletes as file source operations, one after another.
 * CopyFiles and DeleteFiles build a cloned file list, have a source create the operation and pass
 * it to Execute, which publishes it in m_operation while it runs, so that Stop and the DoneNow
 * counters can reach it. Afterwards the operation's statistics go into copyDone or deleteDone and
 * onStepDone fires. When no operation can be made, showError is called instead and onStepDone
 * stays silent.
 */
#include "tools/syncdirs/SyncDirsRun.h"

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/FileSystemCopyOperation.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "main/commands/MainCommands.h"

namespace syncdirs
{

using namespace filesources;

// An empty input gives an empty list with an empty path. The files are cloned, so the list never
// holds the caller's own pointers.
std::unique_ptr<TFiles> CloneFileList(const std::vector<const TFile*>& files)
{
    auto list = std::make_unique<TFiles>(files.empty() ? std::string() : files.front()->GetPath());
    for (const TFile* file : files)
        list->Add(file->Clone());
    return list;
}

TSyncRunner::TSyncRunner(TFileSourceOperationUI* ui, bool confirmOverwrites, bool useTrash)
    : m_ui(ui)
    , m_useTrash(useTrash)
    , m_fileExistsChoice(confirmOverwrites ? feoAsk : feoOverwrite)
{
}

bool TSyncRunner::Execute(TFileSourceOperation& operation)
{
    operation.SetElevationAnswer(ElevationState());
    if (m_ui != nullptr)
        operation.AddUserInterface(m_ui);
    m_operation = &operation;
    // Resets m_operation on every way out, an exception included. The operation belongs to the
    // calling method and dies there, so a pointer left behind would dangle in Stop and the DoneNow
    // counters.
    struct Clear
    {
        TFileSourceOperation*& operation;
        ~Clear() { operation = nullptr; }
    } clear{m_operation};
    operation.Execute();
    return operation.GetResult() == fsorFinished;
}

bool TSyncRunner::CopyFiles(const IFileSourceRef& source, const IFileSourceRef& target,
                            const std::vector<const TFile*>& files, const std::string& targetPath)
{
    const auto notSupported = [this]
    {
        if (showError)
            showError(commands::rsMsgErrNotSupported.Str());
        return false;
    };
    // The pair of sources decides who creates the operation: the target for a copy in, the source
    // for a plain copy or a copy out.
    TFileSourceOperationType type = fsoCopy;
    if (!GetCopyOperationType(source, target, type))
        return notSupported();
    std::unique_ptr<TFiles> list = CloneFileList(files);
    // CreateDirectory gets the path without its trailing separator, while the operation keeps
    // targetPath as given. A path of one character, such as "/", is left whole.
    std::string folder = targetPath;
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    // A folder only on the other side is made first; where the source cannot, the copy says why.
    target->CreateDirectory(folder);
    std::unique_ptr<TFileSourceOperation> operation;
    if (type == fsoCopy)
        operation = source->CreateCopyOperation(*list, targetPath);
    else if (type == fsoCopyIn)
        operation = target->CreateCopyInOperation(source, *list, targetPath);
    else
        operation = source->CreateCopyOutOperation(target, *list, targetPath);
    if (!operation)
        return notSupported();
    // The answers exist only for file system copies; other operations leave the stored choices as
    // they are.
    auto* fileSystemCopy = dynamic_cast<TFileSystemCopyOperation*>(operation.get());
    if (fileSystemCopy != nullptr)
    {
        fileSystemCopy->FileExistsOption = static_cast<TFileExistsOption>(m_fileExistsChoice);
        fileSystemCopy->SymLinkOption = static_cast<TSymLinkOption>(m_symLinkChoice);
    }
    const bool finished = Execute(*operation);
    if (fileSystemCopy != nullptr)
    {
        // An answer for all files given in one folder holds for the later ones.
        m_fileExistsChoice = fileSystemCopy->FileExistsOption;
        m_symLinkChoice = fileSystemCopy->SymLinkOption;
    }
    // Added after Execute has cleared m_operation, so CopyDoneNow does not count these bytes
    // twice. A stopped or failed copy adds what it managed too.
    if (auto* copy = dynamic_cast<TFileSourceCopyOperation*>(operation.get()))
        copyDone += copy->RetrieveStatistics().DoneBytes;
    if (onStepDone)
        onStepDone();
    return finished;
}

bool TSyncRunner::DeleteFiles(const IFileSourceRef& source, const std::vector<const TFile*>& files)
{
    std::unique_ptr<TFiles> list = CloneFileList(files);
    std::unique_ptr<TFileSourceOperation> operation = source->CreateDeleteOperation(*list);
    if (!operation)
    {
        if (showError)
            showError(commands::rsMsgErrNotSupported.Str());
        return false;
    }
    if (auto* fileSystemDelete = dynamic_cast<TFileSystemDeleteOperation*>(operation.get()))
        fileSystemDelete->Recycle = m_useTrash;
    const bool finished = Execute(*operation);
    if (auto* deletion = dynamic_cast<TFileSourceDeleteOperation*>(operation.get()))
        deleteDone += deletion->RetrieveStatistics().DoneFiles;
    if (onStepDone)
        onStepDone();
    return finished;
}

void TSyncRunner::Stop()
{
    if (m_operation != nullptr)
        m_operation->Stop();
}

// With copyDone at 1000 and a running copy at 250 bytes this gives 1250. A running delete, or no
// operation at all, makes the cast null and leaves copyDone alone.
int64_t TSyncRunner::CopyDoneNow() const
{
    int64_t done = copyDone;
    if (auto* copy = dynamic_cast<TFileSourceCopyOperation*>(m_operation))
        done += copy->RetrieveStatistics().DoneBytes;
    return done;
}

int64_t TSyncRunner::DeleteDoneNow() const
{
    int64_t done = deleteDone;
    if (auto* deletion = dynamic_cast<TFileSourceDeleteOperation*>(m_operation))
        done += deletion->RetrieveStatistics().DoneFiles;
    return done;
}

} // namespace syncdirs
