// The engine behind every copy and move on the local file system: walks an operation's tree depth
// first, decides what to do with existing targets, copies contents (the system copy or its own block
// loop, optionally verified), copies properties, re-creates links, moves by renaming where it can and
// deletes a moved source only after its copy is complete. Runs on the operation's thread and reaches
// the user only through the callbacks it is given.
#pragma once

#include "filesources/Description.h"
#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceOperationStatistics.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/FileSourceTreeBuilder.h"
#include "platform/rtl/DateTime.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rtl
{
class TThread;
}

namespace filesources
{

enum TFileExistsOption : uint8_t
{
    feoAsk = 0,
    feoSkip = 1,
    feoOverwrite = 2,
    feoOverwriteOlder = 3,
    feoOverwriteSmaller = 4,
    feoOverwriteLarger = 5,
    feoAutoRenameSource = 6,
    feoAutoRenameTarget = 7,
    feoAppend = 8,
    feoResume = 9,
};

enum TDirectoryExistsOption : uint8_t
{
    deoAsk = 0,
    deoSkip = 1,
    deoOverwrite = 2,
    deoCopyInto = 3,
};

enum TFileSourceOperationOptionSetPropertyError : uint8_t
{
    speAsk = 0,
    speDontSet = 1,
    speIgnore = 2,
};

enum TTriStateOption : uint8_t
{
    tsoDefault = 0,
    tsoYes = 1,
    tsoNo = 2,
};

enum TCopyMode : uint8_t
{
    cmNew = 0,
    cmAppend = 1,
    cmResume = 2,
};

enum TTargetDecision : uint8_t
{
    tdNotExists = 0,
    tdDeleted = 1,
    tdAddToTarget = 2,
    tdResume = 3,
    tdSkip = 4,
    tdRecheck = 5,
};

enum TFileSystemOperationHelperMode : uint8_t
{
    fsohmCopy = 0,
    fsohmMove = 1,
};

// The settings the engine and its operations read, with their built-in defaults.
struct TCopyEngineSettings
{
    int32_t BufferSize = 524288;
    bool ProcessComments = false;
    bool LongNameAlert = true;
    // The operations' defaults.
    TSymLinkOption Symlink = sloAsk;
    bool CorrectLinks = false;
    TTriStateOption CopyOnWrite = tsoNo;
    TFileExistsOption FileExists = feoAsk;
    TDirectoryExistsOption DirectoryExists = deoAsk;
    TFileSourceOperationOptionSetPropertyError SetPropertyError = speAsk;
    bool ReserveSpace = true;
    bool CheckFreeSpace = true;
    bool CopyAttributes = true;
    bool CopyXattributes = true;
    bool CopyTime = true;
    bool CopyOwnership = false;
    bool CopyPermissions = false;
    bool DropReadOnlyFlag = false;
};
// Written only by the configuration load and tests, before operations start.
extern TCopyEngineSettings g_copyEngineSettings;

// The name query of the rename answer: true when the user confirmed `name`. Without one installed
// the query reads as cancelled.
using TInputQueryFunction =
    std::function<bool(rtl::TThread* thread, const std::string& caption, const std::string& prompt, std::string& name)>;
void SetInputQueryFunction(TInputQueryFunction query);
// Asks the installed query; false without one.
bool AskInputQuery(rtl::TThread* thread, const std::string& caption, const std::string& prompt, std::string& name);

std::string FormatFileExistsMessage(const std::string& targetName, const std::string& sourceName, int64_t sourceSize,
                                    rtl::TDateTime sourceTime);

struct TFileSystemOperationCallbacks
{
    std::function<TFileSourceOperationUIResponse(
        const std::string& message, const std::string& question, const TFileSourceOperationUIResponses& responses,
        TFileSourceOperationUIResponse defaultOK, TFileSourceOperationUIResponse defaultCancel,
        const TFileSourceOperationUIActionHandler& actionHandler)>
        askQuestion;
    std::function<void()> raiseAbortOperation;
    std::function<bool(bool checkState)> processMessages;
    std::function<void()> checkOperationState;
    std::function<void(TFileSourceCopyOperationStatistics& statistics)> updateStatistics;
    std::function<void(const TFile& source, std::string_view targetName)> showCompareFiles;
};

class TFileSystemOperationHelper
{
public:
    // Raises "Invalid operation mode" for a mode other than copy and move.
    TFileSystemOperationHelper(TFileSystemOperationCallbacks callbacks, rtl::TThread* operationThread,
                               TFileSystemOperationHelperMode mode, IFileSourceRef sourceFileSource,
                               std::string targetPath, TFileSourceCopyOperationStatistics statistics);
    ~TFileSystemOperationHelper();
    TFileSystemOperationHelper(const TFileSystemOperationHelper&) = delete;
    TFileSystemOperationHelper& operator=(const TFileSystemOperationHelper&) = delete;

