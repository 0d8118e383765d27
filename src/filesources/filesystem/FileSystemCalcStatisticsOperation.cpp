/*
 * Counts files, folders, links and bytes below the selected items and records the oldest and
 * newest file times. ProcessFile sorts each item and calls ProcessFolder or FollowLink, which call
 * it again for what they find, so the walk is recursive. The three share m_statistics for the
 * totals and m_walking for the folders now being walked, which stops links that lead back into
 * them. Folders that deny access are tallied separately and can change the final size.
 */
#include "filesources/filesystem/FileSystemCalcStatisticsOperation.h"

#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/Links.h"
#include "foundation/RunningPrograms.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace filesources
{

namespace
{

const TResourceString rsmsgfollowsymlink{"ulng.rsmsgfollowsymlink", "Follow symlink \"%s\"?"};
const TResourceString rsmsgerrinvalidlink{"ulng.rsmsgerrinvalidlink", "Invalid link"};

// What the file functions show as "0?": nothing counted and some folder could not be read.
constexpr int64_t kSizeUnknownAccessDenied = -4;

} // namespace

TFileSystemCalcStatisticsOperation::TFileSystemCalcStatisticsOperation(const IFileSourceRef& fileSource,
                                                                       std::unique_ptr<TFiles> files)
    : TFileSourceCalcStatisticsOperation(fileSource, std::move(files))
{
}

void TFileSystemCalcStatisticsOperation::Initialize()
{
    m_statistics = RetrieveStatistics();
}

// Processes the selected items one after another, with a pause or cancel check after each.
void TFileSystemCalcStatisticsOperation::MainExecute()
{
    for (const auto& file : Files())
    {
        ProcessFile(*file);
        CheckOperationState();
    }
    // The marker replaces the size only if nothing was added to it. A denied folder beside a
    // 10-byte file still gives 10; a denied folder alone gives -4.
    if (m_statistics.Size == 0 && m_inaccessibleFolders > 0)
    {
        m_statistics.Size = kSizeUnknownAccessDenied;
        Publish();
    }
}

// Counts one item and descends where needed. Links are tested first, so a link to a folder is
// handled by the link option and not walked as an ordinary folder.
void TFileSystemCalcStatisticsOperation::ProcessFile(const TFile& file)
{
    m_statistics.CurrentFile = file.GetFullPath();
    Publish();
    if (file.IsLink())
    {
        // Counted whether or not the link is followed. A followed link adds its target as well, so
        // a link to a file raises both Links and Files.
        ++m_statistics.Links;
        switch (SymLinkOption)
        {
        case sloAsk:
            switch (AskQuestion(rtl::Format(LoadResString(rsmsgfollowsymlink), {file.GetName()}), "",
                                {fsourYes, fsourAll, fsourNo, fsourSkipAll}, fsourYes, fsourNo))
            {
            case fsourYes:
                FollowLink(file);
                break;
            case fsourAll:
                // Storing the answer in the option settles later links without a question; "skip
                // all" works the same way.
                SymLinkOption = sloFollow;
                FollowLink(file);
                break;
            case fsourSkipAll:
                SymLinkOption = sloDontFollow;
                break;
            default:
                break;
            }
            break;
        case sloFollow:
            FollowLink(file);
            break;
        case sloDontFollow:
            break;
        }
    }
    else if (file.IsDirectory())
    {
        ++m_statistics.Directories;
        // ProcessFolder appends its search mask directly to the folder name, so the delimiter must
        // be there.
        ProcessFolder(file.GetFullPath() + "\\");
    }
    else
    {
        const rtl::TDateTime time = file.GetModificationTime();
        // The first file sets both times, since there is nothing yet to compare with; Files may
        // therefore be raised only afterwards. Times 5, 3 and 9 give 5/5, then 3/5, then 3/9 as
        // oldest and newest.
        if (m_statistics.Files == 0 || time < m_statistics.OldestFile)
            m_statistics.OldestFile = time;
        if (m_statistics.Files == 0 || time > m_statistics.NewestFile)
            m_statistics.NewestFile = time;
        ++m_statistics.Files;
        m_statistics.Size += file.GetSize();
    }
    Publish();
}

// Resolves the link to its final target and counts that as if it had been found in place. An empty
// result means there is no target to follow: it is logged when error logging is on, and the count
// continues.
void TFileSystemCalcStatisticsOperation::FollowLink(const TFile& file)
{
    const std::string target = ResolveLinkChain(file.GetFullPath());
    if (!target.empty())
    {
        // Walking it again would never end.
        if (m_walking.LeadsBack(target))
            return;
        std::unique_ptr<TFile> targetFile;
        try
        {
            targetFile = CreateFileFromDisk(target);
        }
        catch (const rtl::Exception& e)
        {
            // The target went away after it was resolved: that one link is left out, as the copy's
            // tree builder does, and the count goes on.
            if ((OperationSettings().LogOptions & kLogErrors) == kLogErrors)
                LogWrite(GetThread(), "Error: skipped link " + file.GetFullPath() + " -> " + target + ": " + e.what(),
                         TLogMessageType::Error, false, true);
            return;
        }
        ProcessFile(*targetFile);
        return;
    }
    const uint32_t options = OperationSettings().LogOptions;
    if ((options & kLogErrors) == kLogErrors)
        LogWrite(GetThread(), LoadResString(rsmsgerrinvalidlink) + ": " + file.GetFullPath() + " -> " + target,
                 TLogMessageType::Error, false, true);
}

// Walks one folder, including its subfolders through ProcessFile.
void TFileSystemCalcStatisticsOperation::ProcessFolder(const std::string& folder)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    foundation::TSearchRecEx rec;
    const uint32_t error = calls.FindFirst(folder + "*", 0, rec);
    if (error == 0)
    {
        // Entered only after the search has opened, and left by the destructor, so the guard stays
        // balanced even if a cancel throws out of the loop.
        m_walking.Enter(folder);
        struct TLeave
        {
            TFlatViewGuard& walking;
            ~TLeave() { walking.Leave(); }
        } leave{m_walking};
        do
        {
            // These two entries name the folder itself and its parent; following them would
            // recurse without end. In a do loop, continue still evaluates the condition, so the
            // search moves on.
            if (rec.Name == "." || rec.Name == "..")
                continue;
            ProcessFile(*CreateFileFromSearchRec(folder, rec));
            CheckOperationState();
        } while (calls.FindNext(rec) == 0);
    }
    else if (foundation::IsAccessDeniedError(error))
    {
        ++m_inaccessibleFolders;
    }
    calls.FindClose(rec);
}

std::unique_ptr<TFile> TFileSystemCalcStatisticsOperation::CreateFileFromSearchRec(const std::string& folder,
                                                                                   const foundation::TSearchRecEx& rec)
{
    return FileFromSearchRec(folder, rec);
}

// The foundation:: prefix matters: without it the name would find this method again, which would
// call itself.
std::string TFileSystemCalcStatisticsOperation::ResolveLinkChain(const std::string& fullPath)
{
    return foundation::ResolveLinkChain(fullPath);
}

std::unique_ptr<TFile> TFileSystemCalcStatisticsOperation::CreateFileFromDisk(const std::string& fullPath)
{
    return FileFromDisk(fullPath);
}

} // namespace filesources
