// Which file source a view shows and what choosing a file does: a file that is an archive or a
// plug-in root opens as a source, else its association runs, else a checksum file is verified, else
// its source executes it and the view follows the outcome. Typed paths and URLs find the virtual or
// network source that takes them; an archive inside a non-local source is first copied out.
//
// The functions that move a view are templates over the view, which offers the file panels' calls
// (GetFileSource, GetCurrentPath, GetCurrentAddress, SetCurrentPath, AddFileSource,
// ChangePathToChild); the file panels instantiate them with their TFileView, the tests with a fake.
// What these rules need of the hosts and of the system comes through TFileSourceUtilServices, which
// start-up fills (InstallFileSourceUtilServices of the local file system, the archive and plug-in
// hosts' registrations). Main thread only.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceManager.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/Services.h"
#include "filesources/UriParser.h"
#include "filesources/VfsModuleList.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "foundation/PathUtils.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

enum TRenameFileResult : uint8_t
{
    rfrRenamed = 0,
    rfrFailed = 1,
    rfrAborted = 2,
};

// One archive back end (the packer plug-ins, the external archivers), in the order they are asked.
struct TArchiveBackEnd
{
    const TFileSourceClass* SourceClass = nullptr;
    std::function<bool(std::string_view fileName)> CheckByName;
    std::function<IArchiveFileSourceRef(const IFileSourceRef& source, std::string_view path)> CreateByArchiveContent;
    std::function<IArchiveFileSourceRef(const IFileSourceRef& source, std::string_view path, bool includeHidden)>
        CreateByArchiveName;
    std::function<IArchiveFileSourceRef(const IFileSourceRef& source, std::string_view path, std::string_view type,
                                        bool includeHidden)>
        CreateByArchiveType;
};

void RegisterArchiveBackEnd(TArchiveBackEnd backEnd);
void ClearArchiveBackEnds();

struct TFileSourceUtilServices
{
    // A TFileSystemFileSource or a descendant.
    std::function<bool(const IFileSource& source)> isFileSystemSource;
    std::function<IFileSourceRef()> sharedFileSystemSource;
    // Whether the folder can be listed; when it can, it becomes the program's current folder.
    std::function<bool(const std::string& path)> canReadDirectory;
    // The file association's action of that name: its command, parameters and start folder.
    std::function<bool(const TFile& file, std::string_view actionName, std::string& command, std::string& parameters,
                       std::string& startPath)>
        findFileAction;
    // A command of the main window or a command line; true when it ran.
    std::function<bool(const std::string& command, const std::string& parameters, const std::string& startPath,
                       const TFile* file, bool runInTerminal, bool keepTerminal)>
        processExtCommand;
    std::function<bool(std::string_view extension)> isChecksumFileExt;
    // The user's error box; the default only logs, so that a host without a screen loses nothing quietly.
    std::function<void(const std::string& text)> showError;
    // The virtual root source of the shell and network subsystem.
    std::function<bool(const IFileSource& source)> isVirtualRoot;
    // The file-system plug-in registered at "wfx://" + name, else one made for the root name.
    std::function<IFileSourceRef(std::string_view address)> findWfxSource;
    std::function<IFileSourceRef(std::string_view rootName)> createWfxByRootName;
    // EnterDirectoryLink's look into a link: 0 when "<path>*" can be listed, else the system error.
    std::function<uint32_t(const std::string& pattern)> probeDirectory;
    std::function<std::string(const std::string& linkName)> readLinkTarget;
    // A temporary local source over an existing folder that stays, and one over a fresh folder that
    // goes with the source.
    std::function<IFileSourceRef(const std::string& directory)> createTempSourceWithPath;
    std::function<IFileSourceRef()> createTempSource;
    // Runs the operation under the modal progress window and answers its result.
    std::function<TFileSourceOperationResult(std::unique_ptr<TFileSourceOperation> operation)> runOperationModal;
    // Runs the operation in the calling thread; errors are asked with message boxes when `interactive`.
    std::function<void(TFileSourceOperation& operation, bool interactive)> executeOperation;
};

TFileSourceUtilServices& FileSourceUtilServices();
// What the record holds before start-up fills it, each default a plain function.
const TFileSourceUtilServices& DefaultFileSourceUtilServices();

// The view calls that need the view's own type.
template <class View> struct TFileSourceViewServices
{
    // Copies the file (all files of the folder with `allFiles`) out, opens it and copies it back.
    std::function<bool(View& view, const TFile& file, bool allFiles)> showFileExecuteYourSelf;
};

template <class View> TFileSourceViewServices<View>& FileSourceViewServices()
{
    static TFileSourceViewServices<View> s_services;
    return s_services;
}

