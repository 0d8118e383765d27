// The abstract kinds between the operation base and the concrete operations of each file source:
// what a concrete operation receives (and owns), the statistics it reports, how it describes itself
// and what is reloaded when it ends. The listing kind is in FileSourceListOperation.h, setting
// properties in FileSourceSetFilePropertyOperation.h.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceOperation.h"
#include "filesources/FileSourceOperationStatistics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

// The property-copy flags of the copy engine, a bit set in a word.
enum TCopyPropertyFlag : uint32_t
{
    // Each flag is one bit, so a set is built with | and tested with &: cpfAttributes |
    // cpfOwnership is 1 + 4 = 5. A new flag takes the next free power of two.
    cpfAttributes = 1,
    cpfAllTimes = 2,
    cpfOwnership = 4,
    cpfPermissions = 8,
    cpfExtendedAttributes = 16,
    // A bit apart from cpfAllTimes: a set with only 2 doesn't test true for 32, so code that cares
    // about the modification time has to look at both.
    cpfModificationTime = 32,
    cpfAttributesWithArchive = 64,
    cpfDropReadOnly = 128,
};
using TCopyPropertyFlags = uint32_t;

// The hash algorithms are numbered by the digests' registry; the checksum kind only stores one.
using THashAlgorithm = int32_t;
constexpr THashAlgorithm HASH_MD5 = 9;

// The link policy of the tree builders.
enum TSymLinkOption : uint8_t
{
    sloAsk = 0,
    sloFollow = 1,
    sloDontFollow = 2,
};

// A kind that reports a statistics record: the worker stores new records, displays take copies.
template <class TRecord> class TFileSourceOperationWithStatistics : public TFileSourceOperation
{
public:
    using TStatistics = TRecord;

    // A copy taken under the lock; for displays in the main thread.
    TRecord RetrieveStatistics() const { return m_statistics.Retrieve(); }
    // Worker side: computes speed and remaining time into `next` when its done counter moved, then
    // stores it and sets the progress.
    void UpdateStatistics(TRecord& next)
    {
        // Tests whether there is a value, not whether it is nonzero, so a fraction of 0.0 is still
        // passed on. Without a value the last progress stays. Update has released the statistics
        // lock when it returns, so SetProgress runs outside it; `next` is stored in either case.
        if (const std::optional<double> progress = m_statistics.Update(next, GetStartTime()))
            SetProgress(*progress);
    }

protected:
    // The initial record becomes both the current one and the copy at start, so counters that
    // begin above zero don't count as work done since the start.
    explicit TFileSourceOperationWithStatistics(const IFileSourceRef& fileSource, TRecord initial = {})
        : TFileSourceOperation(fileSource)
        , m_statistics(std::move(initial))
    {
    }
    // Pairs the counters with the start time that UpdateStatistics passes on. With 300 bytes done
    // before a pause and 350 now, the speed after the resume rests on 50 bytes; without this copy
    // the 300 would be counted again over the shorter time.
    void UpdateStatisticsAtStartTime() override { m_statistics.CopyAtStart(); }

private:
    // Private, so concrete operations too can reach the record only through the members above,
    // which take the keeper's lock.
    TStatisticsKeeper<TRecord> m_statistics;
};

// Copying inside one source, into a source and out of one. Copy and copy-in belong to the target
// source, copy-out to the source.
class TFileSourceCopyOperation : public TFileSourceOperationWithStatistics<TFileSourceCopyOperationStatistics>
{
public:
    // Raises EFileSourceException "Invalid file source type" for a kind other than the three copies.
    TFileSourceCopyOperation(TFileSourceOperationType kind, const IFileSourceRef& sourceFileSource,
                             const IFileSourceRef& targetFileSource, std::unique_ptr<TFiles> sourceFiles,
                             std::string_view targetPath);

