/*
 * Carries files into, out of and within a file-system plug-in. An operation's Initialize reports
 * the start to the plug-in, routes its progress calls to itself, builds a tree of the chosen files
 * and makes a helper; MainExecute lets the helper walk that tree, and Finalize reports the end and
 * takes the routing down. The helper recurses from node to folder, link or file, and hands back
 * one result code, which decides whether a moved source folder may be removed. Both sides share
 * the operation's statistics: the plug-in's progress calls advance the done bytes during a copy,
 * and the helper sets them to their final value after it.
 */
#include "filesources/plugins/WfxPluginTransfer.h"

#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "filesources/plugins/PluginGuard.h"
#include "filesources/plugins/WfxPluginOperations.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathUtils.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SizeFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <utility>

namespace filesources
{

namespace
{

using foundation::ResourceString;

const ResourceString rsMsgLogCopy{"ulng.rsmsglogcopy", "Copy file %s"};
const ResourceString rsMsgLogMove{"ulng.rsmsglogmove", "Move file %s"};
const ResourceString rsMsgLogSuccess{"ulng.rsmsglogsuccess", "Done: "};
const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const ResourceString rsMsgErrForceDir{"ulng.rsmsgerrforcedir", "Can not create directory %s!"};
const ResourceString rsMsgFileExistsRwrt{"ulng.rsmsgfileexistsrwrt", "File %s exists, overwrite?"};
const ResourceString rsMsgFileExistsOverwrite{"ulng.rsmsgfileexistsoverwrite", "Overwrite:"};
const ResourceString rsMsgFileExistsWithFile{"ulng.rsmsgfileexistswithfile", "With file:"};
// FileInfoLine fills the size first and the time second, so a translated text has to keep that
// order.
const ResourceString rsMsgFileExistsFileInfo{"ulng.rsmsgfileexistsfileinfo", "%s bytes, %s"};
const ResourceString rsMsgOutsideTarget{"ulng.rsmsgoutsidetarget", "The name %s would lead outside the target folder"};

// The first two are bits of a Windows attribute word. The next three belong to a Unix mode word,
// where the type is a value under the mask and not a single bit, so it has to be cleared before
// another is set.
constexpr uint32_t kDirectoryAttribute = 0x10;
constexpr uint32_t kReparsePointAttribute = 0x400;
constexpr uint32_t kUnixTypeMask = 0xF000;
constexpr uint32_t kUnixDirectory = 0x4000;
constexpr uint32_t kUnixLink = 0xA000;

// A negative size is shown as 0, and a file without a time property gets an empty text in place of
// the date.
std::string FileInfoLine(const TFile& file)
{
    const TFileModificationDateTimeProperty* time = file.GetModificationTimeProperty();
    return rtl::Format(rsMsgFileExistsFileInfo.Text(),
                       {foundation::IntToStrGrouped(std::max<int64_t>(file.GetSize(), 0)),
                        time ? rtl::FormatDateTime("c", time->GetValue()) : std::string()});
}

} // namespace

int64_t WfxProgressBytes(int32_t percentDone, int64_t totalBytes) noexcept
{
    // A plug-in that reports past 100 or below 0 must not drive the bytes past the total or back.
    const int64_t percent = std::clamp<int32_t>(percentDone, 0, 100);
    // Splitting the total into hundreds and a rest keeps the product from overflowing on huge
    // sizes and still reaches the exact total at 100. For 1050 bytes at 33 percent: 10 * 33 = 330,
    // plus 50 * 33 / 100 = 16, gives 346.
    return totalBytes / 100 * percent + totalBytes % 100 * percent / 100;
}

void TWfxTreeBuilder::AddFilesInDirectory(const std::string& directoryPath, TFileTreeNode& currentNode)
{
    Module->ForEachEntry(directoryPath,
                         [&](const TWfxFindData& entry)
                         {
                             // The entries "." and ".." stand for the folder itself and its
                             // parent; as tree nodes they would lead the walk back to where it
                             // came from. An entry without a name could not be addressed at all.
                             if (entry.FileName != "." && entry.FileName != ".." && !entry.FileName.empty())
                                 AddItem(TWfxPluginFileSource::CreateFileFromFindData(directoryPath, entry),
                                         currentNode);
                             return true;
                         });
}

// Puts two nodes in the tree: the link, and below it a clone that poses as the file or folder the
// link leads to. ProcessLink later takes that one sub node as the thing to copy. The clone has to
// be made before the link is moved into its node.
void TWfxTreeBuilder::AddLinkTarget(std::unique_ptr<TFile> file, TFileTreeNode& currentNode)
{
    std::unique_ptr<TFile> target = file->Clone();
    const bool toDirectory = file->IsLinkToDirectory();
    if (TFileAttributesProperty* attributes = target->GetAttributesProperty())
    {
        uint32_t word = attributes->GetAttributes();
        // Only the type changes and the other bits stay. A Unix word 0xA1FF becomes 0x41FF for a
        // link to a folder and 0x81FF otherwise; a Windows word 0x420 becomes 0x30 or 0x20.
        if (dynamic_cast<TUnixFileAttributesProperty*>(attributes))
            word = (word & ~kUnixTypeMask) | (toDirectory ? kUnixDirectory : 0x8000);
        else
            word = (word & ~kReparsePointAttribute) | (toDirectory ? kDirectoryAttribute : 0);
        attributes->SetAttributes(word);
    }
    if (TFileLinkProperty* link = target->GetLinkProperty())
        link->SetIsLinkToDirectory(false);
    TFileTreeNode& node = AddNode(std::move(file), currentNode);
    AddItem(std::move(target), node);
}

// The root target gets its trailing backslash here because ProcessNode forms a target by plain
// concatenation of folder and name. The internal flag is set for the two modes in which both ends
// lie inside the plug-in, and goes along with each WfxCopyMove call.
TWfxPluginOperationHelper::TWfxPluginOperationHelper(IWfxPluginFileSourceRef source, TCallbacks callbacks,
                                                     rtl::TThread* thread, TWfxPluginOperationHelperMode mode,
                                                     std::string targetPath)
    : m_source(std::move(source))
    , m_callbacks(std::move(callbacks))
    , m_thread(thread)
    , m_mode(mode)
    , m_rootTargetPath(WithTrailingBackslash(targetPath))
    , m_internal(mode == wpohmCopy || mode == wpohmMove)
{
}

// Settles how the mask applies before the walk starts. An empty mask or "*.*" leaves names alone;
// otherwise the mask is applied to the entries at every level, except in the single-folder case
// below.
int32_t TWfxPluginOperationHelper::ProcessFiles(const TFileTreeNode& tree)
{
    const foundation::NameAndExt masks = foundation::SplitMaskNameExt(RenameMask);
    m_nameMask = masks.name;
    m_extMask = masks.ext;
    m_renamingFiles = RenameMask != "*.*" && !RenameMask.empty();
    // One chosen folder with a plain mask takes the mask as its new name, and the entries below
    // keep theirs: "data" under the mask "backup" becomes "backup", while "data\a.txt" becomes
    // "backup\a.txt". Without this case the mask would rename the files inside too.
    if (tree.GetSubNodesCount() == 1 && m_renamingFiles && !foundation::ContainsWildcards(RenameMask))
    {
        const TFile& only = *tree.GetSubNode(0)->GetFile();
        if (only.IsDirectory() || only.IsLinkToDirectory())
        {
            m_renamingFiles = false;
            m_renamingRootDirectory = true;
            // The folder is recognised again by its address, not its name, so a folder of the same
            // name further down is not renamed. The tree has to stay alive during the walk.
            m_rootDirectory = &only;
        }
    }
    return ProcessNode(tree, m_rootTargetPath);
}

// The name is judged part by part in its raw form, since escaping would hide the separators. The
// target is written even when the answer is false, so a caller may use it only after true.
bool TWfxPluginOperationHelper::LocalTarget(const std::string& targetPath, const std::string& name, std::string& target,
                                            std::string& error) const
{
    // A name that names a folder above ("..", "x\..\y") is refused; any other "\" is escaped too,
    // so that no name climbs out of the target.
    bool climbs = false;
    // Both slashes separate parts, so "a/../b" gives "a", ".." and "b" and is refused. A name such
    // as "..a" passes, because a part has to match in full.
    for (size_t start = 0; start <= name.size();)
    {
        const size_t end = std::min(name.find_first_of("\\/", start), name.size());
        const std::string_view part = std::string_view(name).substr(start, end - start);
        climbs = climbs || part == "." || part == "..";
        start = end + 1;
    }
    std::string escaped = foundation::EscapeInvalidFileNameChars(name);
    // A remaining backslash turns into three characters, "x\y" into "x%5Cy", and the search goes
    // on behind them.
    for (size_t at = 0; (at = escaped.find('\\', at)) != std::string::npos; at += 3)
        escaped.replace(at, 1, "%5C");
    target = targetPath + escaped;
    // The finished path is compared with the root target as a second check, independent of the
    // part test. Equality is excluded, as an entry must lie below the root and cannot replace it.
    if (climbs || escaped.empty() ||
        !foundation::IsPathWithin(m_rootTargetPath, target, foundation::PathDepth::Any,
                                  foundation::PathEquality::Excluded))
    {
        error = rtl::Format(rsMsgOutsideTarget.Text(), {name});
        return false;
    }
    return true;
}

// Handles the entries of one folder and goes on after a failure. The result is 0 only when every
// entry went through; an error replaces an earlier skip, a skip never replaces an error, and of
// several errors the last one stays.
int32_t TWfxPluginOperationHelper::ProcessNode(const TFileTreeNode& node, const std::string& targetPath)
{
    int32_t result = 0;
    const std::string& caption = m_mode == wpohmMove ? rsMsgLogMove.Str() : rsMsgLogCopy.Str();
    for (int i = 0; i < node.GetSubNodesCount(); ++i)
    {
        const TFileTreeNode& child = *node.GetSubNode(i);
        const TFile& file = *child.GetFile();
        std::string name;
        if (m_renamingRootDirectory && &file == m_rootDirectory)
            name = RenameMask;
        else if (m_renamingFiles)
            name = ApplyRenameMask(m_source.Get(), file, m_nameMask, m_extMask);
        else
            name = file.GetName();
        std::string target = targetPath + name;
        std::string refused;
        // Only a download writes to local paths, so only there is the name checked and the target
        // replaced by its escaped form.
        if (m_mode == wpohmCopyOut && !LocalTarget(targetPath, name, target, refused))
        {
            ShowError(rsMsgLogError.Str() + refused);
            LogFileOperation(m_thread, rsMsgLogError.Str() + refused, kLogPlugins, TLogMessageType::Error);
            // Everything below the refused entry is counted, so that the progress can still reach
            // the totals taken from the tree.
            CountAsDone(child);
            result = kWfxError;
            m_callbacks.checkOperationState();
            continue;
        }
        // UpdateProgress works from these values: it takes the percentage of the current total and
        // adds the difference to the current done bytes. Both have to be reset before the plug-in
        // is called, or the first report would be measured against the previous file.
        TStatistics statistics = m_callbacks.retrieveStatistics();
        statistics.CurrentFileFrom = file.GetFullPath();
        statistics.CurrentFileTo = target;
        statistics.CurrentFileTotalBytes = std::max<int64_t>(file.GetSize(), 0);
        statistics.CurrentFileDoneBytes = 0;
        m_callbacks.updateStatistics(statistics);

        int32_t fileResult;
        // The link test comes first, because a link may also report itself as a folder and would
        // then be walked without its sub node.
        if (file.IsLink())
            fileResult = ProcessLink(child, target);
        else if (file.IsDirectory())
            fileResult = ProcessDirectory(child, target);
        else
            fileResult = ProcessFile(child, target);
        const std::string line = rtl::Format(caption, {file.GetFullPath() + " -> " + target});
        // An abort reported by the plug-in ends the whole operation here, before anything is shown
        // or logged as an error.
        if (fileResult == wfx::kFileUserAbort)
            TFileSourceOperation::RaiseAbortOperation();
        if (fileResult == kWfxSkipped)
        {
            // Left as it was: no time, no line, not done; a moved folder above it stays.
            result = result == 0 ? kWfxSkipped : result;
        }
        else if (fileResult == 0)
        {
            // Runs after the entry is complete, for a folder after everything below it, since
            // writing into a folder would change its time again.
            CopyProperties(file, target);
            LogFileOperation(m_thread, rsMsgLogSuccess.Str() + line, kLogPlugins, TLogMessageType::Success);
        }
        else
        {
            result = fileResult;
            // The fault text is taken and emptied in one step, so that a later failure with an
            // ordinary code does not show an old reason.
            const std::string reason = m_faultText.empty() ? WfxErrorText(fileResult) : std::exchange(m_faultText, {});
            ShowError(rsMsgLogError.Str() + line + " - " + reason);
            LogFileOperation(m_thread, rsMsgLogError.Str() + line + " - " + reason, kLogPlugins,
                             TLogMessageType::Error);
        }
        m_callbacks.checkOperationState();
    }
    return result;
}

// Adds the files of a subtree that will not be processed. Folders add nothing themselves, and a
// link is counted through its target node, not twice: a folder holding files of 10 and 20 bytes
// adds 2 files and 30 bytes.
void TWfxPluginOperationHelper::CountAsDone(const TFileTreeNode& node)
{
    const TFile& file = *node.GetFile();
    if (file.IsDirectory() && !file.IsLink())
    {
        for (int i = 0; i < node.GetSubNodesCount(); ++i)
            CountAsDone(*node.GetSubNode(i));
        return;
    }
    if (file.IsLink() && node.GetSubNodesCount() > 0)
    {
        CountAsDone(*node.GetSubNode(0));
        return;
    }
    TStatistics statistics = m_callbacks.retrieveStatistics();
    ++statistics.DoneFiles;
    statistics.DoneBytes += std::max<int64_t>(file.GetSize(), 0);
    m_callbacks.updateStatistics(statistics);
}

// Creates the target, processes the content, and in a move removes the source folder last, when it
// should be empty.
int32_t TWfxPluginOperationHelper::ProcessDirectory(const TFileTreeNode& node, const std::string& target)
{
    int32_t result;
    if (m_mode == wpohmCopyOut)
        result = foundation::ForceDirectories(target) ? 0 : kWfxError;
    else
        result = m_source->GetWfxModule()->MkDir({}, target);
    // Without the target folder nothing below it can be copied, so its content is counted and not
    // tried.
    if (result != kWfxSuccess)
    {
        ShowError(rsMsgLogError.Str() + rtl::Format(rsMsgErrForceDir.Text(), {target}));
        for (int i = 0; i < node.GetSubNodesCount(); ++i)
            CountAsDone(*node.GetSubNode(i));
        return result;
    }
    result = ProcessNode(node, WithTrailingBackslash(target));
    // Any other result than 0, a skip included, means something stayed behind, so the source
    // folder is kept.
    if (m_mode == wpohmMove && result == 0 && !m_source->GetWfxModule()->RemoveDir(node.GetFile()->GetFullPath()))
        result = kWfxError;
    // A skip below leaves the source folder, and the folder itself counts as done.
    return result == kWfxSkipped ? 0 : result;
}

// A move hands the link itself to the plug-in, matching a tree that was built without following
// links. A copy works on the linked node, but under the target name formed from the link.
int32_t TWfxPluginOperationHelper::ProcessLink(const TFileTreeNode& node, const std::string& target)
{
    if (m_mode == wpohmMove)
        return ProcessFile(node, target);
    // A followed link without a target node has nothing to copy and counts as failed.
    if (node.GetSubNodesCount() == 0)
        return kWfxError;
    const TFileTreeNode& linked = *node.GetSubNode(0);
    return linked.GetFile()->IsDirectory() ? ProcessDirectory(linked, target) : ProcessFile(linked, target);
}

int32_t TWfxPluginOperationHelper::ProcessFile(const TFileTreeNode& node, const std::string& target)
{
    const TFile& file = *node.GetFile();
    // Read before the copy, because progress reports move the done bytes meanwhile. With 1000
    // before, a file of 500 and a last report of 40 percent, they stand at 1200 and are set to
    // 1500 at the end, however exact the reports were.
    const int64_t doneBefore = m_callbacks.retrieveStatistics().DoneBytes;
    wfx::TRemoteInfo info = WfxRemoteInfo(file);
    int32_t flags = m_mode == wpohmMove ? wfx::kCopyFlagsMove : 0;
    // With "overwrite all" in force the flag goes along at once, which spares a first call that
    // would only report the existing file.
    if (FileExistsOption == 2)
        flags |= wfx::kCopyFlagsOverwrite;
    const std::string source = file.GetFullPath();
    // A plug-in that faults fails this file like any other error, with the fault as the reason.
    const auto copyMove = [&](int32_t withFlags)
    {
        try
        {
            return m_source->WfxCopyMove(source, target, withFlags, &info, m_internal, m_mode == wpohmCopyIn);
        }
        catch (const EPluginFault& fault)
        {
            m_faultText = fault.what();
            return kWfxError;
        }
    };
    int32_t result = copyMove(flags);
    // The plug-in finds the conflict, not this code: the first call fails with one of two codes,
    // the answer is fetched, and the call is repeated with the matching flag. The second result is
    // final.
    if (result == wfx::kFileExists || result == wfx::kFileExistsResumeAllowed)
    {
        switch (FileExists(file, target, result == wfx::kFileExistsResumeAllowed))
        {
        case 1:
            // Leaves before the statistics are touched, so a skipped file adds neither to the
            // files nor to the bytes.
            return kWfxSkipped;
        case 2:
            result = copyMove(flags | wfx::kCopyFlagsOverwrite);
            break;
        case 9:
            result = copyMove(flags | wfx::kCopyFlagsResume);
            break;
        // FileExistsOption can be set from outside and is returned unchanged when it is not 0, so
        // a value with no case of its own ends here.
        default:
            throw EFileSourceException("Invalid file exists option");
        }
    }
    // Fetched anew, as the progress calls have changed them during the copy. A failed file adds
    // its bytes, to keep the progress moving, but is not counted as a done file.
    TStatistics statistics = m_callbacks.retrieveStatistics();
    if (result == 0)
        ++statistics.DoneFiles;
    statistics.DoneBytes = doneBefore + std::max<int64_t>(file.GetSize(), 0);
    m_callbacks.updateStatistics(statistics);
    return result;
}

// A stored answer is returned without a question. The two "all" answers are stored in
// FileExistsOption, and Finalize carries them back to the operation.
int32_t TWfxPluginOperationHelper::FileExists(const TFile& file, const std::string& target, bool resumeAllowed)
{
    if (FileExistsOption != 0)
        return FileExistsOption;
    std::string message;
    // In a download the existing file is local; in the other modes it lies in the plug-in and is
    // looked up there. If the lookup finds nothing, the question names only the target.
    if (m_mode == wpohmCopyOut)
    {
        const TFileModificationDateTimeProperty* time = file.GetModificationTimeProperty();
        message = FormatFileExistsMessage(target, file.GetFullPath(), file.GetSize(), time ? time->GetValue() : 0);
    }
    else if (std::unique_ptr<TFile> existing; m_source->FindFile(target, existing))
        message = rsMsgFileExistsOverwrite.Str() + "\r\n" + existing->GetFullPath() + "\r\n" + FileInfoLine(*existing) +
                  "\r\n\r\n" + rsMsgFileExistsWithFile.Str() + "\r\n" + file.GetFullPath() + "\r\n" +
                  FileInfoLine(file);
    else
        message = rtl::Format(rsMsgFileExistsRwrt.Text(), {target});
    TFileSourceOperationUIResponses responses{fsourOverwrite, fsourSkip};
    // Resuming is offered only when the plug-in said it can continue this file.
    if (resumeAllowed)
        responses.push_back(fsourResume);
    responses.insert(responses.end(), {fsourOverwriteAll, fsourSkipAll, fsourCancel});
    switch (m_callbacks.askQuestion(message, {}, responses, fsourOverwrite, fsourSkip))
    {
    case fsourResume:
        return 9;
    case fsourOverwriteAll:
        FileExistsOption = 2;
        return 2;
    case fsourOverwrite:
        return 2;
    case fsourSkipAll:
        FileExistsOption = 1;
        return 1;
    case fsourSkip:
        return 1;
    // Cancel, and any answer not listed, aborts. The call does not return, which is why no value
    // follows it.
    default:
        TFileSourceOperation::RaiseAbortOperation();
    }
}

void TWfxPluginOperationHelper::CopyProperties(const TFile& file, const std::string& target)
{
    if (!CopyTime)
        return;
    const TFileModificationDateTimeProperty* time = file.GetModificationTimeProperty();
    // Inside the plug-in only the last-write time is passed, the other two being null, and a file
    // without a time sends the no-time value. A local target is left alone in that case. Neither
    // result is looked at, so a time that cannot be set does not fail the file.
    if (m_mode != wpohmCopyOut)
    {
        wfx::TFileTime written = WfxFileTimeOf(time ? time->GetValue() : kWfxNoTime);
        m_source->GetWfxModule()->SetTime(target, nullptr, nullptr, &written);
    }
    else if (time && time->IsValid())
    {
        const wfx::TFileTime written = WfxFileTimeOf(time->GetValue());
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. High 1 and low 2 give 4294967298.
        foundation::FileSetTime(target, (uint64_t{written.high} << 32) | written.low, 0, 0);
    }
}

// Returning means the walk goes on; an abort leaves by RaiseAbortOperation. With SkipFileOpError
// set there is no question, and the message is logged only if errors are to be logged.
void TWfxPluginOperationHelper::ShowError(const std::string& message)
{
    if (OperationSettings().SkipFileOpError)
    {
        if (OperationSettings().LogOptions & kLogErrors)
            LogWrite(m_thread, message, TLogMessageType::Error, true, true);
        return;
    }
    if (m_callbacks.askQuestion(message, {}, {fsourSkip, fsourAbort}, fsourSkip, fsourAbort) == fsourAbort)
        TFileSourceOperation::RaiseAbortOperation();
}

// The plug-in's source comes apart from the base's arguments because it is the source in some
// transfers and the target in others.
template <class Base>
template <class... Args>
TWfxPluginTransferOperation<Base>::TWfxPluginTransferOperation(IWfxPluginFileSourceRef source, Args&&... args)
    : Base(std::forward<Args>(args)...)
    , m_source(std::move(source))
{
}

// Has to be settled before Initialize: StatusOperation depends on it, and the start and the end
// must be reported to the plug-in with the same code.
template <class Base> void TWfxPluginTransferOperation<Base>::SetNeedsConnectionOption(bool needs)
{
    m_background = !needs;
    this->SetNeedsConnection(needs);
}

// Background transfers have codes of their own only for download and upload, and these take
// precedence over the number of files. Copying and moving inside the plug-in share the rename-move
// codes.
template <class Base> int32_t TWfxPluginTransferOperation<Base>::StatusOperation() const noexcept
{
    const bool several = Sources().GetCount() > 1;
    switch (Mode())
    {
    case wpohmCopyOut:
        return m_background ? wfx::kStatusOpGetMultiThread : several ? wfx::kStatusOpGetMulti : wfx::kStatusOpGetSingle;
    case wpohmCopyIn:
        return m_background ? wfx::kStatusOpPutMultiThread : several ? wfx::kStatusOpPutMulti : wfx::kStatusOpPutSingle;
    default:
        return several ? wfx::kStatusOpRenMovMulti : wfx::kStatusOpRenMovSingle;
    }
}

// Called while the plug-in is copying; 0 lets it continue and 1 asks it to stop. The cast holds
// because Initialize registers this function together with its own operation.
template <class Base>
int32_t TWfxPluginTransferOperation<Base>::UpdateProgress(TFileSourceOperation& operation,
                                                          const std::string* sourceName, const std::string* targetName,
                                                          int32_t percentDone)
{
    auto& self = static_cast<TWfxPluginTransferOperation<Base>&>(operation);
    if (self.GetRequestedState() == fsosStopped || self.GetState() == fsosStopping)
        return 1;
    auto statistics = self.RetrieveStatistics();
    if (sourceName)
        statistics.CurrentFileFrom = *sourceName;
    if (targetName)
        statistics.CurrentFileTo = *targetName;
    const int64_t done = WfxProgressBytes(percentDone, statistics.CurrentFileTotalBytes);
    // Adds only what is new since the last report. For a file of 2000 bytes and 5000 done before,
    // 25 percent gives 5500 and 50 percent then gives 6000.
    statistics.DoneBytes += done - statistics.CurrentFileDoneBytes;
    statistics.CurrentFileDoneBytes = done;
    self.UpdateStatistics(statistics);
    return self.AppProcessMessages(true) ? 0 : 1;
}

template <class Base> void TWfxPluginTransferOperation<Base>::Initialize()
{
    TWFXModule& module = *m_source->GetWfxModule();
    // Comes before the tree is built, so the plug-in knows the operation by the time its folders
    // are listed.
    module.StatusInfo(StatusPath(), wfx::kStatusStart, StatusOperation());
    const TWfxProgressTarget target{this, &UpdateProgress};
    // The progress target is set both in the plug-in's callback data, if there is any, and for the
    // thread. Finalize has to clear both.
    if (const std::shared_ptr<TWfxCallbackData> data = WfxOperationList().Get(m_source->GetPluginNumber()))
        data->SetProgress(target);
    SetWfxThreadProgress(target);

    auto statistics = this->RetrieveStatistics();
    const TAskQuestionFunction ask = [this](const std::string& message, const std::string& question,
                                            const TFileSourceOperationUIResponses& responses,
                                            TFileSourceOperationUIResponse ok, TFileSourceOperationUIResponse cancel)
    { return this->AskQuestion(message, question, responses, ok, cancel); };
    const std::function<void()> check = [this] { this->CheckOperationState(); };
    std::unique_ptr<TFileSourceTreeBuilder> builder;
    if (Mode() == wpohmCopyIn)
    {
        // Reading local files never asks for administrator rights here.
        ElevationState() = 2;
        builder = std::make_unique<TFileSystemTreeBuilder>(ask, check);
    }
    else
    {
        auto plugin = std::make_unique<TWfxTreeBuilder>(ask, check);
        plugin->Module = &module;
        builder = std::move(plugin);
    }
    // A move must carry the link itself, not a copy of what it leads to. The other modes follow
    // links and so get the target nodes that ProcessLink needs.
    builder->SymLinkOption = Mode() == wpohmMove ? sloDontFollow : sloFollow;
    builder->BuildFromFiles(Sources());
    // The operation keeps the tree, because the helper holds references into it and does not own
    // it.
    m_tree = builder->ReleaseTree();
    statistics.TotalFiles = builder->FilesCount;
    statistics.TotalBytes = builder->FilesSize;
    this->UpdateStatistics(statistics);

    TWfxPluginOperationHelper::TCallbacks callbacks;
    callbacks.askQuestion = ask;
    callbacks.checkOperationState = check;
    // These callbacks capture the operation, so the helper must not outlive it; it is owned here
    // and released in Finalize.
    callbacks.retrieveStatistics = [this] { return this->RetrieveStatistics(); };
    callbacks.updateStatistics = [this](TWfxPluginOperationHelper::TStatistics& next) { this->UpdateStatistics(next); };
    m_helper = std::make_unique<TWfxPluginOperationHelper>(m_source, std::move(callbacks), this->GetThread(), Mode(),
                                                           Target());
    m_helper->RenameMask = Mask();
    m_helper->FileExistsOption = FileExistsOption;
    m_helper->CopyTime = CopiesTime();
}

template <class Base> void TWfxPluginTransferOperation<Base>::MainExecute()
{
    // The result code is not needed here: failures were shown and logged on the way, and an abort
    // does not return normally.
    m_helper->ProcessFiles(*m_tree);
}

template <class Base> void TWfxPluginTransferOperation<Base>::Finalize()
{
    m_source->GetWfxModule()->StatusInfo(StatusPath(), wfx::kStatusEnd, StatusOperation());
    // Once the operation is gone, a progress call still routed to it would reach a dead object.
    if (const std::shared_ptr<TWfxCallbackData> data = WfxOperationList().Get(m_source->GetPluginNumber()))
        data->ClearProgress(*this);
    SetWfxThreadProgress({});
    // The helper is missing if Initialize ended before making it. Otherwise an "all" answer given
    // during the run is kept for whoever reads the operation's option afterwards.
    if (m_helper)
        FileExistsOption = m_helper->FileExistsOption;
    m_helper.reset();
}

namespace
{

// A source of another kind gives an empty reference, and the operations use theirs unchecked, so
// they may be made only for plug-in sources.
IWfxPluginFileSourceRef PluginOf(const IFileSourceRef& source)
{
    return IWfxPluginFileSourceRef(dynamic_cast<IWfxPluginFileSource*>(source.Get()));
}

std::string WithoutTrailingDelimiter(std::string path)
{
    // "\dir\" becomes "\dir", while the root "\" stays, as it would otherwise be empty.
    if (path.size() > 1 && path.back() == '\\')
        path.pop_back();
    return path;
}

} // namespace

TWfxPluginCopyOutOperation::TWfxPluginCopyOutOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                                                       std::unique_ptr<TFiles> files, std::string_view targetPath)
    : TWfxPluginTransferOperation(PluginOf(source), source, target, std::move(files), targetPath)
{
}

