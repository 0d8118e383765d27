#include "filesources/filesystem/FileSystemProcedures.h"

#include "filesources/FileSourceOperationUI.h"
#include "filesources/filesystem/Elevation.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/DebugLog.h"
#include "foundation/FileProcedures.h"

#include <algorithm>

namespace filesources
{
namespace
{

// Answers the delete operation's questions without a word: read-only, hidden and system entries go,
// anything else is skipped (errors are skipped before they are asked).
class TSilentDeleteUI final : public TFileSourceOperationUI
{
public:
    TFileSourceOperationUIResponse AskQuestion(const std::string&, const std::string&,
                                               const TFileSourceOperationUIResponses& possibleResponses,
                                               TFileSourceOperationUIResponse defaultOKResponse,
                                               TFileSourceOperationUIResponse,
                                               const TFileSourceOperationUIActionHandler&) override
    {
        for (const TFileSourceOperationUIResponse wanted : {fsourAll, fsourSkipAll, fsourSkip})
            if (std::find(possibleResponses.begin(), possibleResponses.end(), wanted) != possibleResponses.end())
                return wanted;
        return defaultOKResponse;
    }
};

// Runs in the calling thread. From a thread other than the main one, a question is answered through
// the main thread, which must keep serving its calls meanwhile.
void DeleteTreeByOperation(const std::string& path)
{
    std::string name = path;
    while (name.size() > 3 && (name.back() == '\\' || name.back() == '/'))
        name.pop_back();
    const size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos)
        return;
    TSilentDeleteUI ui;
    try
    {
        const std::vector<std::string> paths{name};
        auto files = TFileSystemFileSource::CreateFilesFromDisk(name.substr(0, slash + 1), &paths);
        TFileSystemDeleteOperation operation(TFileSystemFileSource::GetSharedInstance(), std::move(files));
        operation.Recycle = false;
        operation.SkipErrors = true;
        operation.AddUserInterface(&ui);
        operation.Execute();
        operation.RemoveUserInterface(&ui);
    }
    catch (const EFileNotFound&)
    {
        // Nothing there: nothing to delete.
    }
    catch (const std::exception& e)
    {
        foundation::LogDebug("Cannot delete ", name, ": ", e.what());
    }
}

} // namespace

void InstallFileProcedureServices()
{
    foundation::FileProcedureServices services;
    services.deleteTree = &DeleteTreeByOperation;
    services.fileOpenUac = [](std::string_view name, uint32_t mode) { return FileOpenUAC(std::string(name), mode); };
    foundation::SetFileProcedureServices(services);
}

} // namespace filesources