    // Answered from a field because this class serves three kinds; the other operations here
    // return a constant.
    TFileSourceOperationType GetID() const noexcept override { return m_kind; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;

    const IFileSourceRef& SourceFileSource() const noexcept { return m_sourceFileSource; }
    const IFileSourceRef& TargetFileSource() const noexcept { return m_targetFileSource; }
    // Dereferences without a check, so the operation must hold a list for its whole life. The
    // reference is valid only as long as the operation is.
    const TFiles& SourceFiles() const noexcept { return *m_sourceFiles; }
    const std::string& TargetPath() const noexcept { return m_targetPath; }
    // A public field without a lock, unlike the statistics: set it before another thread starts
    // reading it.
    std::string RenameMask;
    // Holds any combination of TCopyPropertyFlag bits, hence the plain word type and not the enum.
    TCopyPropertyFlags CopyPropertyFlags;

    // Opens the comparer on a source file and the target named TargetName (or given as a file).
    void ShowCompareFiles(const TFile& sourceFile, std::string_view targetName);
    void ShowCompareFiles(const TFile& sourceFile, const TFile& targetFile);

protected:
    void ReloadFileSources() override;

private:
    // There is no setter, so the kind checked at construction holds for the operation's whole
    // life.
    TFileSourceOperationType m_kind;
    // The base is built with a single file source, so a copy keeps both ends itself.
    IFileSourceRef m_sourceFileSource;
    IFileSourceRef m_targetFileSource;
    // Ownership comes in through the constructor: the caller's pointer is empty afterwards, and
    // the list is freed with the operation.
    std::unique_ptr<TFiles> m_sourceFiles;
    std::string m_targetPath;
};

// Only fixes the kind to fsoCopyIn; the description, reload and statistics are inherited from the
// general copy.
class TFileSourceCopyInOperation : public TFileSourceCopyOperation
{
public:
    TFileSourceCopyInOperation(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                               std::unique_ptr<TFiles> sourceFiles, std::string_view targetPath)
        : TFileSourceCopyOperation(fsoCopyIn, sourceFileSource, targetFileSource, std::move(sourceFiles), targetPath)
    {
    }
};

// The counterpart with fsoCopyOut. Both ends are passed on in the same order, source first and
// target second, as for copy-in.
class TFileSourceCopyOutOperation : public TFileSourceCopyOperation
{
public:
    TFileSourceCopyOutOperation(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                                std::unique_ptr<TFiles> sourceFiles, std::string_view targetPath)
        : TFileSourceCopyOperation(fsoCopyOut, sourceFileSource, targetFileSource, std::move(sourceFiles), targetPath)
    {
    }
};

// Takes one file source, so a move has its origin and its target path in the same source. It is no
// TFileSourceCopyOperation: code that handles copies through that type doesn't see moves, and the
// mask and comparer members are declared again here. The record is the copy's, so a move of empty
// files shows progress by files.
class TFileSourceMoveOperation : public TFileSourceOperationWithStatistics<TFileSourceCopyOperationStatistics>
{
public:
    TFileSourceMoveOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> sourceFiles,
                             std::string_view targetPath);

    TFileSourceOperationType GetID() const noexcept override { return fsoMove; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const TFiles& SourceFiles() const noexcept { return *m_sourceFiles; }
    const std::string& TargetPath() const noexcept { return m_targetPath; }
    std::string RenameMask;

    void ShowCompareFiles(const TFile& sourceFile, std::string_view targetName);
    void ShowCompareFiles(const TFile& sourceFile, const TFile& targetFile);

protected:
    void ReloadFileSources() override;

private:
    std::unique_ptr<TFiles> m_sourceFiles;
    std::string m_targetPath;
};

// Progress follows the files, not the bytes, though the record has both: 3 of 12 files done gives
// 0.25 whatever their sizes. A worker that raises only DoneBytes changes neither speed nor
// progress.
class TFileSourceDeleteOperation : public TFileSourceOperationWithStatistics<TFileSourceDeleteOperationStatistics>
{
public:
    TFileSourceDeleteOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> filesToDelete);

    TFileSourceOperationType GetID() const noexcept override { return fsoDelete; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const TFiles& FilesToDelete() const noexcept { return *m_files; }

protected:
    void ReloadFileSources() override;

private:
    std::unique_ptr<TFiles> m_files;
};

// Progress follows DoneBytes against TotalBytes, so the total has to cover all the bytes the
// worker will count as done; otherwise the fraction goes past 1.
class TFileSourceWipeOperation : public TFileSourceOperationWithStatistics<TFileSourceWipeOperationStatistics>
{
public:
    TFileSourceWipeOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> filesToWipe);