std::string TWfxPluginCopyOutOperation::StatusPath() const
{
    return WithoutTrailingDelimiter(SourceFiles().GetPath());
}

// In an upload the plug-in is the target, so the module comes from there and the status path is
// the target folder, not that of the local files.
TWfxPluginCopyInOperation::TWfxPluginCopyInOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                                                     std::unique_ptr<TFiles> files, std::string_view targetPath)
    : TWfxPluginTransferOperation(PluginOf(target), source, target, std::move(files), targetPath)
{
}

std::string TWfxPluginCopyInOperation::StatusPath() const
{
    return WithoutTrailingDelimiter(TargetPath());
}

// Both ends are the same plug-in source, so it is passed to the base twice.
TWfxPluginCopyOperation::TWfxPluginCopyOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files,
                                                 std::string_view targetPath)
    : TWfxPluginTransferOperation(PluginOf(source), fsoCopy, source, source, std::move(files), targetPath)
{
}

std::string TWfxPluginCopyOperation::StatusPath() const
{
    return WithoutTrailingDelimiter(SourceFiles().GetPath());
}

TWfxPluginMoveOperation::TWfxPluginMoveOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files,
                                                 std::string_view targetPath)
    : TWfxPluginTransferOperation(PluginOf(source), source, std::move(files), targetPath)
{
}

std::string TWfxPluginMoveOperation::StatusPath() const
{
    return WithoutTrailingDelimiter(SourceFiles().GetPath());
}

// The member bodies are in this file only, so other files link against these instances; a transfer
// on a further base needs its own line here. The constructor is a template itself and is not
// covered, so the derived constructors that call it have to stay in this file.
template class TWfxPluginTransferOperation<TFileSourceCopyOutOperation>;
template class TWfxPluginTransferOperation<TFileSourceCopyInOperation>;
template class TWfxPluginTransferOperation<TFileSourceCopyOperation>;
template class TWfxPluginTransferOperation<TFileSourceMoveOperation>;

} // namespace filesources
