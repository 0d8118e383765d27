/*
 * Runs the delete and test operations on a packer plug-in archive and hands the archive source its
 * operation classes. Both operations follow the same course: Initialize registers the operation
 * where the plug-in's C callbacks can find it and fills the statistics, MainExecute installs those
 * callbacks and calls the plug-in, and Finalize takes the registration back. While the plug-in
 * works, the callbacks reach ReportProgress, whose answer tells the plug-in whether to go on.
 * Deleting is one call with a packed list of names, while testing opens the archive and steps
 * through its headers itself.
 */
#include "filesources/archives/WcxArchiveDeleteTestOperations.h"

#include "filesources/archives/WcxArchiveCopyInOperation.h"
#include "filesources/archives/WcxArchiveCopyOutOperation.h"
#include "filesources/archives/WcxOperationReports.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

#include <atomic>

namespace filesources
{
namespace
{

using foundation::ResourceString;

const ResourceString rsMsgLogSuccess{"ulng.rsmsglogsuccess", "Done: "};
const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const ResourceString rsMsgLogDelete{"ulng.rsmsglogdelete", "Delete file %s"};
const ResourceString rsMsgLogTest{"ulng.rsmsglogtest", "Test file integrity %s"};
const ResourceString rsMsgNotTestedUnsafeName{"ulng.rsmsgnottestedunsafename",
                                              "not tested: its name would leave the target folder"};
const ResourceString rsMsgListEndsEarly{"ulng.rsmsglistendsearly", "the list of entries ends early: "};

constexpr int32_t kDirectoryAttribute = 0x10;

// The cast runs on the object behind the reference, so a source of another kind ends in an
// exception here and not in a null pointer later.
TWcxArchiveFileSource& WcxSourceOf(const IFileSourceRef& source)
{
    auto* wcxSource = dynamic_cast<TWcxArchiveFileSource*>(source.Get());
    if (wcxSource == nullptr)
        throw EFileSourceException("Not a packer plug-in archive");
    return *wcxSource;
}

// The selection relative to the archive root, as the headers name entries.
std::unique_ptr<TFiles> Rebased(const TFiles& files)
{
    // RebaseFileList changes the list it is given, so it works on a clone and the operation's own
    // selection keeps its full paths.
    std::unique_ptr<TFiles> rebased = files.Clone();
    foundation::RebaseFileList("\\", *rebased);
    return rebased;
}

} // namespace

using TDeleteCallbacks = TWcxProgressCallbacks<TWcxArchiveDeleteOperation>;
using TTestCallbacks = TWcxProgressCallbacks<TWcxArchiveTestArchiveOperation>;

TWcxArchiveDeleteOperation::TWcxArchiveDeleteOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files)
    : TFileSourceDeleteOperation(source, std::move(files))
    , m_source(&WcxSourceOf(source))
{
}

// Frees the slot that Initialize claims with its compare-and-exchange; until then another delete
// cannot start.
void TWcxArchiveDeleteOperation::ClearCurrentOperation() noexcept
{
    TDeleteCallbacks::global = nullptr;
}

// A positive size counts bytes since the last report, while -1 to -100 is a percentage already
// reached. Zero and anything below -100 change nothing.
void TWcxArchiveDeleteOperation::ApplyProgress(TFileSourceDeleteOperationStatistics& statistics, int32_t size) noexcept
{
    if (size > 0 && statistics.TotalBytes > 0)
    {
        // The bar runs to 100 from here on, replacing the file count from Initialize. With
        // TotalBytes 2000 and 500 already done, a report of 500 gives 1000 * 100 / 2000 = 50.
        statistics.TotalFiles = 100;
        statistics.DoneBytes += size;
        statistics.DoneFiles = statistics.DoneBytes * 100 / statistics.TotalBytes;
    }
    else if (size >= -100 && size <= -1)
    {
        statistics.TotalFiles = 100;
        statistics.DoneFiles = -size;
    }
}

// Returning false asks the plug-in to stop. The stop states are tested first, so a stopping
// operation no longer touches its statistics.
bool TWcxArchiveDeleteOperation::ReportProgress(const std::string* fileName, int32_t size)
{
    if (GetRequestedState() == fsosStopped || GetState() == fsosStopping)
        return false;
    TFileSourceDeleteOperationStatistics statistics = RetrieveStatistics();
    if (fileName)
        statistics.CurrentFile = *fileName;
    ApplyProgress(statistics, size);
    UpdateStatistics(statistics);
    return CheckOperationStateSafe();
}

// Builds the list in one string with embedded NULs, so its length must come from size() and not
// from a C string function. A file "\a.txt" and a folder "\docs" give "a.txt", NUL, "docs\*.*",
// NUL, NUL.
std::string TWcxArchiveDeleteOperation::DeleteList(const TFiles& files)
{
    std::string list;
    for (int i = 0; i < files.GetCount(); ++i)
    {
        list += foundation::StripLeadingBackslash(files[i]->GetFullPath());
        if (files[i]->IsDirectory())
            list += "\\*.*";
        list += '\0';
    }
    list += '\0';
    return list;
}