    TFileSourceOperationType GetID() const noexcept override { return fsoWipe; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const TFiles& FilesToWipe() const noexcept { return *m_files; }

protected:
    void ReloadFileSources() override;

private:
    std::unique_ptr<TFiles> m_files;
};

// One file in, owned as a single TFile and not as a list. It reports the copy record, so its speed
// is computed as for a copy.
class TFileSourceSplitOperation : public TFileSourceOperationWithStatistics<TFileSourceCopyOperationStatistics>
{
public:
    TFileSourceSplitOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFile> sourceFile,
                              std::string_view targetPath);

    TFileSourceOperationType GetID() const noexcept override { return fsoSplit; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const TFile& SourceFile() const noexcept { return *m_sourceFile; }
    const std::string& TargetPath() const noexcept { return m_targetPath; }
    int64_t PartSize = 0;
    int32_t NumberOfParts = 0;
    bool VerificationMode = false;
    bool AutomaticMode = false;
    uint32_t RunningCrc32 = 0;

protected:
    void ReloadFileSources() override;

private:
    std::unique_ptr<TFile> m_sourceFile;
    std::string m_targetPath;
};

// The reverse of the split: a list of files in and one target, given as a file and not as a
// directory path.
class TFileSourceCombineOperation : public TFileSourceOperationWithStatistics<TFileSourceCopyOperationStatistics>
{
public:
    TFileSourceCombineOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> sourceFiles,
                                std::string_view targetFile);

    TFileSourceOperationType GetID() const noexcept override { return fsoCombine; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const TFiles& SourceFiles() const noexcept { return *m_sourceFiles; }
    const std::string& TargetFile() const noexcept { return m_targetFile; }
    bool FindPartsAutomatically = false;
    bool VerificationFileRead = false;
    uint32_t ExpectedCrc32 = 0;
    // Starts at 0 like ExpectedCrc32, so the two are equal before either has been set; equality
    // alone doesn't show that something was verified.
    uint32_t RunningCrc32 = 0;

protected:
    void ReloadFileSources() override;

private:
    std::unique_ptr<TFiles> m_sourceFiles;
    std::string m_targetFile;
};

// Derives straight from the operation base: it has no statistics record, so there is no
// UpdateStatistics and no speed.
class TFileSourceCreateDirectoryOperation : public TFileSourceOperation
{
public:
    TFileSourceCreateDirectoryOperation(const IFileSourceRef& fileSource, std::string_view basePath,
                                        std::string_view directoryPath);

    TFileSourceOperationType GetID() const noexcept override { return fsoCreateDirectory; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const std::string& BasePath() const noexcept { return m_basePath; }
    const std::string& DirectoryPath() const noexcept { return m_directoryPath; }
    const std::string& AbsolutePath() const noexcept { return m_absolutePath; }
    const std::string& RelativePath() const noexcept { return m_relativePath; }

protected:
    // No counters to copy at a start, so the hook does nothing.
    void UpdateStatisticsAtStartTime() override {}
    void ReloadFileSources() override;

private:
    std::string m_basePath;
    std::string m_directoryPath;
    // The constructor takes only the base and the directory path and there are no setters, so this
    // and the relative path are derived values, not input.
    std::string m_absolutePath;
    std::string m_relativePath;
};

// What a verification found, by file.
struct TVerifyChecksumResult
{
    // Plain lists without a lock: another thread must not read them while the worker is still
    // adding names.
    std::vector<std::string> Broken;
    std::vector<std::string> Success;
    std::vector<std::string> Missing;
    std::vector<std::string> ReadError;
};

// The record derives from the wipe record and has no UpdateSpeed overload of its own, so the call
// binds to the wipe overload and progress follows the bytes. An overload added for this record
// would silently take over.
class TFileSourceCalcChecksumOperation
    : public TFileSourceOperationWithStatistics<TFileSourceCalcChecksumOperationStatistics>
{
public:
    // Unscoped, so its values convert by themselves to the int32_t that SetMode takes and Mode
    // answers.
    enum TMode : int32_t
    {
        Calculate = 0,
        Verify = 1,
    };

    TFileSourceCalcChecksumOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> files,
                                     std::string_view targetPath, std::string_view targetMask);