inline bool IsLocalSource(const IFileSource& source)
{
    const TFileSourceProperties properties = source.GetProperties();
    return properties.Contains(fspDirectAccess) || properties.Contains(fspLinksToLocalFiles);
}

IFileSourceRef FindFileSourceForPath(std::string& path, const IFileSourceRef& currentSource);
// A back end's Create call returns no source for a file it does not know, and raises for one it knows
// and cannot open; the back end's wrapper shows that error with ShowArchiveError. `unknown`, when
// given, tells whether every back end was asked and none knew the file (none opened it, none showed
// an error for it).
IArchiveFileSourceRef GetArchiveFileSourceForPath(const IFileSourceRef& source, std::string_view path,
                                                  std::string_view archiveType, bool byContent, bool includeHidden,
                                                  bool* unknown = nullptr);
IArchiveFileSourceRef GetArchiveFileSource(const IFileSourceRef& source, const TFile& archiveFile,
                                           std::string_view archiveType, bool byContent, bool includeHidden,
                                           bool* unknown = nullptr);
// The user's error box for an archive that a back end knows and cannot open.
void ShowArchiveError(const std::string& text);
// "<file>: Archive format unknown".
std::string ArchiveFormatUnknownText(std::string_view fileName);
bool FileIsArchive(std::string_view fileName);
bool GetCopyOperationType(const IFileSourceRef& source, const IFileSourceRef& target,
                          TFileSourceOperationType& operationType);
TRenameFileResult RenameFileInSource(const IFileSourceRef& source, const TFile& file, std::string_view newName,
                                     bool interactive, bool reload = true);

// Whether an execute operation's path text is a path of the current source rather than a URL: no
// "://", or a backslash before it.
bool IsPlainPathText(std::string_view text);
// The debug line of a followed path, without the password of an address.
std::string ChangeDirectoryLogLine(std::string_view text);
std::string WithTrailingBackslash(std::string_view path);
// "Cannot open existing file", and the failed change into a link's folder.
std::string CannotOpenFileText();
std::string FormatChangeDirFailed(const std::string& path);

// --- The view functions --------------------------------------------------------------------------

template <class View> void ChooseFileSystemFileSource(View& view, const std::string& path)
{
    const IFileSourceRef current = view.GetFileSource();
    if (current && current->GetClassName() == "TFileSystemFileSource")
        view.SetCurrentPath(path);
    else
        view.AddFileSource(FileSourceUtilServices().sharedFileSystemSource(), path);
}

template <class View> bool ChooseFileSource(View& view, const std::string& path, bool keepCurrentSource = false)
{
    std::string localPath = path;
    const IFileSourceRef current = view.GetFileSource();
    if (const IFileSourceRef source = FindFileSourceForPath(localPath, current))
    {
        if (localPath != path)
            view.AddFileSource(source, localPath);
        else if (source->Equals(current))
            view.SetCurrentPath(path);
        else
            view.AddFileSource(source, path);
        return true;
    }
    if (keepCurrentSource && !view.GetCurrentAddress().empty())
    {
        view.SetCurrentPath(path);
        return true;
    }
    ChooseFileSystemFileSource(view, path);
    return FileSourceUtilServices().canReadDirectory(path);
}

template <class View>
bool OpenArchiveInView(View& view, const IFileSourceRef& source, const TFile& file, bool byContent)
{
    bool unknown = false;
    const IArchiveFileSourceRef archive = GetArchiveFileSource(source, file, {}, byContent, false, &unknown);
    if (!archive)
    {
        // Asked to read the content, the user hears when nothing could; a back end that knew the file
        // has said why it could not open it.
        if (byContent && unknown)
            FileSourceUtilServices().showError(ArchiveFormatUnknownText(file.GetFullPath()));
        return false;
    }
    // The archive's folder goes first, so that leaving the archive lands beside it.
    if (!foundation::FileNamesEqual(view.GetCurrentPath(), file.GetPath()) && IsLocalSource(*source))
        ChooseFileSystemFileSource(view, file.GetPath());
    view.AddFileSource(IFileSourceRef(archive.Get()), archive->GetCurrentRootDir());
    return true;
}