void TWcxArchiveDeleteOperation::Initialize()
{
    // Claims the global slot only if it is empty, in one atomic step, so of two deletes starting
    // together one gets it and the other throws.
    TWcxArchiveDeleteOperation* none = nullptr;
    if (!TDeleteCallbacks::global.compare_exchange_strong(none, this))
        throw EFileSourceException("Another WCX delete operation is already running");
    // Set only after the claim succeeded. Finalize relies on it, so an operation that was turned
    // away does not clear the slot of the one still running.
    m_registered = true;
    const std::unique_ptr<TFiles> files = Rebased(FilesToDelete());
    TFileSourceDeleteOperationStatistics statistics = RetrieveStatistics();
    // Totals come from the list the source already holds, without opening the archive. Folders are
    // left out, and a negative size counts as 0 so that it cannot lower the total.
    for (const std::unique_ptr<TWCXHeader>& header : m_source->EntriesIn("\\", true))
        if (!(header->FileAttr & kDirectoryAttribute) && foundation::IsPathInFileList(*files, header->FileName))
        {
            ++statistics.TotalFiles;
            statistics.TotalBytes += std::max<int64_t>(header->UnpSize, 0);
        }
    UpdateStatistics(statistics);
}

void TWcxArchiveDeleteOperation::MainExecute()
{
    TWcxModule& module = *m_source->WcxModule();
    const std::string& archive = m_source->GetArchiveFileName();
    // No archive is opened here, so WcxPackHandle() takes the place of an open handle when the
    // callbacks are set. They must be in place before DeleteFiles starts reporting.
    module.SetChangeVolProc(WcxPackHandle());
    TDeleteCallbacks::Install(module, WcxPackHandle(), true);
    const int32_t result = module.DeleteFiles(archive, DeleteList(FilesToDelete()));
    // An abort is the user's own doing and gets neither a success line nor an error.
    if (result == 0)
        LogWcxLine(*this, rsMsgLogSuccess.Str() + rtl::Format(rsMsgLogDelete.Text(), {archive}), true);
    else if (result != wcx::kEAborted)
        ReportWcxError(
            *this, rsMsgLogError.Str() + rtl::Format(rsMsgLogDelete.Text(), {archive + " : " + GetErrorMsg(result)}),
            result);
}

void TWcxArchiveDeleteOperation::Finalize()
{
    if (m_registered)
        ClearCurrentOperation();
    m_registered = false;
}

TWcxArchiveTestArchiveOperation::TWcxArchiveTestArchiveOperation(const IFileSourceRef& source,
                                                                 std::unique_ptr<TFiles> files)
    : TFileSourceTestArchiveOperation(source, std::move(files))
    , m_source(&WcxSourceOf(source))
{
    // A plug-in without the background unpack flag makes the operation ask for a connection. The
    // same value later goes to Register and Install, which must agree on where the callbacks find
    // this operation.
    m_needsConnection = (m_source->WcxModule()->BackgroundFlags() & wcx::kBackgroundUnpack) == 0;
    SetNeedsConnection(m_needsConnection);
}

void TWcxArchiveTestArchiveOperation::ClearCurrentOperation() noexcept
{
    TTestCallbacks::global = nullptr;
}

bool TWcxArchiveTestArchiveOperation::ReportProgress(const std::string* fileName, int32_t size)
{
    if (GetRequestedState() == fsosStopped || GetState() == fsosStopping)
        return false;
    TFileSourceTestArchiveOperationStatistics statistics = RetrieveStatistics();
    // An empty name from the plug-in is passed over, so the name MainExecute set for the entry
    // stays on display.
    if (fileName && !fileName->empty())
        statistics.CurrentFile = *fileName;
    ApplyUnpackProgress(statistics, size);
    UpdateStatistics(statistics);
    return CheckOperationStateSafe();
}

void TWcxArchiveTestArchiveOperation::Initialize()
{
    TTestCallbacks::Register(this, m_needsConnection);
    TFileSourceTestArchiveOperationStatistics statistics = RetrieveStatistics();
    statistics.ArchiveFile = m_source->GetArchiveFileName();
    UpdateStatistics(statistics);
}

