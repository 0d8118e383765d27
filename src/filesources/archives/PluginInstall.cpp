/*
 * Installs a plug-in from an archive in stages, so that the plug-in's real folder is touched only
 * after the extracted copy has passed its checks. InstallPluginFromArchive finds the installation
 * file and hands it to InstallFromEntry, which plans, extracts, checks, moves and finally
 * registers. One number travels back through these steps: a registry index, -1 for a failure still
 * to be reported, kAbortedSilently, or kPluginRefused when the library check has already shown its
 * message. Registries and optional hooks come from the shared PluginInstallServices object, which
 * must be filled before an installation can register anything.
 */
#include "filesources/archives/PluginInstall.h"

#include "config/ConfigPaths.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/SplitFileNames.h"
#include "filesources/filesystem/TempFileSystemFileSource.h"
#include "foundation/FileProcedures.h"
#include "foundation/FileStreamEx.h"
#include "foundation/IniFileEx.h"
#include "foundation/UserFolders.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <windows.h>

#include <string_view>

namespace filesources
{
namespace
{

const TResourceString rsmsgerror{"ulng.rsmsgerror", "Error"};
// An extraction the user aborted: nothing is reported.
constexpr int32_t kAbortedSilently = -2;

const TResourceString rsmsginvalidplugin{"ulng.rsmsginvalidplugin", "This is not a valid plugin!"};

// True for a missing path as well as for a link; callers tell them apart by comparing `attributes`
// with INVALID_FILE_ATTRIBUTES. That comparison has to come first, because the invalid value has
// every bit set and would also pass as a folder or a link.
bool IsLinkOrMissing(std::string_view path, uint32_t& attributes)
{
    attributes = FileSystemCalls().FileGetAttr(path, false);
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Stand-in until the plug-in hosts bring the architecture check.
bool CheckPluginStandIn(std::string& libraryPath)
{
    // Edits the caller's string: with "foo.wcx64" beside "foo.wcx", the longer name is the one
    // checked and later registered.
    if (foundation::FileExists(libraryPath + "64"))
        libraryPath += "64";
    bool usable = false;
    // A file that can't be read counts as unusable, so the exception ends in the same message as a
    // wrong format.
    try
    {
        usable = foundation::IsPortableExecutable(libraryPath);
    }
    catch (const std::exception&)
    {
    }
    // The message belongs here because the caller answers a refusal with kPluginRefused, which is
    // not reported again.
    if (!usable)
        ArchiveUtilError(std::string(rsmsginvalidplugin.Text()));
    return usable;
}

// A folder of our own beside the installation folder, which did not exist before; empty when none
// could be made.
std::string MakeFreshFolder(const std::string& kindFolder, const std::string& folderName)
{
    // Tries "foo.~1", "foo.~2" and so on up to 100. Creating a directory fails when the name
    // exists, so success proves that the folder is new and may be deleted later. As a sibling of
    // the target it can be renamed into place.
    for (int attempt = 1; attempt <= 100; ++attempt)
    {
        std::string fresh = kindFolder + folderName + ".~" + std::to_string(attempt);
        if (FileSystemCalls().CreateDirectory(fresh))
            return fresh;
    }
    return {};
}

// True when nothing below `folder` is a link: an archive's link could point anywhere, and moving or
// registering through it would reach outside the plug-in's folder.
bool HoldsNoLinks(const std::string& folder)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    foundation::TSearchRecEx rec;
    bool clean = true;
    std::vector<std::string> folders;
    if (calls.FindFirst(folder + "\\*", 0, rec) == 0)
    {
        do
        {
            // "." and ".." have to be skipped first: ".." would lead the recursion out of the
            // folder and "." would never let it end.
            if (rec.Name == "." || rec.Name == "..")
                continue;
            // The link test precedes the folder test, so a linked folder is rejected and never
            // entered. A name that is not plain fails the whole tree in the same way.
            if ((rec.Attr & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || !IsPlainFileName(rec.Name))
                clean = false;
            else if ((rec.Attr & FILE_ATTRIBUTE_DIRECTORY) != 0)
                folders.push_back(folder + "\\" + rec.Name);
        } while (clean && calls.FindNext(rec) == 0);
    }
    // Subfolders are visited only after this search is closed, so deep trees do not keep one
    // search open for each level.
    calls.FindClose(rec);
    for (const std::string& below : folders)
        if (clean && !HoldsNoLinks(below))
            clean = false;
    return clean;
}

// Moves what `fresh` holds into `target`: a new plug-in's folder is renamed into place; an update
// replaces the files the archive brings and keeps what else the folder holds (the plug-in's own
// settings). False, with whatever was moved left in place, when a name is taken by another kind of
// entry or a link.
bool MoveIntoPlace(const std::string& fresh, const std::string& target)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    uint32_t attributes = 0;
    // A missing target takes the whole folder in one rename. A link in its place is refused,
    // because moving into it would write to wherever it points.
    if (IsLinkOrMissing(target, attributes))
        return attributes == INVALID_FILE_ATTRIBUTES && calls.RenameFile(fresh, target);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    // Names are collected before anything moves, since renaming entries out of `fresh` during the
    // search would change the folder being listed.
    std::vector<std::pair<std::string, bool>> entries;
    foundation::TSearchRecEx rec;
    if (calls.FindFirst(fresh + "\\*", 0, rec) == 0)
    {
        do
        {
            if (rec.Name != "." && rec.Name != "..")
                entries.emplace_back(rec.Name, (rec.Attr & FILE_ATTRIBUTE_DIRECTORY) != 0);
        } while (calls.FindNext(rec) == 0);
    }
    calls.FindClose(rec);
    for (const auto& [name, isFolder] : entries)
    {
        const std::string from = fresh + "\\" + name;
        const std::string to = target + "\\" + name;
        uint32_t existing = 0;
        // Three cases: a free name is filled by a rename, a link or an entry of the other kind
        // stops the move, and a matching kind is merged or replaced. With "foo.wcx" and "lang" on
        // both sides and "foo.ini" only in the target, the library is replaced, "lang" is merged
        // one level down and "foo.ini" stays.
        if (IsLinkOrMissing(to, existing))
        {
            if (existing != INVALID_FILE_ATTRIBUTES || !calls.RenameFile(from, to))
                return false;
        }
        else if (isFolder != ((existing & FILE_ATTRIBUTE_DIRECTORY) != 0))
            return false;
        else if (isFolder ? !MoveIntoPlace(from, to) : !calls.RenameFileReplacing(from, to))
            return false;
    }
    return true;
}

// Runs a copy-out of `files` from the archive to `targetPath` in this thread; its result.
TFileSourceOperationResult CopyOut(const IArchiveFileSourceRef& archive, const IFileSourceRef& target,
                                   const TFiles& files, const std::string& targetPath)
{
    // An archive that offers no copy-out operation is answered like a user's abort.
    std::unique_ptr<TFileSourceOperation> operation = archive->CreateCopyOutOperation(target, files, targetPath);
    if (!operation)
        return fsorAborted;
    FileSourceUtilServices().executeOperation(*operation, true);
    return operation->GetResult();
}

// The installed hook has precedence; the marker file is consulted only without one.
bool IsPortable()
{
    const TPluginInstallServices& services = PluginInstallServices();
    if (services.isPortable)
        return services.isPortable();
    return foundation::FileExists(config::GlobalConfigDir + config::kPortableMarkerName);
}

// Loads through `libraryPath`, the real location, and then stores `styledPath` as the entry's file
// name. The result stays -1 when the registry for this kind is not set or the module does not
// load.
int32_t Register(const TPluginInstallPlan& plan, const std::string& libraryPath, const std::string& styledPath)
{
    const TPluginInstallServices& services = PluginInstallServices();
    int32_t index = -1;
    switch (plan.type)
    {
    case TPluginType::Wcx:
    {
        int32_t capabilities = 0;
        if (!services.wcx || !services.wcx->LoadModule(libraryPath, capabilities))
            break;
        // One entry for each extension, all with the same library and flags: "zip" and "rar" make
        // two entries. The index returned is that of the last one added.
        for (const std::string& extension : plan.extensions)
        {
            index = services.wcx->Add(extension, capabilities, libraryPath);
            services.wcx->SetFileName(index, styledPath);
        }
        break;
    }
    case TPluginType::Wdx:
        if (services.wdx)
        {
            index = services.wdx->AddFromFile(libraryPath);
            services.wdx->SetFileName(index, styledPath);
        }
        break;
    case TPluginType::Wfx:
    {
        std::string rootName;
        if (!services.wfx || !services.wfx->LoadModule(libraryPath, rootName))
            break;
        // Without a proposed name, the file name up to its last dot serves: "C:\p\foo.wfx64"
        // becomes "foo".
        if (rootName.empty())
        {
            const std::string name = libraryPath.substr(libraryPath.find_last_of('\\') + 1);
            rootName = name.substr(0, name.rfind('.'));
        }
        index = services.wfx->Add(rootName, libraryPath);
        services.wfx->SetFileName(index, styledPath);
        break;
    }
    case TPluginType::Wlx:
        if (services.wlx)
        {
            index = services.wlx->AddFromFile(libraryPath);
            services.wlx->SetFileName(index, styledPath);
        }
        break;
    }
    return index;
}

// Steps 2.3 to 2.9 once the installation file's entry is known; the installation state.
int32_t InstallFromEntry(const IArchiveFileSourceRef& archive, const TFiles& rootEntries, const TFile& infEntry)
{
    const ITempFileSystemFileSourceRef temporary = TTempFileSystemFileSource::GetFileSource();
    const IFileSourceRef temporarySource(temporary.Get());
    const std::string temporaryRoot = temporarySource->GetCurrentRootDir();
    // Only the installation file is extracted at first, so an archive with an unusable plan is
    // turned down before a plug-in folder is made.
    TFiles infList(rootEntries.GetPath());
    infList.Add(infEntry.Clone());
    // The result is not looked at; whether the file exists afterwards decides.
    CopyOut(archive, temporarySource, infList, temporaryRoot);
    const std::string infPath = temporaryRoot + infEntry.GetName();
    if (!foundation::FileExists(infPath))
        return -1;

    // The inner block ends the ini object's life as soon as the four values are read, before the
    // rest of the installation runs.
    TPluginInstallInfo info;
    {
        foundation::TIniFileEx ini(infPath, rtl::fmOpenRead);
        info.file = ini.ReadString(kPluginInstallSection, "File", "");
        info.type = ini.ReadString(kPluginInstallSection, "Type", "");
        info.defaultExtension = ini.ReadString(kPluginInstallSection, "DefaultExtension", "");
        info.defaultDir = ini.ReadString(kPluginInstallSection, "DefaultDir", "");
    }
    TPluginInstallPlan plan;
    if (!PlanPluginInstall(info, plan))
        return -1;
    const std::string kindFolder = PluginKindFolder(plan);
    const std::string folder = kindFolder + plan.folderName;
    // The parent folders have to exist first, because MakeFreshFolder creates its folder directly
    // below this one.
    if (!FileSystemCalls().ForceDirectories(kindFolder))
        return -1;
    const std::string fresh = MakeFreshFolder(kindFolder, plan.folderName);
    if (fresh.empty())
        return -1;

    // Only plain names of the root are extracted, so no entry lands outside the fresh folder.
    TFiles extracted(rootEntries.GetPath());
    for (int i = 0; i < rootEntries.GetCount(); ++i)
        if (IsPlainFileName(rootEntries[i]->GetName()))
            extracted.Add(rootEntries[i]->Clone());
    const IFileSourceRef fileSystem(TFileSystemFileSource::GetSharedInstance().Get());
    // The real folder is still untouched here, so deleting the fresh one undoes the whole attempt.
    if (CopyOut(archive, fileSystem, extracted, fresh + "\\") == fsorAborted)
    {
        foundation::DeleteFileOrFolderTree(fresh);
        return kAbortedSilently;
    }
    // Has to run before the library check and the move, which both work on paths inside this
    // folder.
    if (!HoldsNoLinks(fresh))
    {
        foundation::DeleteFileOrFolderTree(fresh);
        return -1;
    }

    // Passed by reference: the check may change the path, so everything after it uses `checked`
    // instead of `plan.file`.
    std::string checked = fresh + "\\" + plan.file;
    const TPluginInstallServices& services = PluginInstallServices();
    const bool usable = services.checkPlugin ? services.checkPlugin(checked) : CheckPluginStandIn(checked);
    // The check may only switch to the "64" variant beside the library.
    const std::string checkedPrefix = fresh + "\\";
    // The prefix test comes before substr, which depends on it. The remainder must again be a
    // contained relative path, so a changed path with ".." in it can't lead elsewhere.
    if (!usable || !checked.starts_with(checkedPrefix) ||
        !IsContainedRelativePath(std::string_view(checked).substr(checkedPrefix.size())))
    {
        foundation::DeleteFileOrFolderTree(fresh);
        // A usable library at an unacceptable path yields -1 and the general error; a refused one
        // has had its message already.
        return usable ? -1 : kPluginRefused;
    }
    // Carries the checked name over to the final folder: "foo.~1\foo.wcx64" becomes
    // "foo\foo.wcx64".
    const std::string libraryPath = folder + "\\" + checked.substr(checkedPrefix.size());
    const bool moved = MoveIntoPlace(fresh, folder);
    // Needed after success too: a merge leaves behind the subfolders whose contents were moved.
    // After a failed move it drops what was not moved.
    foundation::DeleteFileOrFolderTree(fresh);
    if (!moved)
        return -1;

    const std::string styledPath =
        services.applyPluginPathStyle ? services.applyPluginPathStyle(libraryPath) : libraryPath;
    // Registration comes after the move because the module is loaded from, and recorded under, its
    // final path.
    const int32_t index = Register(plan, libraryPath, styledPath);
    // Only a true index opens the options page; the bounds leave out -1 and kPluginRefused.
    if (index >= 0 && index < kPluginRefused && services.showOptionsByName)
        services.showOptionsByName(PluginOptionsPageName(plan.type));
    return index;
}

} // namespace

TPluginInstallServices& PluginInstallServices()
{
    // Created on first use and then shared by all callers; the reference is writable, which is how
    // the hooks get installed.
    static TPluginInstallServices s_services;
    return s_services;
}

std::string PluginKindFolder(const TPluginInstallPlan& plan)
{
    // With a base of "C:\app" and type "wcx" the result is "C:\app\plugins\wcx\". The separator is
    // added only where the base lacks one.
    std::string base = IsPortable() ? config::ExePath : foundation::GetUserDataDir();
    if (!base.empty() && base.back() != '\\')
        base += '\\';
    return base + "plugins\\" + plan.typeName + "\\";
}

void InstallPluginFromArchive(const std::string& fileName)
{
    // Starts as a failure, so a file that is no archive, or an archive without an installation
    // file, reaches the general error at the end.
    int32_t index = -1;
    try
    {
        if (FileIsArchive(fileName))
        {
            const std::unique_ptr<TFile> file = TFileSystemFileSource::CreateFileFromDisk(fileName);
            const IFileSourceRef fileSystem(TFileSystemFileSource::GetSharedInstance().Get());
            const IArchiveFileSourceRef archive = GetArchiveFileSource(fileSystem, *file, {}, false, false);
            if (!archive)
                throw rtl::Exception(std::string(rsmsgerror.Text()));
            const std::unique_ptr<TFiles> entries = archive->GetFiles("\\");
            const TFile* infEntry = nullptr;
            // The first matching file wins, and a folder of that name is passed over. A null
            // listing skips the loop and leaves `infEntry` null, so `*entries` is not dereferenced
            // below. `infEntry` points into `entries`, which must outlive the call.
            for (int i = 0; entries && i < entries->GetCount() && !infEntry; ++i)
                if (IsPluginInstallFileName((*entries)[i]->GetName()) && !(*entries)[i]->IsDirectory())
                    infEntry = (*entries)[i];
            if (infEntry)
                index = InstallFromEntry(archive, *entries, *infEntry);
        }
    }
    catch (const std::exception& error)
    {
        // Zero keeps the general error below from following the exception's own message.
        index = 0;
        ArchiveUtilError(error.what());
    }
    if (index == kAbortedSilently)
        return;
    if (index < 0)
        ArchiveUtilError(std::string(rsmsgerror.Text()));
}

} // namespace filesources