    TFileSourceOperationType GetID() const noexcept override { return fsoCalcChecksum; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const TFiles& Files() const noexcept { return *m_files; }
    const std::string& TargetPath() const noexcept { return m_targetPath; }
    const std::string& TargetMask() const noexcept { return m_targetMask; }
    int32_t Mode() const noexcept { return m_mode; }
    // Verifying keeps a result record, calculating has none.
    void SetMode(int32_t mode);
    // Null while calculating, so test it before use. The operation keeps ownership: don't delete
    // the pointer, and don't hold it across a SetMode or beyond the operation's life.
    TVerifyChecksumResult* VerifyResult() const noexcept { return m_verifyResult.get(); }

    THashAlgorithm Algorithm = HASH_MD5;
    bool OneFile = false;
    bool OneFilePerDirectory = false;
    bool OpenFileAfterJob = false;
    int32_t LineBreakStyle = 0;

protected:
    void ReloadFileSources() override;

private:
    std::unique_ptr<TFiles> m_files;
    std::string m_targetPath;
    std::string m_targetMask;
    // Starts as Calculate, which matches the empty result pointer below. The two change together,
    // so switch through SetMode and not by assigning the field.
    int32_t m_mode = Calculate;
    std::unique_ptr<TVerifyChecksumResult> m_verifyResult;
};

// The total is what this job is finding out, so UpdateStatistics never sets a progress here; only
// the speed in files is computed. It doesn't override ReloadFileSources, since counting changes no
// files.
class TFileSourceCalcStatisticsOperation
    : public TFileSourceOperationWithStatistics<TFileSourceCalcStatisticsOperationStatistics>
{
public:
    TFileSourceCalcStatisticsOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> files);

    TFileSourceOperationType GetID() const noexcept override { return fsoCalcStatistics; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const TFiles& Files() const noexcept { return *m_files; }
    TSymLinkOption SymLinkOption = sloAsk;
    bool SkipErrors;

private:
    std::unique_ptr<TFiles> m_files;
};

enum TFileSourceExecuteOperationResult : uint8_t
{
    fseorDone = 0,
    fseorFailed = 1,
    // The starting value of an execute operation. It isn't the zero of the enum: a result cleared
    // to 0 would read as fseorDone.
    fseorNotRun = 2,
    fseorCopyOutAndRun = 3,
    fseorCopyOutAllAndRun = 4,
    fseorChangePath = 5,
};

// Also without a statistics record; its outcome is read from ExecuteResult and ResultText.
class TFileSourceExecuteOperation : public TFileSourceOperation
{
public:
    TFileSourceExecuteOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFile> executableFile,
                                std::string_view currentPath, std::string_view verb);

    TFileSourceOperationType GetID() const noexcept override { return fsoExecute; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const TFile& ExecutableFile() const noexcept { return *m_executableFile; }
    const std::string& CurrentPath() const noexcept { return m_currentPath; }
    const std::string& Verb() const noexcept { return m_verb; }
    const std::string& AbsolutePath() const noexcept { return m_absolutePath; }
    const std::string& RelativePath() const noexcept { return m_relativePath; }
    // Stays fseorNotRun until the worker sets it, so an operation that ends early isn't taken for
    // a successful one.
    TFileSourceExecuteOperationResult ExecuteResult = fseorNotRun;
    std::string ResultText; // a message when failed, a path for fseorChangePath

protected:
    void UpdateStatisticsAtStartTime() override {}
    void ReloadFileSources() override;

private:
    std::unique_ptr<TFile> m_executableFile;
    std::string m_currentPath;
    std::string m_verb;
    std::string m_absolutePath;
    std::string m_relativePath;
};

// Progress follows the bytes, with negative sizes counted by their magnitude as in the copy.
// Testing only reads, so ReloadFileSources isn't overridden.
class TFileSourceTestArchiveOperation
    : public TFileSourceOperationWithStatistics<TFileSourceTestArchiveOperationStatistics>
{
public:
    TFileSourceTestArchiveOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> filesToTest);

    TFileSourceOperationType GetID() const noexcept override { return fsoTestArchive; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const TFiles& FilesToTest() const noexcept { return *m_files; }

private:
    std::unique_ptr<TFiles> m_files;
};

} // namespace filesources