    // Splits the rename mask and makes the target directory.
    void Initialize();
    // True when every item succeeded.
    bool ProcessSourceTree(TFileTreeNode& tree);

    bool Verify = false;
    std::string RenameMask;
    TTriStateOption CopyOnWrite = tsoDefault; // held, without effect here
    bool ReserveSpace = false;
    bool CheckFreeSpace = true;
    TCopyPropertyFlags CopyAttributesOptions = cpfAttributes | cpfAllTimes | cpfOwnership;
    bool CorrectSymLinks = false;
    TFileExistsOption FileExistsOption = feoAsk;
    TDirectoryExistsOption DirExistsOption = deoAsk;
    TFileSourceOperationOptionSetPropertyError SetPropertyError = speAsk;
    bool RenameWhenTargetIsSource = false;
    bool SkipAllNoSpace = false;

    const TFileSourceCopyOperationStatistics& Statistics() const noexcept { return m_statistics; }

private:
    // `targetFolderIsNew`: this copy made the folder.
    bool ProcessNodeList(TFileTreeNode& node, const std::string& targetDirectory, bool targetFolderIsNew = false);
    // True when the item is not to be copied onto itself (asked, or skipped by an earlier answer);
    // `targetName` gets the copy name where such a copy is renamed.
    bool IsCopyOntoItself(const TFile& source, std::string& targetName);
    bool HandleFile(TFileTreeNode& node, std::string targetName);
    bool HandleDirectory(TFileTreeNode& node, const std::string& targetName);
    bool HandleLink(TFileTreeNode& node, std::string targetName);
    bool RemoveSourceDirectory(const TFile& directory);

    TTargetDecision CheckTarget(TFileTreeNode& node, std::string& targetName);
    // The attributes of `name`, asked once while nothing happened in between that could change them.
    uint32_t TargetAttributes(const std::string& name);
    TFileExistsOption AskFileExists(const TFile& source, std::string& targetName, bool allowAppendAndResume);
    TFileExistsOption AskFileExistsOption(const TFile& source, std::string& targetName);
    TFileExistsOption RenameExistingTarget(const TFile& source, const std::string& targetName);
    TDirectoryExistsOption AskDirectoryExists(const TFile& source, const std::string& targetName, bool allowCopyInto);
    void OnCompareAction(TFileSourceOperationUIAction action);

    bool CopyOneFile(const TFile& source, const std::string& targetName, TCopyMode mode);
    bool MoveOneFile(const TFile& source, const std::string& targetName, TCopyMode mode);
    int64_t MaxFileSizeFor(const std::string& folder);
    // The free bytes of the target's volume as they are before `size` more are written.
    bool FreeSpaceFor(const std::string& targetName, int64_t size, int64_t& freeBytes);
    bool PerFile(const TFile& source, const std::string& targetName, TCopyMode mode);
    bool UseSystemCopy(TCopyMode mode, int64_t size);
    // `ownTarget`: the target is this copy's own, deleted when the copy fails; `freshTarget`: it stood
    // nowhere when looked at, and a file that took the name since is neither replaced nor deleted.
    bool SystemCopy(const TFile& source, const std::string& targetName, bool ownTarget, bool freshTarget);
    // `temporaryTarget`: the target is the engine's own temporary copy, deleted without a question.
    bool OwnCopy(const TFile& source, const std::string& targetName, TCopyMode mode, bool temporaryTarget);
    // Hashes `size` bytes of the target from `offset` (where an append or resume began).
    bool VerifyTargetHash(const std::string& targetName, const std::string& sourceDigest, int64_t size, int64_t offset);
    bool CompareFileContents(const std::string& sourcePath, const std::string& targetPath, int64_t size);
    void AnnounceMismatch(const std::string& targetName);
    // `carried`: what the copy gave the target already.
    void CopyProperties(const TFile& source, const std::string& targetName, TCopyPropertyFlags carried = 0);
    // What a fresh system copy of `source` carries of the properties to copy.
    TCopyPropertyFlags CarriedBySystemCopy(const TFile& source);
    bool DeleteSourceFile(const TFile& source);

