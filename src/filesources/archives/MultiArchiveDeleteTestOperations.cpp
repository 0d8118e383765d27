/*
 * Expands a selection into archive entries and runs the archiver's delete or test command over
 * them. Initialize starts the runner, then lets the source fill m_fullFilesTree and the totals;
 * MainExecute hands that list to RunForEntries, and Finalize ends the runner. The order matters,
 * because MainExecute dereferences the list that Initialize makes. The members of
 * TMultiArchiveFileSource that need the operation classes by name, its class table and two of its
 * factories, are defined here as well.
 */
#include "filesources/archives/MultiArchiveDeleteTestOperations.h"

#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveCopyInOperation.h"
#include "filesources/archives/MultiArchiveCopyOutOperation.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

namespace filesources
{
namespace
{

using foundation::ResourceString;

const ResourceString rsMsgLogSuccess{"ulng.rsmsglogsuccess", "Done: "};
const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const ResourceString rsMsgLogDelete{"ulng.rsmsglogdelete", "Delete file %s"};
const ResourceString rsMsgLogTest{"ulng.rsmsglogtest", "Test file integrity %s"};

// Delete and test run the same way; only the template, the texts and the record differ.
template <class Statistics, class Operation>
void RunForEntries(Operation& operation, TMultiArchiveRunner& runner, const TMultiArchiveFileSource& source,
                   const TFiles& entries, std::string command, const ResourceString& message)
{
    // `command` is this function's own copy, so nothing done to it here reaches the configured
    // template.
    const int32_t errorLevel = ExtractErrorLevel(command);
    const std::string& archive = source.GetArchiveFileName();
    // With the default delete texts, "a\b.txt" gives "Done: Delete file a\b.txt".
    const auto success = [&](const std::string& name)
    { return rsMsgLogSuccess.Str() + rtl::Format(message.Text(), {name}); };
    const auto failure = [&](const std::string& name)
    { return rsMsgLogError.Str() + rtl::Format(message.Text(), {name}); };
    TArchiverCommandArgs args;
    args.archiveName = archive;
    // With "%F" the archiver is started once an entry and args.files stays unset; without it the
    // whole list goes into one run.
    if (command.find("%F") != std::string::npos)
    {
        for (const TFile* entry : entries)
        {
            const std::string name = entry->GetFullPath();
            Statistics statistics = operation.RetrieveStatistics();
            statistics.CurrentFile = name;
            operation.UpdateStatistics(statistics);
            args.fileName = name;
            int32_t exitCode = 0;
            const bool ran = runner.Run(command, args, {}, failure(name), exitCode);
            // Fetched again after the run, so that the update starts from the operation's current
            // figures and not from the copy taken before it.
            statistics = operation.RetrieveStatistics();
            // A negative size counts as 0, which matches the total: FillAndCount adds nothing for
            // an entry of unknown size. Folders count in DoneFiles because they were counted in
            // TotalFiles too.
            statistics.DoneBytes += std::max<int64_t>(entry->GetSize(), 0);
            ++statistics.DoneFiles;
            operation.UpdateStatistics(statistics);
            // The exit code means something only when the run took place. Either way the loop goes
            // on with the next entry.
            if (ran)
                runner.Check(exitCode, errorLevel, success(name), failure(name));
        }
        return;
    }
    args.files = &entries;
    args.listFileName = runner.ListFileName();
    int32_t exitCode = 0;
    // One exit code stands for the whole list, so the messages name the archive and not an entry.
    if (runner.Run(command, args, {}, failure(archive), exitCode))
        runner.Check(exitCode, errorLevel, success(archive), failure(archive));
}

} // namespace

// The cast gives null for a null source as well as for one of another class, so both raise. The
// reference returned is not an owning one.
TMultiArchiveFileSource& MultiArchiveSourceOf(const IFileSourceRef& source)
{
    auto* multiSource = dynamic_cast<TMultiArchiveFileSource*>(source.Get());
    if (multiSource == nullptr)
        throw EFileSourceException("Not an external archiver's archive");
    return *multiSource;
}

// A source of the wrong kind raises here, in the constructor, before any run is prepared.
TMultiArchiveDeleteOperation::TMultiArchiveDeleteOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files)
    : TFileSourceDeleteOperation(source, std::move(files))
    , m_source(&MultiArchiveSourceOf(source))
{
}

