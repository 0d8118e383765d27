/*
 * Packs local files by filling an archiver's command template and running it, once per file when
 * the template holds "%F" and otherwise once for the whole list. The constructor picks the
 * template, and Initialize refuses a target folder the template cannot express and fills
 * m_fullFilesTree, which MainExecute then works from. With TarBefore set, TarStep puts a one-file
 * tree holding the tar into m_fullFilesTree and parks the real selection in m_tarSources. In a
 * move, sources are deleted only after Check has accepted the command that packed them.
 */
#include "filesources/archives/MultiArchiveCopyInOperation.h"

#include "filesources/archives/ArchiveUtils.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveDeleteTestOperations.h"
#include "filesources/archives/OutputParser.h"
#include "filesources/archives/TarWriter.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/PathUtils.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

namespace filesources
{
namespace
{

using foundation::ResourceString;

const ResourceString rsMsgLogSuccess{"ulng.rsmsglogsuccess", "Done: "};
const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const ResourceString rsMsgLogPack{"ulng.rsmsglogpack", "Pack to file %s"};

// Gives 0 when the record cannot be read, for instance before the archiver has created the
// archive; the progress callback then changes nothing.
int64_t ArchiveSize(const std::string& name)
{
    TArchiveFileRecord record;
    return ReadArchiveFileRecord(name, record) ? record.size : 0;
}

} // namespace

TMultiArchiveCopyInOperation::TMultiArchiveCopyInOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                                                           std::unique_ptr<TFiles> files, std::string_view targetPath)
    : TArchiveCopyInOperation(source, target, std::move(files), targetPath)
    , m_source(&MultiArchiveSourceOf(target))
{
    // Only a starting value: the member is public, and Initialize and MainExecute read it again
    // later.
    Password = m_source->GetPassword();
    const TMultiArcItem& archiver = m_source->GetArchiverItem();
    const std::string& archive = m_source->GetArchiveFileName();
    // Exactly ".exe": the case is part of the choice.
    const bool selfExtracting = archive.size() >= 4 && archive.compare(archive.size() - 4, 4, ".exe") == 0;
    // With AddSelfExtract filled in, "a.exe" takes it while "a.EXE" and "a.zip" take Add. An empty
    // AddSelfExtract falls back to Add even for "a.exe".
    m_template = selfExtracting && !archiver.AddSelfExtract.empty() ? archiver.AddSelfExtract : archiver.Add;
}

void TMultiArchiveCopyInOperation::Initialize()
{
    const TMultiArcItem& archiver = m_source->GetArchiverItem();
    const std::string& archive = m_source->GetArchiveFileName();
    const std::string target = TargetPath();
    // A folder inside the archive can be passed on only through "%R". Without it, a target such as
    // "docs\" ends the operation here, before any command runs, while an empty target or a lone
    // backslash means the archive's root and passes.
    if (!target.empty() && target != "\\" && m_template.find("%R") == std::string::npos)
    {
        AskQuestion(FunctionNotSupportedText(), {}, {fsourOk}, fsourOk, fsourOk);
        RaiseAbortOperation();
    }
    m_runner.Initialize(*this, archiver);
    // Progress follows the archive as it grows.
    m_runner.OnProgress = [this, &archive]
    {
        TStatistics statistics = RetrieveStatistics();
        const int64_t size = ArchiveSize(archive);
        // DoneBytes only grows: with 500 already shown, an archive of 300 bytes leaves the figure
        // alone.
        if (size > statistics.DoneBytes)
        {
            statistics.DoneBytes = size;
            UpdateStatistics(statistics);
        }
    };
    m_runner.AnswerPasswordPrompts(Password);
    TStatistics statistics = RetrieveStatistics();
    statistics.CurrentFileFrom =
        SourceFiles().GetCount() == 1 ? SourceFiles()[0]->GetFullPath() : SourceFiles().GetPath() + "*.*";
    statistics.CurrentFileTo = archive;
    // Fills the tree that TarStep and MainExecute dereference, and the totals that progress is
    // measured against.
    ExpandFilesForPacking(SourceFiles(), m_fullFilesTree, statistics.TotalFiles, statistics.TotalBytes);
    UpdateStatistics(statistics);
}