    int64_t BytesFactor() const noexcept;
    void CountDoneSubtree(const TFileTreeNode& node);
    void DiscountSkippedSubtree(const TFileTreeNode& node);
    void CountSubtree(const TFileTreeNode& node, int64_t& files, int64_t& bytes) const;
    void ListDirectoryNow(TFileTreeNode& node);
    // Whether a line of `kind` (0 information, 1 success, 2 error) under `logBits` reaches the log.
    static bool Logged(uint32_t logBits, int kind);
    void LogResult(const std::string& text, uint32_t logBits, int kind);
    void LogFileResult(const TFile& source, const std::string& targetName, bool result);
    void ShowErrorOrLog(const std::string& text);
    TFileSourceOperationUIResponse Ask(const std::string& message, const std::string& question,
                                       const TFileSourceOperationUIResponses& responses,
                                       TFileSourceOperationUIResponse defaultOK,
                                       TFileSourceOperationUIResponse defaultCancel,
                                       const TFileSourceOperationUIActionHandler& actionHandler = {});
    // Retry, Skip, Skip All or Abort, unless Skip All was answered before: true for Retry. Skip All
    // is remembered in `skipAll`; Abort raises the abort.
    bool AskRetry(const std::string& message, const std::string& question, bool& skipAll);
    [[noreturn]] void Abort();
    void Publish();

public:
    // The progress routine of the system copy (a C frame calls it): never raises.
    bool CopyProgress(int64_t totalBytes, int64_t doneBytes) noexcept;

private:
    TFileSystemOperationCallbacks m_callbacks;
    rtl::TThread* m_operationThread;
    TFileSystemOperationHelperMode m_mode;
    std::vector<uint8_t> m_bufferStorage;
    uint8_t* m_buffer = nullptr;
    uint32_t m_bufferSize = 0;
    IFileSourceRef m_sourceFileSource;
    std::string m_targetPath;
    std::string m_nameMask;
    std::string m_extMask;
    TFileSourceCopyOperationStatistics m_statistics;
    bool m_processComments;
    std::string m_logFormat;
    bool m_renameMaskActive = false;
    bool m_singleRootRename = false;
    const TFile* m_rootFile = nullptr;

    bool m_skipAllCopyOntoItself = false;
    bool m_skipAllMoveErrors = false;
    bool m_skipAllSourceOpenErrors = false;
    bool m_skipAllTargetOpenErrors = false;
    bool m_skipAllLinkErrors = false;
    bool m_skipAllReadErrors = false;
    bool m_skipAllWriteErrors = false;
    bool m_skipAllCopyErrors = false;
    bool m_skipAllDeleteErrors = false;
    bool m_skipAllVerifyErrors = false;
    TFileSourceOperationUIResponse m_longNameAnswer = fsourInvalid;

    const TFile* m_compareSource = nullptr;
    std::string m_compareTarget;
    TExceptionBoundary m_copyBoundary;
    int m_progressCalls = 0;                       // of the system copy running now
    std::map<std::string, int64_t> m_maxFileSizes; // by folder, with its delimiter
    std::set<std::string> m_newFolders;            // the folders this copy made
    std::string m_freeSpaceFolder;
    int64_t m_freeSpace = 0;
    bool m_freeSpaceKnown = false;
    // The file being moved is to take the place of an existing one the user chose to overwrite.
    bool m_replaceTarget = false;
    // What the walk last learnt of a target name; forgotten by every question, as the user may take
    // any time to answer.
    std::string m_knownTargetName;
    uint32_t m_knownTargetAttributes = 0;
    // The attributes the existing-target decision left the file's target with (invalid: no target).
    uint32_t m_decidedTargetAttributes = 0;
    // A file took the target's name between the decision and the copy: the decision is made again.
    bool m_targetAppeared = false;
    // The file's target is taken to be free without asking (see ProcessNodeList).
    bool m_targetAssumedAbsent = false;
};

} // namespace filesources