void TMultiArchiveDeleteOperation::Initialize()
{
    m_runner.Initialize(*this, m_source->GetArchiverItem());
    TStatistics statistics = RetrieveStatistics();
    // "*.*" means no mask at all to FillAndCount, so names without a dot are taken too. The `true`
    // makes folders count towards TotalFiles.
    m_source->FillAndCount("*.*", FilesToDelete(), true, m_fullFilesTree, statistics.TotalFiles, statistics.TotalBytes);
    UpdateStatistics(statistics);
}

void TMultiArchiveDeleteOperation::MainExecute()
{
    RunForEntries<TStatistics>(*this, m_runner, *m_source, *m_fullFilesTree, m_source->GetArchiverItem().Delete,
                               rsMsgLogDelete);
}

void TMultiArchiveDeleteOperation::Finalize()
{
    m_runner.Finalize();
}

TMultiArchiveTestArchiveOperation::TMultiArchiveTestArchiveOperation(const IFileSourceRef& source,
                                                                     std::unique_ptr<TFiles> files)
    : TFileSourceTestArchiveOperation(source, std::move(files))
    , m_source(&MultiArchiveSourceOf(source))
{
}

void TMultiArchiveTestArchiveOperation::Initialize()
{
    m_runner.Initialize(*this, m_source->GetArchiverItem());
    TStatistics statistics = RetrieveStatistics();
    statistics.ArchiveFile = m_source->GetArchiveFileName();
    // The same expansion as for deleting: a selected folder brings in everything below it, and
    // folders count as files in the total.
    m_source->FillAndCount("*.*", FilesToTest(), true, m_fullFilesTree, statistics.TotalFiles, statistics.TotalBytes);
    UpdateStatistics(statistics);
}

void TMultiArchiveTestArchiveOperation::MainExecute()
{
    RunForEntries<TStatistics>(*this, m_runner, *m_source, *m_fullFilesTree, m_source->GetArchiverItem().Test,
                               rsMsgLogTest);
}

void TMultiArchiveTestArchiveOperation::Finalize()
{
    m_runner.Finalize();
}

// Called by the source's constructor before the archive is read. A class is set for all four kinds
// whatever the archiver can do; GetOperationsTypes is what narrows them to the templates present.
void TMultiArchiveFileSource::SetMultiArchiveOperationClasses()
{
    SetOperationClass(fsoCopyIn, &TFileSourceOperationClass::Of<TMultiArchiveCopyInOperation>());
    SetOperationClass(fsoCopyOut, &TFileSourceOperationClass::Of<TMultiArchiveCopyOutOperation>());
    SetOperationClass(fsoDelete, &TFileSourceOperationClass::Of<TMultiArchiveDeleteOperation>());
    SetOperationClass(fsoTestArchive, &TFileSourceOperationClass::Of<TMultiArchiveTestArchiveOperation>());
}

std::unique_ptr<TFileSourceOperation> TMultiArchiveFileSource::CreateDeleteOperation(const TFiles& files)
{
    // The operation owns a clone of the list, so the caller's `files` need not outlive this call.
    return std::make_unique<TMultiArchiveDeleteOperation>(IFileSourceRef(this), files.Clone());
}

std::unique_ptr<TFileSourceOperation> TMultiArchiveFileSource::CreateTestArchiveOperation(const TFiles& files)
{
    return std::make_unique<TMultiArchiveTestArchiveOperation>(IFileSourceRef(this), files.Clone());
}

} // namespace filesources