void TWcxArchiveTestArchiveOperation::MainExecute()
{
    TWcxModule& module = *m_source->WcxModule();
    const std::string& archive = m_source->GetArchiveFileName();
    int32_t openResult = 0;
    const wcx::THandle handle = module.OpenArchive(archive, wcx::kOpenExtract, openResult);
    if (handle == nullptr)
    {
        // The plug-in may return no handle and yet no error code; kEOpen then supplies the
        // message.
        AskQuestion(GetErrorMsg(openResult != 0 ? openResult : wcx::kEOpen), {}, {fsourOk}, fsourOk, fsourOk);
        RaiseAbortOperation();
    }
    try
    {
        const std::unique_ptr<TFiles> files = Rebased(FilesToTest());
        TTestCallbacks::Install(module, handle, m_needsConnection);
        module.SetChangeVolProc(handle);
        std::unique_ptr<TWCXHeader> header;
        int32_t headerResult = 0;
        bool aborted = false;
        // Each header read must be followed by one ProcessFile call, to test or to skip, before
        // the next header is asked for. Both branches below keep to that.
        while ((headerResult = module.ReadHeader(handle, header)) == 0 && header)
        {
            CheckOperationState();
            std::string name;
            const bool clean = CleanArchiveEntryName(header->FileName, name);
            const bool folder = (header->FileAttr & kDirectoryAttribute) != 0;
            // A refused name leaves the cleaned one empty, so messages then show the name as the
            // archive has it.
            const std::string line = archive + "\\" + (clean ? name : header->FileName);
            // An entry the list leaves out is not tested: said, so that the test does not look whole.
            if (!clean && !IsArchiveOwnFolderName(header->FileName))
                ReportWcxError(*this,
                               rsMsgLogError.Str() +
                                   rtl::Format(rsMsgLogTest.Text(), {line + " : " + rsMsgNotTestedUnsafeName.Str()}),
                               wcx::kBadData);
            // Folders, entries outside the selection and refused names go to the skip branch,
            // which still moves the plug-in on.
            if (clean && !folder && foundation::IsPathInFileList(*files, name))
            {
                TFileSourceTestArchiveOperationStatistics statistics = RetrieveStatistics();
                statistics.CurrentFile = name;
                // Sizes and counts start afresh for each tested entry; an unknown, negative size
                // becomes 0.
                statistics.CurrentFileTotalBytes = std::max<int64_t>(header->UnpSize, 0);
                statistics.CurrentFileDoneBytes = -1;
                UpdateStatistics(statistics);
                // Both target paths are empty because testing unpacks without writing a file.
                const int32_t result = module.ProcessFile(handle, wcx::kTest, {}, {});
                if (result == 0)
                    LogWcxLine(*this, rsMsgLogSuccess.Str() + rtl::Format(rsMsgLogTest.Text(), {line}), true);
                else if (result == wcx::kEAborted)
                {
                    aborted = true;
                    break;
                }
                else
                    ReportWcxError(*this,
                                   rsMsgLogError.Str() +
                                       rtl::Format(rsMsgLogTest.Text(), {line + " : " + GetErrorMsg(result)}),
                                   result);
            }
            else if (const int32_t result = module.ProcessFile(handle, wcx::kSkip, {}, {}); result != 0)
                ReportWcxError(
                    *this, rsMsgLogError.Str() + rtl::Format(rsMsgLogTest.Text(), {line + " : " + GetErrorMsg(result)}),
                    result);
        }
        // A list that breaks off leaves the rest untested, which must not pass for a whole test.
        if (!aborted && headerResult != 0 && headerResult != wcx::kEndArchive && headerResult != wcx::kEAborted)
            ReportWcxError(*this,
                           rsMsgLogError.Str() +
                               rtl::Format(rsMsgLogTest.Text(),
                                           {archive + " : " + rsMsgListEndsEarly.Str() + GetErrorMsg(headerResult)}),
                           headerResult);
    }
    catch (...)
    {
        // The handle is a plain value that nothing releases by itself. CheckOperationState or an
        // error report may leave the loop by exception, so this path closes it too.
        module.CloseArchive(handle);
        throw;
    }
    module.CloseArchive(handle);
}

void TWcxArchiveTestArchiveOperation::Finalize()
{
    ClearCurrentOperation();
    TTestCallbacks::thread = nullptr;
}

// Called from Construct for each new source. The four kinds set here are the ones
// SharedConnectionIndex gives a connection slot.
void TWcxArchiveFileSource::SetWcxOperationClasses()
{
    SetOperationClass(fsoCopyIn, &TFileSourceOperationClass::Of<TWcxArchiveCopyInOperation>());
    SetOperationClass(fsoCopyOut, &TFileSourceOperationClass::Of<TWcxArchiveCopyOutOperation>());
    SetOperationClass(fsoDelete, &TFileSourceOperationClass::Of<TWcxArchiveDeleteOperation>());
    SetOperationClass(fsoTestArchive, &TFileSourceOperationClass::Of<TWcxArchiveTestArchiveOperation>());
}

// The operation gets its own copy of the selection and a reference to this source, so the caller
// may drop its list at once.
std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateDeleteOperation(const TFiles& files)
{
    return std::make_unique<TWcxArchiveDeleteOperation>(IFileSourceRef(this), files.Clone());
}

std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateTestArchiveOperation(const TFiles& files)
{
    return std::make_unique<TWcxArchiveTestArchiveOperation>(IFileSourceRef(this), files.Clone());
}

} // namespace filesources