template <class View> bool OpenChosenFileAsSource(View& view, const IFileSourceRef& source, const TFile& file)
{
    if (OpenArchiveInView(view, source, file, false))
        return true;
    const TFileSourceUtilServices& services = FileSourceUtilServices();
    const IFileSourceRef current = view.GetFileSource();
    if (!current || !services.isVirtualRoot || !services.isVirtualRoot(*current))
        return false;
    IFileSourceRef entered;
    if (services.findWfxSource)
        entered = services.findWfxSource("wfx://" + file.GetName());
    if (!entered && services.createWfxByRootName)
        entered = services.createWfxByRootName(file.GetName());
    if (!entered)
    {
        if (const TVfsModule* module = VfsModuleList().GetVfsModule(file.GetName()))
        {
            if (FileSourceManager() && module->SourceClass)
                entered = FileSourceManager()->Find(*module->SourceClass, file.GetName());
            if (!entered && module->Create)
                entered = module->Create();
        }
    }
    if (!entered)
        return false;
    view.AddFileSource(entered, entered->GetCurrentRootDir());
    return true;
}

template <class View> void FollowChangedPath(View& view, const IFileSourceRef& source, const std::string& text)
{
    const TFileSourceUtilServices& services = FileSourceUtilServices();
    if (!IsPlainPathText(text))
    {
        ChooseFileSource(view, text, false);
        return;
    }
    if (services.isFileSystemSource(*source))
    {
        view.SetCurrentPath(text);
        return;
    }
    if (services.canReadDirectory(foundation::StripTrailingDelimiter(text)))
        view.AddFileSource(services.sharedFileSystemSource(), text);
    else
        view.SetCurrentPath(text);
}

template <class View> void OpenChosenFile(View& view, const IFileSourceRef& source, const TFile& file)
{
    if (OpenChosenFileAsSource(view, source, file))
        return;
    const TFileSourceUtilServices& services = FileSourceUtilServices();
    const IFileSourceRef current = view.GetFileSource();
    if (!current)
        return;
    if (IsLocalSource(*current))
    {
        std::string command, parameters, startPath;
        if (services.findFileAction && services.findFileAction(file, "open", command, parameters, startPath))
        {
            std::unique_ptr<TFile> handedOn;
            if (current->GetProperties().Contains(fspLinksToLocalFiles))
            {
                handedOn = file.Clone();
                std::string localName;
                current->GetLocalName(*handedOn, localName);
            }
            if (services.processExtCommand(command, parameters, startPath, handedOn.get(), false, false))
                return;
        }
        if (current->GetOperationsTypes().Contains(fsoCalcChecksum) && services.isChecksumFileExt &&
            services.isChecksumFileExt(file.GetExtension()))
        {
            services.processExtCommand("cm_CheckSumVerify", {}, {}, nullptr, false, false);
            return;
        }
    }
    if (!current->GetOperationsTypes().Contains(fsoExecute))
        return;
    const std::unique_ptr<TFile> chosen = file.Clone();
    std::unique_ptr<TFileSourceOperation> made =
        current->CreateExecuteOperation(*chosen, view.GetCurrentPath(), "open");
    auto* operation = dynamic_cast<TFileSourceExecuteOperation*>(made.get());
    if (!operation)
        return;
    services.executeOperation(*operation, false);
    switch (operation->ExecuteResult)
    {
    case fseorFailed:
        services.showError(operation->ResultText.empty() ? CannotOpenFileText() : operation->ResultText);
        break;
    case fseorCopyOutAndRun:
    case fseorCopyOutAllAndRun:
    {
        auto& viewServices = FileSourceViewServices<View>();
        if (!viewServices.showFileExecuteYourSelf ||
            !viewServices.showFileExecuteYourSelf(view, file, operation->ExecuteResult == fseorCopyOutAllAndRun))
            LogDebug("Execution error!");
        break;
    }
    case fseorChangePath:
        LogDebug(ChangeDirectoryLogLine(operation->ResultText));
        FollowChangedPath(view, current, operation->ResultText);
        break;
    default:
        break;
    }
}

template <class View> void EnterDirectoryLink(View& view, const TFile& link)
{
    const TFileSourceUtilServices& services = FileSourceUtilServices();
    const IFileSourceRef current = view.GetFileSource();
    if (!current || !services.isFileSystemSource(*current))
    {
        view.ChangePathToChild(link);
        return;
    }
    const std::string base = view.GetCurrentPath();
    const uint32_t error = services.probeDirectory(base + link.GetName() + "\\*");
    if (error == 0)
        view.SetCurrentPath(base + link.GetName() + "\\");
    else if (error == 5)
    {
        const std::string target = services.readLinkTarget(link.GetFullPath());
        if (!target.empty())
            view.SetCurrentPath(WithTrailingBackslash(foundation::MakeAbsolutePath(base, target)));
        else
            services.showError(FormatChangeDirFailed(link.GetFullPath()));
    }
    else
        view.ChangePathToChild(link);
}

} // namespace filesources
