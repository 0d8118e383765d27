/*
 * Picks sources for paths and archives, chooses copy operations and renames files, reaching the
 * host only through a replaceable record of callbacks. Archive lookups ask the registered back
 * ends in order and take the first source returned; an archive that is not directly accessible is
 * first reached through a local name or copied out to a temporary source. A counter of shown
 * archive errors links ShowArchiveError with the lookup's "unknown" answer. The lock covers just
 * the back-end list; the callbacks and the counter rely on use from one thread.
 */
#include "filesources/FileSourceUtil.h"

#include "filesources/FileSourceOperationUI.h"
#include "filesources/FileSourceSetFilePropertyOperation.h"
#include "filesources/OperationsManager.h"
#include "platform/rtl/Format.h"

#include <mutex>

namespace filesources
{

namespace
{

const TResourceString rsmsgerreopen{"ulng.rsmsgerreopen", "Cannot open existing file"};
const TResourceString rsmsgchdirfailed{"ulng.rsmsgchdirfailed", "Change current directory to \"%s\" failed!"};
const TResourceString rsmsgerrunknownformat{"ulng.rsmsgerrunknownformat", "Archive format unknown"};

// The errors the back ends have shown, so that a look can tell a refusal with a word from one without.
unsigned s_archiveErrorsShown = 0;

// Not recursive: calling a back end while holding it would deadlock as soon as that call
// registered another.
std::mutex& BackEndsLock()
{
    static std::mutex s_lock;
    return s_lock;
}

// The reference is unguarded, so a caller holds BackEndsLock for as long as it uses it.
std::vector<TArchiveBackEnd>& BackEnds()
{
    static std::vector<TArchiveBackEnd> s_backEnds;
    return s_backEnds;
}

// A copy: a back end's call may register another.
std::vector<TArchiveBackEnd> BackEndsCopy()
{
    std::lock_guard lock(BackEndsLock());
    return BackEnds();
}

// Folds A to Z alone: "C:\Dir" equals "c:\dir", while bytes outside ASCII must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        auto lower = [](char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + ('a' - 'A')) : ch; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The state listener through which the modal runner learns the result of an operation it no longer owns.
struct TResultCatcher
{
    // Takes the result at the stop, while the operation still exists; the runner has given up its
    // pointer by then.
    void OnStateChanged(TFileSourceOperation& operation, TFileSourceOperationState state)
    {
        if (state == fsosStopped)
            result = operation.GetResult();
    }
    // An operation that never reports fsosStopped therefore counts as aborted, and
    // GetArchiveFileSource will not use its copy.
    TFileSourceOperationResult result = fsorAborted;
};

TFileSourceOperationResult RunOperationModalDefault(std::unique_ptr<TFileSourceOperation> operation)
{
    TResultCatcher catcher;
    // Must come before the move below, which empties the pointer. The catcher is a local, so it
    // has to stay in scope until the modal call returns.
    operation->AddStateChangedListener(
        {fsosStopped}, TFileSourceOperationStateChangedNotify::Bind<&TResultCatcher::OnStateChanged>(&catcher));
    OperationsManager().AddOperationModal(std::move(operation));
    return catcher.result;
}

void ExecuteOperationDefault(TFileSourceOperation& operation, bool interactive)
{
    // Declared outside the condition because the operation holds its address throughout Execute;
    // it is removed again before this local dies.
    TFileSourceOperationMessageBoxesUI userInterface;
    if (interactive)
        operation.AddUserInterface(&userInterface);
    operation.Execute();
    if (interactive)
        operation.RemoveUserInterface(&userInterface);
}

// Plain functions, so that start-up's check can tell a default still in place from a service it installed.
TFileSourceUtilServices MakeDefaultServices()
{
    // The fields not set here stay empty, and calling an empty std::function throws. That is why
    // callers test createTempSource, createTempSourceWithPath and their like first, but call the
    // ones below directly.
    TFileSourceUtilServices services;
    services.isFileSystemSource = +[](const IFileSource&) { return false; };
    services.sharedFileSystemSource = +[] { return IFileSourceRef(); };
    services.canReadDirectory = +[](const std::string&) { return false; };
    services.processExtCommand =
        +[](const std::string&, const std::string&, const std::string&, const TFile*, bool, bool) { return false; };
    services.showError = +[](const std::string& text) { LogDebug("Error not shown: " + text); };
    // Neither 0 nor 5, the two values EnterDirectoryLink treats specially, so it would go on to
    // ChangePathToChild.
    services.probeDirectory = +[](const std::string&) -> uint32_t { return 3; };
    services.readLinkTarget = +[](const std::string&) { return std::string(); };
    services.runOperationModal = &RunOperationModalDefault;
    services.executeOperation = &ExecuteOperationDefault;
    return services;
}

} // namespace

void RegisterArchiveBackEnd(TArchiveBackEnd backEnd)
{
    // Appending keeps the order of registration, which decides who wins when two back ends accept
    // the same file.
    std::lock_guard lock(BackEndsLock());
    BackEnds().push_back(std::move(backEnd));
}

void ClearArchiveBackEnds()
{
    std::lock_guard lock(BackEndsLock());
    BackEnds().clear();
}

const TFileSourceUtilServices& DefaultFileSourceUtilServices()
{
    static const TFileSourceUtilServices s_defaults = MakeDefaultServices();
    return s_defaults;
}

TFileSourceUtilServices& FileSourceUtilServices()
{
    // A separate copy, so replacing a callback here leaves the defaults intact for comparison or
    // for restoring them.
    static TFileSourceUtilServices s_services = DefaultFileSourceUtilServices();
    return s_services;
}

// "C:\a" becomes "C:\a\", "C:/a/" stays as it is, and an empty path becomes a lone backslash.
std::string WithTrailingBackslash(std::string_view path)
{
    std::string result(path);
    if (result.empty() || (result.back() != '\\' && result.back() != '/'))
        result += '\\';
    return result;
}

std::string CannotOpenFileText()
{
    return LoadResString(rsmsgerreopen);
}

std::string FormatChangeDirFailed(const std::string& path)
{
    return rtl::Format(LoadResString(rsmsgchdirfailed), {path});
}

bool IsPlainPathText(std::string_view text)
{
    const size_t scheme = text.find("://");
    if (scheme == std::string_view::npos)
        return true;
    const size_t backslash = text.find('\\');
    return backslash != std::string_view::npos && backslash <= scheme;
}

std::string ChangeDirectoryLogLine(std::string_view text)
{
    // A plug-in's redirect may carry a user's password in its address; the log never shows it.
    return "Change directory to " + RemoveURIPassword(text);
}

// The path is both input and output: a URL is replaced by the folder inside the source, a plain
// path stays untouched. ChooseFileSource compares the two to decide whether to add a source or
// just move the view. An empty result means that no module took the path or that none could make a
// source.
IFileSourceRef FindFileSourceForPath(std::string& path, const IFileSourceRef& currentSource)
{
    const TVfsModule* module = VfsModuleList().FindSourceClassForPath(path);
    if (!module)
        return {};
    if (path.find("://") == std::string::npos)
    {
        // Staying within the same class keeps the current source instead of making a second one.
        if (currentSource && currentSource->GetClassName() == module->ClassName)
            return currentSource;
        return module->Create ? module->Create() : IFileSourceRef();
    }
    const TURI uri = ParseURI(path);
    // The last name of the URL is treated as a folder too, hence the join and the closing
    // separator. The module was looked up above with the full URL, so this must not move before
    // that.
    path = WithTrailingBackslash(foundation::UnifyPathSeparators(uri.Path + uri.Document));
    const std::string address = uri.Protocol + "://" + uri.Host;
    IFileSourceRef found;
    if (FileSourceManager() && module->SourceClass)
        found = FileSourceManager()->Find(*module->SourceClass, address, uri.Protocol != "smb");
    if (found)
        return found;
    // Its answer is final: an empty source from here does not fall through to Create.
    if (module->CreateWithURI)
        return module->CreateWithURI(uri);
    return module->Create ? module->Create() : IFileSourceRef();
}

void ShowArchiveError(const std::string& text)
{
    // Counted even when no handler is set, since GetArchiveFileSourceForPath compares this number
    // before and after asking.
    ++s_archiveErrorsShown;
    if (FileSourceUtilServices().showError)
        FileSourceUtilServices().showError(text);
}

std::string ArchiveFormatUnknownText(std::string_view fileName)
{
    return std::string(fileName) + ": " + rsmsgerrunknownformat.Str();
}

IArchiveFileSourceRef GetArchiveFileSourceForPath(const IFileSourceRef& source, std::string_view path,
                                                  std::string_view archiveType, bool byContent, bool includeHidden,
                                                  bool* unknown)
{
    if (unknown)
        *unknown = false;
    // Nobody has been asked yet, so "unknown" stays false.
    if (!source || !source->GetProperties().Contains(fspDirectAccess))
        return {};
    const unsigned errorsBefore = s_archiveErrorsShown;
    for (const TArchiveBackEnd& backEnd : BackEndsCopy())
    {
        IArchiveFileSourceRef archive;
        if (FileSourceManager() && backEnd.SourceClass)
        {
            const IFileSourceRef registered = FileSourceManager()->Find(*backEnd.SourceClass, path);
            // A registered source that is not an archive casts to null, and the back end is then
            // asked to create one.
            if (registered)
                archive = IArchiveFileSourceRef(dynamic_cast<IArchiveFileSource*>(registered.Get()));
        }
        if (!archive)
        {
            // Content wins over a given type, and an empty type means choosing by name. A back end
            // without the matching callback is passed over.
            if (byContent)
                archive = backEnd.CreateByArchiveContent ? backEnd.CreateByArchiveContent(source, path) : nullptr;
            else if (archiveType.empty())
                archive = backEnd.CreateByArchiveName ? backEnd.CreateByArchiveName(source, path, false) : nullptr;
            else
                archive = backEnd.CreateByArchiveType
                              ? backEnd.CreateByArchiveType(source, path, archiveType, includeHidden)
                              : nullptr;
        }
        if (archive)
            return archive;
    }
    // With the count at 4 before the loop, one shown error makes it 5 and the answer false. With
    // no back ends at all it is true.
    if (unknown)
        *unknown = s_archiveErrorsShown == errorsBefore;
    return {};
}

// Tries the cheapest way first: the file in place, then its local name, then a copy in a temporary
// source. Each attempt ends in GetArchiveFileSourceForPath, which sets "unknown" anew.
IArchiveFileSourceRef GetArchiveFileSource(const IFileSourceRef& source, const TFile& archiveFile,
                                           std::string_view archiveType, bool byContent, bool includeHidden,
                                           bool* unknown)
{
    if (unknown)
        *unknown = false;
    if (!source)
        return {};
    if (source->GetProperties().Contains(fspDirectAccess))
        return GetArchiveFileSourceForPath(source, archiveFile.GetFullPath(), archiveType, byContent, includeHidden,
                                           unknown);
    const TFileSourceUtilServices& services = FileSourceUtilServices();
    IArchiveFileSourceRef archive;
    if (source->GetProperties().Contains(fspLinksToLocalFiles) && services.createTempSourceWithPath)
    {
        // Cloned because its path is rewritten to the local one, while the caller's file must keep
        // its own for the copy further down.
        const std::unique_ptr<TFile> copy = archiveFile.Clone();
        std::string localName;
        if (source->GetLocalName(*copy, localName))
        {
            copy->SetFullPath(localName);
            const IFileSourceRef temporary = services.createTempSourceWithPath(copy->GetPath());
            if (temporary)
            {
                temporary->SetParentFileSource(source);
                archive = GetArchiveFileSourceForPath(temporary, copy->GetFullPath(), archiveType, byContent,
                                                      includeHidden, unknown);
            }
        }
    }
    // When no copy can be made, "unknown" keeps the answer of the local attempt.
    if (archive || !source->GetOperationsTypes().Contains(fsoCopyOut) || !services.createTempSource)
        return archive;
    // The copy below asks again; a copy that fails or is cancelled says nothing about the content.
    if (unknown)
        *unknown = false;
    // Copying out costs time and room: only a name some back end accepts is worth it, unless the
    // content is to decide.
    if (!byContent && !FileIsArchive(archiveFile.GetName()))
        return {};
    const IFileSourceRef temporary = services.createTempSource();
    if (!temporary)
        return {};
    TFiles files(archiveFile.GetPath());
    files.Add(archiveFile.Clone());
    std::unique_ptr<TFileSourceOperation> operation =
        source->CreateCopyOutOperation(temporary, files, temporary->GetCurrentRootDir());
    // The archive is looked for only after a complete copy. With the root "C:\T" and the file
    // "a.zip" the lookup gets "C:\T\a.zip".
    if (operation && services.runOperationModal(std::move(operation)) == fsorFinished)
        archive = GetArchiveFileSourceForPath(
            temporary, WithTrailingBackslash(temporary->GetCurrentRootDir()) + archiveFile.GetName(), archiveType,
            byContent, includeHidden, unknown);
    // Without an archive source the temporary one goes here, and its folder with it.
    return archive;
}

bool FileIsArchive(std::string_view fileName)
{
    for (const TArchiveBackEnd& backEnd : BackEndsCopy())
        if (backEnd.CheckByName && backEnd.CheckByName(fileName))
            return true;
    return false;
}

// The first match wins: copying within one source at one address, then out to the file system,
// then in from it. When it returns false, operationType is left unchanged.
bool GetCopyOperationType(const IFileSourceRef& source, const IFileSourceRef& target,
                          TFileSourceOperationType& operationType)
{
    if (!source || !target)
        return false;
    const TFileSourceUtilServices& services = FileSourceUtilServices();
    if (source->GetOperationsTypes().Contains(fsoCopy) && target->GetOperationsTypes().Contains(fsoCopy) &&
        source->Equals(target) && EqualsIgnoringAsciiCase(source->GetCurrentAddress(), target->GetCurrentAddress()))
    {
        operationType = fsoCopy;
        return true;
    }
    if (services.isFileSystemSource(*target) && source->GetOperationsTypes().Contains(fsoCopyOut))
    {
        operationType = fsoCopyOut;
        return true;
    }
    if (services.isFileSystemSource(*source) && target->GetOperationsTypes().Contains(fsoCopyIn))
    {
        operationType = fsoCopyIn;
        return true;
    }
    return false;
}

TRenameFileResult RenameFileInSource(const IFileSourceRef& source, const TFile& file, std::string_view newName,
                                     bool interactive, bool reload)
{
    if (!source || !source->GetOperationsTypes().Contains(fsoSetFileProperty))
        return rfrFailed;
    TFileProperties properties;
    properties[fpName] = TFileNameProperty::CreateWithName(newName);
    TFiles files(file.GetPath());
    files.Add(file.Clone());
    const std::unique_ptr<TFileSourceOperation> made = source->CreateSetFilePropertyOperation(files, properties);
    // A borrowed pointer; "made" owns the operation until the function returns.
    auto* operation = dynamic_cast<TFileSourceSetFilePropertyOperation*>(made.get());
    if (!operation)
        return rfrFailed;
    operation->ReloadAfter = reload;
    if (!operation->SupportedProperties.Contains(fpName))
        return rfrFailed;
    // Without interaction the default executor attaches no user interface, so there is nobody to
    // put an error to.
    operation->SkipErrors = !interactive;
    // A file whose rename failed and was skipped still ends the operation as finished; the last try
    // (after any retries) tells.
    bool failed = false;
    // Each call overwrites the flag, so an error followed by a successful retry ends as
    // rfrRenamed. It refers to a local, which is sound because the operation runs and dies within
    // this function.
    operation->OnSetFileProperty = [&failed](int, const TFile&, const TFileProperty&, TSetFilePropertyResult result)
    { failed = result == sfprError; };
    FileSourceUtilServices().executeOperation(*operation, interactive);
    switch (operation->GetResult())
    {
    case fsorFinished:
        return failed ? rfrFailed : rfrRenamed;
    case fsorAborted:
        return rfrAborted;
    default:
        return rfrFailed;
    }
}

} // namespace filesources