void TMultiArchiveCopyInOperation::Finalize()
{
    m_runner.Finalize();
}

bool TMultiArchiveCopyInOperation::TarStep()
{
    const std::string& archive = m_source->GetArchiveFileName();
    // In a folder of ours under the archive's own name: never in place of a file that exists.
    TemporaryTarName(archive, foundation::ExtractNamePart(TarNameFor(archive)));
    TTarWriter::TCallbacks callbacks;
    // The writer knows nothing of the operation, so questions, aborts, state checks and statistics
    // reach it through these callbacks.
    callbacks.askQuestion = [this](const std::string& message, const std::string& question,
                                   const TFileSourceOperationUIResponses& responses, TFileSourceOperationUIResponse ok,
                                   TFileSourceOperationUIResponse cancel)
    { return AskQuestion(message, question, responses, ok, cancel); };
    callbacks.abortOperation = [] { RaiseAbortOperation(); };
    callbacks.checkOperationState = [this] { CheckOperationState(); };
    callbacks.updateStatistics = [this](TFileSourceCopyOperationStatistics& statistics)
    { UpdateStatistics(statistics); };
    TTarWriter writer(m_tarFileName, std::move(callbacks));
    TStatistics statistics = RetrieveStatistics();
    if (!writer.ProcessTree(*m_fullFilesTree, statistics))
        return false;
    auto only = std::make_unique<TFiles>(m_tarFileName.substr(0, m_tarFileName.rfind('\\') + 1));
    only->Add(FileFromDisk(m_tarFileName));
    // The tar takes the selection's place, so the packing code needs no special case for it. The
    // selection has to survive in m_tarSources, because a move deletes those files at the end.
    m_tarSources = std::exchange(m_fullFilesTree, std::move(only));
    statistics = RetrieveStatistics();
    // The tar step has already counted bytes. Since the progress callback never lowers the figure,
    // packing would show no growth until the archive passed the old count.
    statistics.DoneBytes = 0;
    UpdateStatistics(statistics);
    return true;
}

