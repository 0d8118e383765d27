#include "filesources/archives/ArchiveUtils.h"

#include "filesources/DialogServices.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/Services.h"

#include <string>
#include <vector>

namespace filesources
{
namespace
{

const TResourceString rsmsgerrnotsupported{"ulng.rsmsgerrnotsupported", "Function not supported!"};
const TResourceString rsmsgnotimplemented{"ulng.rsmsgnotimplemented", "Not implemented."};
const TResourceString rsmsgerrunknownformat{"ulng.rsmsgerrunknownformat", "Archive format unknown"};

void OkBox(const std::string& text)
{
    MsgBox(text, {msmbOK}, msmbOK, msmbOK);
}

// Asks `archive` for a test operation over `files` and queues it, or says that it has none.
void QueueTest(IFileSource& archive, const TFiles& files, int32_t queueIdentifier, TOperationsManager& manager)
{
    std::unique_ptr<TFileSourceOperation> operation = archive.CreateTestArchiveOperation(files);
    if (operation)
        manager.AddOperationToQueue(std::move(operation), queueIdentifier, false, true);
    else
        ArchiveUtilWarning(NotImplementedText());
}

} // namespace

TArchiveUtilServices& ArchiveUtilServices()
{
    static TArchiveUtilServices s_services;
    return s_services;
}

void ArchiveUtilWarning(const std::string& text)
{
    if (ArchiveUtilServices().msgWarning)
        ArchiveUtilServices().msgWarning(text);
    else
        OkBox(text);
}

void ArchiveUtilError(const std::string& text)
{
    if (ArchiveUtilServices().msgError)
        ArchiveUtilServices().msgError(text);
    else
        OkBox(text);
}

std::string FunctionNotSupportedText()
{
    return std::string(rsmsgerrnotsupported.Text());
}

std::string NotImplementedText()
{
    return std::string(rsmsgnotimplemented.Text());
}

void TestArchives(const IFileSourceRef& viewSource, const TFiles& files, int32_t queueIdentifier,
                  TOperationsManager& manager)
{
    if (!viewSource)
        return;
    if (viewSource->IsInterface<IArchiveFileSource>())
    {
        const std::unique_ptr<TFiles> selected = files.Clone();
        if (viewSource->GetOperationsTypes().Contains(fsoTestArchive))
            QueueTest(*viewSource, *selected, queueIdentifier, manager);
        else
            ArchiveUtilWarning(FunctionNotSupportedText());
        return;
    }
    const TFileSourceUtilServices& services = FileSourceUtilServices();
    if (!services.isFileSystemSource || !services.isFileSystemSource(*viewSource))
    {
        ArchiveUtilWarning(FunctionNotSupportedText());
        return;
    }
    // Several archives tested from the free queue would all run at once; one new queue tests them one
    // after another.
    const int32_t queue = (files.GetCount() < 2 || queueIdentifier != FreeOperationsQueueId)
                              ? queueIdentifier
                              : manager.GetNewQueueIdentifier();
    // Files no back end knows are passed over among archives; when nothing at all is tested the user
    // hears why, so that silence never passes for a test that found nothing wrong.
    int tested = 0;
    std::vector<std::string> unknown;
    for (int i = 0; i < files.GetCount(); ++i)
    {
        const IArchiveFileSourceRef archive = GetArchiveFileSource(viewSource, *files[i], {}, false, true);
        if (!archive)
        {
            // A back end that knows the name and could not read the archive has said why.
            if (!FileIsArchive(files[i]->GetName()))
                unknown.push_back(files[i]->GetFullPath());
            continue;
        }
        ++tested;
        const TFileSourceOperationTypes operations = archive->GetOperationsTypes();
        if (!operations.Contains(fsoTestArchive) || !operations.Contains(fsoList))
        {
            ArchiveUtilWarning(FunctionNotSupportedText());
            continue;
        }
        const std::unique_ptr<TFiles> entries = archive->GetFiles(archive->GetCurrentRootDir());
        if (!entries)
            continue;
        QueueTest(*archive, *entries, queue, manager);
    }
    if (tested == 0 && !unknown.empty())
        ArchiveUtilWarning((unknown.size() == 1 ? unknown[0] + ": " : std::string()) +
                           std::string(rsmsgerrunknownformat.Text()));
}

} // namespace filesources