void TMultiArchiveCopyInOperation::MainExecute()
{
    const std::string& archive = m_source->GetArchiveFileName();
    // Bit 0 asks for a move: flags of 3 give 3 & 1 = 1, flags of 2 give 0.
    const bool move = (PackingFlags & 1) != 0;
    // The tar file goes however packing ends, and only what the tar step made; the files in it only
    // after the archive holds them.
    struct TTarRemover
    {
        TMultiArchiveCopyInOperation* operation;
        ~TTarRemover() { operation->RemoveTemporaryTar(); }
    } const remover{this};
    // The remover is declared above this call so that it also runs when TarStep throws.
    const bool tarred = TarBefore && TarStep();

    std::string target = foundation::StripLeadingBackslash(TargetPath());
    // "\docs\" ends up as "docs", and a lone backslash as an empty string.
    while (!target.empty() && target.back() == '\\')
        target.pop_back();
    std::string rootFolder = m_fullFilesTree->GetPath();
    // Names relative to the root folder, which is the archiver's working directory.
    TFiles relative(std::string{});
    // The copies keep the count and order of m_fullFilesTree, because the loop below uses one
    // index for both: the relative name goes to the archiver, the full path to messages and
    // deletion. With the root "C:\src\", the path "C:\src\a\" becomes "a\".
    for (const TFile* file : *m_fullFilesTree)
    {
        auto copy = file->Clone();
        copy->SetPath(foundation::StripBasePath(rootFolder, file->GetPath()));
        relative.Add(std::move(copy));
    }
    const std::string workingDirectory = foundation::StripTrailingDelimiter(rootFolder);
    std::string command = m_template;
    const int32_t errorLevel = ExtractErrorLevel(command);
    TArchiverCommandArgs args;
    args.archiveName = archive;
    args.targetPath = target;
    args.listFileName = m_runner.ListFileName();
    args.password = Password;
    args.volumeSize = VolumeSize;
    args.customParams = CustomParams;
    args.names = ArchiverNames::LocalFiles;
    const auto success = [&](const std::string& name)
    { return rsMsgLogSuccess.Str() + rtl::Format(rsMsgLogPack.Text(), {name}); };
    const auto failure = [&](const std::string& name)
    { return rsMsgLogError.Str() + rtl::Format(rsMsgLogPack.Text(), {name}); };
    m_lastSucceeded = false;

    if (command.find("%F") != std::string::npos)
    {
        // Runs backwards so that, where a folder stands before its contents in the tree, the
        // contents are already gone when a move comes to remove the folder.
        for (int i = relative.GetCount(); i-- > 0;)
        {
            const TFile& file = *relative[i];
            const std::string name = file.GetFullPath();
            const std::string source = (*m_fullFilesTree)[i]->GetFullPath();
            TStatistics statistics = RetrieveStatistics();
            statistics.CurrentFileFrom = source;
            statistics.CurrentFileTo = target;
            statistics.CurrentFileDoneBytes = 0;
            UpdateStatistics(statistics);
            args.fileName = name;
            int32_t exitCode = 0;
            m_lastSucceeded = false;
            const bool ran = m_runner.Run(command, args, workingDirectory, failure(source), exitCode);
            statistics = RetrieveStatistics();
            if (!file.IsDirectory())
            {
                // A negative size adds nothing to the total.
                statistics.DoneBytes += std::max<int64_t>(file.GetSize(), 0);
                ++statistics.DoneFiles;
            }
            UpdateStatistics(statistics);
            // A command that did not run has no exit code to check; m_lastSucceeded stays false
            // and the source is kept.
            if (!ran)
                continue;
            m_lastSucceeded = m_runner.Check(exitCode, errorLevel, success(source), failure(source));
            // With a tar in use, the file at hand is the tar itself. TTarRemover deletes that, and
            // the real sources follow after the loop.
            if (m_lastSucceeded && move && !tarred)
            {
                const TFileSystemCalls& calls = FileSystemCalls();
                if (file.IsDirectory() && !file.IsLink())
                    calls.RemoveDirectory(source);
                else
                    calls.DeleteFile(source);
            }
        }
    }
    else
    {
        args.files = &relative;
        int32_t exitCode = 0;
        if (m_runner.Run(command, args, workingDirectory, failure(archive), exitCode))
        {
            m_lastSucceeded = m_runner.Check(exitCode, errorLevel, success(archive), failure(archive));
            if (m_lastSucceeded)
            {
                TStatistics statistics = RetrieveStatistics();
                // One command packs the whole list and gives no count per file, so all files are
                // counted as done at once on success.
                statistics.DoneFiles = statistics.TotalFiles;
                UpdateStatistics(statistics);
                if (move && !tarred)
                    DeletePackedSources(*m_fullFilesTree);
            }
        }
    }
    // The tree held just the tar in this case, so m_lastSucceeded speaks for the single command
    // that packed the whole selection.
    if (tarred && m_lastSucceeded && move)
        DeletePackedSources(*m_tarSources);
}

std::unique_ptr<TFileSourceOperation> TMultiArchiveFileSource::CreateCopyInOperation(
    const IFileSourceRef& sourceFileSource, const TFiles& sourceFiles, std::string_view targetPath)
{
    // The operation owns a clone of the list, so the caller's list may go away while it runs.
    return std::make_unique<TMultiArchiveCopyInOperation>(sourceFileSource, IFileSourceRef(this), sourceFiles.Clone(),
                                                          targetPath);
}

} // namespace filesources
