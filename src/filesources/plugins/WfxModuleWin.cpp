/*
 * Drives one file-system plug-in library on Windows and gives its exports a UTF-8 interface.
 * LoadModule fills a table of function pointers, rejects a library that cannot list, then
 * initialises the plug-in; until then, and again after UnloadModule, the table is empty and the
 * methods give their "not supported" answers. Most methods take the wide export when it is there
 * and the narrow one otherwise, convert the texts to writable copies and make the call through
 * Guard. Names the plug-in may rewrite travel in fixed buffers and are converted back only on the
 * results that announce a new name. The TWFXModuleList functions at the end create, load and
 * delete these modules for the list's cache.
 */
#include "config/ConfigPaths.h"
#include "filesources/OperationServices.h"
#include "filesources/plugins/PluginGuard.h"
#include "filesources/plugins/PluginWfx.h"
#include "filesources/plugins/WfxCallbacks.h"
#include "foundation/DebugLog.h"
#include "foundation/EncodingConversion.h"
#include "foundation/Environment.h"
#include "foundation/OperationLog.h"
#include "foundation/PathVariables.h"
#include "foundation/RunningPrograms.h"

#include <windows.h>

#undef DeleteFile

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

namespace filesources
{

namespace
{

// Leaves the slot null when the library lacks the export, which is what the methods test before a
// call. Nothing checks the signature: the slot's declared type must match the export, as the cast
// over void* accepts any function type.
template <class Function> void Lookup(void* library, Function& slot, const char* name)
{
    slot = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name)));
}

// Calls through the export table all pass here, with the export's name and the library's full path
// to identify the call. A call's result is handed back as it is, so callers compare it with the
// plug-in's own codes.
template <class Call> auto Guard(const TWFXModule& module, const char* function, Call call)
{
    return CallPluginGuardedResult(module.ModuleFileName(), function, call);
}

// Returns a string of its own, because the exports take non-const pointers: the plug-in can write
// into this copy without touching the caller's text.
std::u16string Wide(std::string_view text)
{
    return foundation::Utf8ToUtf16(text);
}

// The narrow counterpart of Wide, in the system's code page. Characters that the code page lacks
// cannot survive it, one reason why the wide exports are tried first.
std::string Ansi(std::string_view text)
{
    return foundation::Utf8ToSys(text);
}

// A name in a buffer of kMaxPath characters that the plug-in may rewrite; false when it does not
// fit with its NUL, so that the plug-in never works on a shortened name.
template <class Char> bool NameBuffer(const std::basic_string<Char>& name, std::array<Char, wfx::kMaxPath>& buffer)
{
    // The size counts characters of the buffer's type without the NUL: a name of kMaxPath - 1
    // fits, one of kMaxPath does not.
    if (name.size() >= buffer.size())
        return false;
    // The callers pass uninitialised arrays, so this fill supplies the terminating NUL and clears
    // whatever follows the name.
    buffer.fill(Char{});
    std::copy(name.begin(), name.end(), buffer.begin());
    return true;
}

// The text up to the first NUL, or the whole buffer when the plug-in left none, so that reading
// never runs past the end: "ab", NUL, "cd" with size 5 gives "ab". The result points into the
// buffer and must be converted while that still exists.
template <class Char> std::basic_string_view<Char> BufferText(const Char* buffer, size_t size)
{
    return {buffer, static_cast<size_t>(std::find(buffer, buffer + size, Char{}) - buffer)};
}

// True is passed to the plug-in as -1, all bits set, and false as 0.
int32_t Flag(bool value)
{
    return value ? -1 : 0;
}

} // namespace

TWFXModule::TWFXModule()
{
    SetName("FS");
}

// The two farewell calls need the library still in memory, so they come before UnloadModule. A
// module that failed to load gets no such calls, but UnloadModule runs for it too and has to cope
// with having nothing to unload.
TWFXModule::~TWFXModule()
{
    if (IsLoaded())
    {
        CallContentPluginUnloading();
        CallExtensionFinalize();
    }
    UnloadModule();
}

// Loads at most once: a second call on a loaded module returns true without looking at the file
// name. On failure the export table is empty again and the object can only be dropped or asked to
// load anew.
bool TWFXModule::LoadModule(const std::string& fileName)
{
    // The lock stays held during the plug-in's initialisation. It has to be re-entrant, since
    // UnloadModule takes it again on the failure path below.
    std::lock_guard guard(m_lock);
    if (LibraryHandle() != nullptr)
        return true;
    // The file name stays as configured, while the expanded path is what gets loaded and what
    // ModuleFileName reports afterwards.
    SetFileName(fileName);
    const std::string path = foundation::ExpandFullPath(fileName);
    void* library = foundation::LoadModuleQuietly(path);
    if (library == nullptr)
        return false;
    SetModuleFileName(path);
    Exports& e = m_exports;
    Lookup(library, e.init, "FsInit");
    Lookup(library, e.initW, "FsInitW");
    Lookup(library, e.findFirst, "FsFindFirst");
    Lookup(library, e.findFirstW, "FsFindFirstW");
    Lookup(library, e.findNext, "FsFindNext");
    Lookup(library, e.findNextW, "FsFindNextW");
    Lookup(library, e.findClose, "FsFindClose");
    Lookup(library, e.setCryptCallback, "FsSetCryptCallback");
    Lookup(library, e.setCryptCallbackW, "FsSetCryptCallbackW");
    Lookup(library, e.getDefRootName, "FsGetDefRootName");
    Lookup(library, e.getFile, "FsGetFile");
    Lookup(library, e.getFileW, "FsGetFileW");
    Lookup(library, e.putFile, "FsPutFile");
    Lookup(library, e.putFileW, "FsPutFileW");
    Lookup(library, e.renMovFile, "FsRenMovFile");
    Lookup(library, e.renMovFileW, "FsRenMovFileW");
    Lookup(library, e.deleteFile, "FsDeleteFile");
    Lookup(library, e.deleteFileW, "FsDeleteFileW");
    Lookup(library, e.mkDir, "FsMkDir");
    Lookup(library, e.mkDirW, "FsMkDirW");
    Lookup(library, e.removeDir, "FsRemoveDir");
    Lookup(library, e.removeDirW, "FsRemoveDirW");
    Lookup(library, e.executeFile, "FsExecuteFile");
    Lookup(library, e.executeFileW, "FsExecuteFileW");
    Lookup(library, e.setAttr, "FsSetAttr");
    Lookup(library, e.setAttrW, "FsSetAttrW");
    Lookup(library, e.setTime, "FsSetTime");
    Lookup(library, e.setTimeW, "FsSetTimeW");
    Lookup(library, e.statusInfo, "FsStatusInfo");
    Lookup(library, e.statusInfoW, "FsStatusInfoW");
    Lookup(library, e.disconnect, "FsDisconnect");
    Lookup(library, e.disconnectW, "FsDisconnectW");
    Lookup(library, e.extractCustomIcon, "FsExtractCustomIcon");
    Lookup(library, e.extractCustomIconW, "FsExtractCustomIconW");
    Lookup(library, e.getLocalName, "FsGetLocalName");
    Lookup(library, e.getLocalNameW, "FsGetLocalNameW");
    Lookup(library, e.linksToLocalFiles, "FsLinksToLocalFiles");
    Lookup(library, e.getBackgroundFlags, "FsGetBackgroundFlags");
    Lookup(library, e.setDefaultParams, "FsSetDefaultParams");
    Lookup(library, e.contentGetDefaultView, "FsContentGetDefaultView");
    Lookup(library, e.contentGetDefaultViewW, "FsContentGetDefaultViewW");

    // A library needs one complete set of init, find-first and find-next, plus FsFindClose, which
    // has a single form. An incomplete narrow set is cleared as a whole, so that Init and the
    // listing never use a part of it; the wide set must then be complete. With FsInit, FsFindFirst
    // and FsFindNext present, a lone FsFindFirstW does not hurt: it is cleared below and the
    // listing goes narrow.
    bool usable = true;
    if (!e.init || !e.findFirst || !e.findNext)
    {
        e.init = nullptr;
        e.findFirst = nullptr;
        e.findNext = nullptr;
        usable = e.initW && e.findFirstW && e.findNextW;
    }
    // Only a complete wide pair lists wide, so that a listing never mixes the forms.
    if (!e.findFirstW || !e.findNextW)
    {
        e.findFirstW = nullptr;
        e.findNextW = nullptr;
    }
    // The library handle is not stored yet, so the library is freed directly here and not by the
    // member UnloadModule. The table is emptied first, as its pointers would lead into unmapped
    // code.
    if (!usable || !e.findClose)
    {
        // Nothing of it ran: no finalisation.
        m_exports = Exports();
        foundation::UnloadModule(library);
        return false;
    }
    // The handle is passed in because the module does not hold it yet. The base class looks up the
    // content exports before InitializeModule starts the content part.
    ResolveContentExports(library);
    // From here on the module owns the library: a failure has to go through the member
    // UnloadModule, which also clears the exports and flags.
    SetLibraryHandle(library);
    try
    {
        InitializeModule();
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug(error.what());
        UnloadModule();
        return false;
    }
    // Not simply true, because initialisation can end with the module unloaded without an
    // exception reaching this point.
    return IsLoaded();
}

// The table is emptied before the base class lets go of the library, so that a later call finds a
// null slot and gets the "not supported" answer, not a pointer into freed code.
void TWFXModule::UnloadModule()
{
    std::lock_guard guard(m_lock);
    m_exports = Exports();
    m_backgroundFlags = 0;
    TPluginWDX::UnloadModule();
}

// Runs once per load, under LoadModule's lock and with the exports resolved. The plug-in hears its
// default parameters first, before it is asked for anything else. Init is separate, as it needs
// the plug-in number.
void TWFXModule::InitializeModule()
{
    if (const wfx::TFsSetDefaultParams setDefaultParams = m_exports.setDefaultParams)
    {
        wfx::TDefaultParams params{};
        params.size = sizeof params;
        params.pluginInterfaceVersionLow = wfx::kInterfaceVersionLow;
        params.pluginInterfaceVersionHi = wfx::kInterfaceVersionHigh;
        const std::string iniName = foundation::FileNameToAnsi(config::ConfigDir + "wfx.ini");
        // The structure starts zeroed and at most its size less one byte is copied, so the name
        // always ends in a NUL; a longer path is cut to fit.
        std::memcpy(params.defaultIniName, iniName.data(), std::min(iniName.size(), sizeof params.defaultIniName - 1));
        Guard(*this, "FsSetDefaultParams", [&] { setDefaultParams(&params); });
    }
    // Without the export the flags are 0, the same value UnloadModule restores.
    m_backgroundFlags =
        m_exports.getBackgroundFlags ? Guard(*this, "FsGetBackgroundFlags", m_exports.getBackgroundFlags) : 0;
    CallExtensionInitialize();
    // A fault here has unloaded the module already.
    StartContent();
}

// Unlike the file operations, this calls both forms when both are there, each with callbacks of
// its own character width. The plug-in can then report through either, whichever form its other
// exports use. The results are not passed on.
void TWFXModule::Init(int32_t pluginNr)
{
    if (const wfx::TFsInit init = m_exports.init)
        Guard(*this, "FsInit",
              [&] { return init(pluginNr, &WfxProgressCallback, &WfxLogCallback, &WfxRequestCallback); });
    if (const wfx::TFsInitW initW = m_exports.initW)
        Guard(*this, "FsInitW",
              [&] { return initW(pluginNr, &WfxProgressCallbackW, &WfxLogCallbackW, &WfxRequestCallbackW); });
}

// Both forms are set here as well, the wide one first, so that the plug-in has a callback for each
// character width it may use.
void TWFXModule::SetCryptCallback(int32_t pluginNr, int32_t flags)
{
    if (const wfx::TFsSetCryptCallbackW setW = m_exports.setCryptCallbackW)
        Guard(*this, "FsSetCryptCallbackW", [&] { setW(&WfxCryptCallbackW, pluginNr, flags); });
    if (const wfx::TFsSetCryptCallback set = m_exports.setCryptCallback)
        Guard(*this, "FsSetCryptCallback", [&] { set(&WfxCryptCallback, pluginNr, flags); });
}

// Starts a listing and delivers its first entry. `findData` is written only when the handle is
// valid; a valid one must go to FindClose once the listing ends, as ForEachEntry sees to. The wide
// or narrow choice matches FindNext's, because LoadModule leaves the wide pair whole or absent.
wfx::THandle TWFXModule::FindFirst(const std::string& path, TWfxFindData& findData)
{
    if (const wfx::TFsFindFirstW findFirstW = m_exports.findFirstW)
    {
        std::u16string name = Wide(path);
        wfx::TFindDataW buffer{};
        const wfx::THandle handle = Guard(*this, "FsFindFirstW", [&] { return findFirstW(name.data(), &buffer); });
        if (handle != wfx::InvalidHandle())
            WfxFindDataFromWide(buffer, findData);
        return handle;
    }
    if (const wfx::TFsFindFirst findFirst = m_exports.findFirst)
    {
        std::string name = Ansi(path);
        // The wide buffer's size, as the plug-in may write the narrower layout into it.
        wfx::TFindDataW storage{};
        // The narrow view lies over the same zeroed storage, so fields the plug-in does not fill
        // read as zero.
        auto* buffer = reinterpret_cast<wfx::TFindDataA*>(&storage);
        const wfx::THandle handle = Guard(*this, "FsFindFirst", [&] { return findFirst(name.data(), buffer); });
        if (handle != wfx::InvalidHandle())
            WfxFindDataFromAnsi(*buffer, findData);
        return handle;
    }
    return wfx::InvalidHandle();
}

// False ends the listing and leaves `findData` with the previous entry. It also comes back when
// the exports are gone, which stops a loop over a module that was unloaded meanwhile.
bool TWFXModule::FindNext(wfx::THandle handle, TWfxFindData& findData)
{
    if (const wfx::TFsFindNextW findNextW = m_exports.findNextW)
    {
        wfx::TFindDataW buffer{};
        const bool found = Guard(*this, "FsFindNextW", [&] { return findNextW(handle, &buffer); }) != 0;
        if (found)
            WfxFindDataFromWide(buffer, findData);
        return found;
    }
    if (const wfx::TFsFindNext findNext = m_exports.findNext)
    {
        wfx::TFindDataW storage{};
        auto* buffer = reinterpret_cast<wfx::TFindDataA*>(&storage);
        const bool found = Guard(*this, "FsFindNext", [&] { return findNext(handle, buffer); }) != 0;
        if (found)
            WfxFindDataFromAnsi(*buffer, findData);
        return found;
    }
    return false;
}

// The plug-in's result is ignored, as there is nothing left to do for the handle.
void TWFXModule::FindClose(wfx::THandle handle)
{
    if (const wfx::TFsFindClose findClose = m_exports.findClose)
        Guard(*this, "FsFindClose", [&] { return findClose(handle); });
}

// False means only that the listing could not be started; a listing stopped by `visit` or cut at
// the limit still returns true. The same entry object is refilled for each step, so `visit` must
// copy what it wants to keep.
bool TWFXModule::ForEachEntry(const std::string& path, const std::function<bool(const TWfxFindData& entry)>& visit)
{
    TWfxFindData entry;
    const wfx::THandle handle = FindFirst(path, entry);
    if (handle == wfx::InvalidHandle())
        return false;
    // Closes the handle on every way out, an exception from `visit` included. It is created after
    // the check above, so an invalid handle is never closed.
    struct Closer
    {
        TWFXModule& module;
        wfx::THandle handle;
        ~Closer() { module.FindClose(handle); }
    } closer{*this, handle};
    int32_t count = 0;
    do
    {
        if (!visit(entry))
            break;
        // Counted after the visit: entry 200000 is still delivered, then the loop stops without
        // asking for another. An entry at which `visit` returned false is not counted.
        if (++count >= kWfxMaxListEntries)
        {
            const std::string text = WfxEndlessListingText(ModuleFileName(), path);
            foundation::LogDebug(text);
            LogWrite(nullptr, foundation::rsMsgLogError.Str() + text, TLogMessageType::Error, true, true);
            break;
        }
    } while (FindNext(handle, entry));
    return true;
}

// Tells the plug-in that an operation begins or ends in a folder. Callers send the start and end
// as a pair with the same folder and operation; without the export nothing happens.
void TWFXModule::StatusInfo(const std::string& remoteDir, int32_t startEnd, int32_t operation)
{
    if (const wfx::TFsStatusInfoW statusW = m_exports.statusInfoW)
    {
        std::u16string name = Wide(remoteDir);
        Guard(*this, "FsStatusInfoW", [&] { statusW(name.data(), startEnd, operation); });
    }
    else if (const wfx::TFsStatusInfo status = m_exports.statusInfo)
    {
        std::string name = Ansi(remoteDir);
        Guard(*this, "FsStatusInfo", [&] { status(name.data(), startEnd, operation); });
    }
}

// `remoteName` goes both ways: the plug-in may rewrite the buffer, but the new text is taken over
// only with kExecSymlink, and any other result leaves the caller's name alone. A name too long for
// the buffer gives kExecError without a call, a missing export kWfxNotSupported.
int32_t TWFXModule::ExecuteFile(void* mainWindow, std::string& remoteName, const std::string& verb)
{
    if (const wfx::TFsExecuteFileW executeW = m_exports.executeFileW)
    {
        std::array<char16_t, wfx::kMaxPath> buffer;
        if (!NameBuffer(Wide(remoteName), buffer))
            return wfx::kExecError;
        std::u16string verbText = Wide(verb);
        const int32_t result =
            Guard(*this, "FsExecuteFileW", [&] { return executeW(mainWindow, buffer.data(), verbText.data()); });
        if (result == wfx::kExecSymlink)
            remoteName = foundation::Utf16ToUtf8(BufferText(buffer.data(), buffer.size()));
        return result;
    }
    if (const wfx::TFsExecuteFile execute = m_exports.executeFile)
    {
        std::array<char, wfx::kMaxPath> buffer;
        if (!NameBuffer(Ansi(remoteName), buffer))
            return wfx::kExecError;
        std::string verbText = Ansi(verb);
        const int32_t result =
            Guard(*this, "FsExecuteFile", [&] { return execute(mainWindow, buffer.data(), verbText.data()); });
        if (result == wfx::kExecSymlink)
            remoteName = foundation::SysToUtf8(BufferText(buffer.data(), buffer.size()));
        return result;
    }
    return kWfxNotSupported;
}

// One export serves both renaming and copying, told apart by `move`. A missing export answers with
// kFileNotSupported, one of the plug-in's own file codes, so callers can treat the result as one
// set of codes; GetFile and PutFile do the same.
int32_t TWFXModule::RenMovFile(const std::string& oldName, const std::string& newName, bool move, bool overWrite,
                               wfx::TRemoteInfo* remoteInfo)
{
    if (const wfx::TFsRenMovFileW renMovW = m_exports.renMovFileW)
    {
        std::u16string from = Wide(oldName), to = Wide(newName);
        return Guard(*this, "FsRenMovFileW",
                     [&] { return renMovW(from.data(), to.data(), Flag(move), Flag(overWrite), remoteInfo); });
    }
    if (const wfx::TFsRenMovFile renMov = m_exports.renMovFile)
    {
        std::string from = Ansi(oldName), to = Ansi(newName);
        return Guard(*this, "FsRenMovFile",
                     [&] { return renMov(from.data(), to.data(), Flag(move), Flag(overWrite), remoteInfo); });
    }
    return wfx::kFileNotSupported;
}

int32_t TWFXModule::GetFile(const std::string& remoteName, const std::string& localName, int32_t copyFlags,
                            wfx::TRemoteInfo* remoteInfo)
{
    if (const wfx::TFsGetFileW getW = m_exports.getFileW)
    {
        std::u16string remote = Wide(remoteName), local = Wide(localName);
        return Guard(*this, "FsGetFileW", [&] { return getW(remote.data(), local.data(), copyFlags, remoteInfo); });
    }
    if (const wfx::TFsGetFile get = m_exports.getFile)
    {
        // In the narrow form the two names are converted differently: the remote one as plain
        // text, the local one by the conversion for file names, since it names a real file on this
        // machine.
        std::string remote = Ansi(remoteName), local = foundation::FileNameToAnsi(localName);
        return Guard(*this, "FsGetFile", [&] { return get(remote.data(), local.data(), copyFlags, remoteInfo); });
    }
    return wfx::kFileNotSupported;
}

// The argument order is source first, so the local name leads here while the remote one leads in
// GetFile. Swapping them would compile without a word, both being strings.
int32_t TWFXModule::PutFile(const std::string& localName, const std::string& remoteName, int32_t copyFlags)
{
    if (const wfx::TFsPutFileW putW = m_exports.putFileW)
    {
        std::u16string local = Wide(localName), remote = Wide(remoteName);
        return Guard(*this, "FsPutFileW", [&] { return putW(local.data(), remote.data(), copyFlags); });
    }
    if (const wfx::TFsPutFile put = m_exports.putFile)
    {
        std::string local = foundation::FileNameToAnsi(localName), remote = Ansi(remoteName);
        return Guard(*this, "FsPutFile", [&] { return put(local.data(), remote.data(), copyFlags); });
    }
    return wfx::kFileNotSupported;
}

// False covers both a refusal by the plug-in and a missing export; the caller cannot tell them
// apart.
bool TWFXModule::SetAttr(const std::string& remoteName, int32_t newAttr)
{
    if (const wfx::TFsSetAttrW setW = m_exports.setAttrW)
    {
        std::u16string name = Wide(remoteName);
        return Guard(*this, "FsSetAttrW", [&] { return setW(name.data(), newAttr); }) != 0;
    }
    if (const wfx::TFsSetAttr set = m_exports.setAttr)
    {
        std::string name = Ansi(remoteName);
        return Guard(*this, "FsSetAttr", [&] { return set(name.data(), newAttr); }) != 0;
    }
    return false;
}

// The three pointers reach the plug-in unchanged, so their meaning, null included, is between the
// caller and the plug-in's interface.
bool TWFXModule::SetTime(const std::string& remoteName, wfx::TFileTime* creationTime, wfx::TFileTime* lastAccessTime,
                         wfx::TFileTime* lastWriteTime)
{
    if (const wfx::TFsSetTimeW setW = m_exports.setTimeW)
    {
        std::u16string name = Wide(remoteName);
        return Guard(*this, "FsSetTimeW",
                     [&] { return setW(name.data(), creationTime, lastAccessTime, lastWriteTime); }) != 0;
    }
    if (const wfx::TFsSetTime set = m_exports.setTime)
    {
        std::string name = Ansi(remoteName);
        return Guard(*this, "FsSetTime",
                     [&] { return set(name.data(), creationTime, lastAccessTime, lastWriteTime); }) != 0;
    }
    return false;
}

// Folder creation is wrapped in a status start and end for `statusPath`, while `path` is the
// folder to make. The plug-in reports only yes or no, which becomes kWfxSuccess (0) or kWfxError
// (-20).
int32_t TWFXModule::MkDir(const std::string& statusPath, const std::string& path)
{
    // Tested before the start message, so that a plug-in without the export is not told of an
    // operation that never comes.
    if (!m_exports.mkDirW && !m_exports.mkDir)
        return kWfxNotSupported;
    StatusInfo(statusPath, wfx::kStatusStart, wfx::kStatusOpMkDir);
    bool made = false;
    if (const wfx::TFsMkDirW mkDirW = m_exports.mkDirW)
    {
        std::u16string name = Wide(path);
        made = Guard(*this, "FsMkDirW", [&] { return mkDirW(name.data()); }) != 0;
    }
    else
    {
        // The wide slot is null here, and the test at the top then guarantees the narrow one.
        std::string name = Ansi(path);
        made = Guard(*this, "FsMkDir", [&] { return m_exports.mkDir(name.data()); }) != 0;
    }
    // Sent after a failed creation too, so that the start message does not stay open.
    StatusInfo(statusPath, wfx::kStatusEnd, wfx::kStatusOpMkDir);
    return made ? kWfxSuccess : kWfxError;
}

// Sends no status messages, unlike MkDir; a caller that wants them has to send them around the
// call.
bool TWFXModule::RemoveDir(const std::string& remoteName)
{
    if (const wfx::TFsRemoveDirW removeW = m_exports.removeDirW)
    {
        std::u16string name = Wide(remoteName);
        return Guard(*this, "FsRemoveDirW", [&] { return removeW(name.data()); }) != 0;
    }
    if (const wfx::TFsRemoveDir remove = m_exports.removeDir)
    {
        std::string name = Ansi(remoteName);
        return Guard(*this, "FsRemoveDir", [&] { return remove(name.data()); }) != 0;
    }
    return false;
}

// The Windows headers define DeleteFile as a macro, which is undone after their inclusion. With
// the macro in force this definition would take on another name and no longer match the class.
bool TWFXModule::DeleteFile(const std::string& remoteName)
{
    if (const wfx::TFsDeleteFileW deleteW = m_exports.deleteFileW)
    {
        std::u16string name = Wide(remoteName);
        return Guard(*this, "FsDeleteFileW", [&] { return deleteW(name.data()); }) != 0;
    }
    if (const wfx::TFsDeleteFile remove = m_exports.deleteFile)
    {
        std::string name = Ansi(remoteName);
        return Guard(*this, "FsDeleteFile", [&] { return remove(name.data()); }) != 0;
    }
    return false;
}

// Replaces a remote name by the local one the plug-in gives for it. On false, whether from a
// missing export, a name too long or a refusal, `remoteName` is unchanged.
bool TWFXModule::GetLocalName(std::string& remoteName)
{
    if (const wfx::TFsGetLocalNameW getW = m_exports.getLocalNameW)
    {
        std::array<char16_t, wfx::kMaxPath> buffer;
        if (!NameBuffer(Wide(remoteName), buffer))
            return false;
        if (Guard(*this, "FsGetLocalNameW", [&] { return getW(buffer.data(), wfx::kMaxPath); }) == 0)
            return false;
        remoteName = foundation::Utf16ToUtf8(BufferText(buffer.data(), buffer.size()));
        return true;
    }
    if (const wfx::TFsGetLocalName get = m_exports.getLocalName)
    {
        std::array<char, wfx::kMaxPath> buffer;
        if (!NameBuffer(Ansi(remoteName), buffer))
            return false;
        if (Guard(*this, "FsGetLocalName", [&] { return get(buffer.data(), wfx::kMaxPath); }) == 0)
            return false;
        remoteName = foundation::SysToUtf8(BufferText(buffer.data(), buffer.size()));
        return true;
    }
    return false;
}

// `disconnectRoot` is passed as a writable copy; false means that the plug-in refused or has no
// such export.
bool TWFXModule::Disconnect(const std::string& disconnectRoot)
{
    if (const wfx::TFsDisconnectW disconnectW = m_exports.disconnectW)
    {
        std::u16string name = Wide(disconnectRoot);
        return Guard(*this, "FsDisconnectW", [&] { return disconnectW(name.data()); }) != 0;
    }
    if (const wfx::TFsDisconnect disconnect = m_exports.disconnect)
    {
        std::string name = Ansi(disconnectRoot);
        return Guard(*this, "FsDisconnect", [&] { return disconnect(name.data()); }) != 0;
    }
    return false;
}

// Asks for an icon of a remote file, one call at a time per module because of the lock.
// `remoteName` is rewritten only with the two results that deliver an icon; otherwise it stays. An
// overlong name or a missing export gives kIconUseDefault, with the icon record reset but for its
// size.
int32_t TWFXModule::ExtractCustomIcon(std::string& remoteName, int32_t iconSize, wfx::TIconRecord& icon)
{
    const std::lock_guard lock(m_iconLock);
    icon = {};
    icon.size = static_cast<uint64_t>(iconSize);
    // The background flag is always set and the small flag only for size 16: a request for 16
    // carries both, one for 32 the background flag alone.
    const int32_t flags = wfx::kIconFlagBackground | (iconSize == 16 ? wfx::kIconFlagSmall : 0);
    const auto extracted = [](int32_t result)
    { return result == wfx::kIconExtracted || result == wfx::kIconExtractedDestroy; };
    if (const wfx::TFsExtractCustomIconW extractW = m_exports.extractCustomIconW)
    {
        std::array<char16_t, wfx::kMaxPath> buffer;
        if (!NameBuffer(Wide(remoteName), buffer))
            return wfx::kIconUseDefault;
        const int32_t result =
            Guard(*this, "FsExtractCustomIconW", [&] { return extractW(buffer.data(), flags, &icon); });
        if (extracted(result))
            remoteName = foundation::Utf16ToUtf8(BufferText(buffer.data(), buffer.size()));
        return result;
    }
    if (const wfx::TFsExtractCustomIcon extract = m_exports.extractCustomIcon)
    {
        std::array<char, wfx::kMaxPath> buffer;
        if (!NameBuffer(Ansi(remoteName), buffer))
            return wfx::kIconUseDefault;
        const int32_t result =
            Guard(*this, "FsExtractCustomIcon", [&] { return extract(buffer.data(), flags, &icon); });
        if (extracted(result))
            remoteName = foundation::SysToUtf8(BufferText(buffer.data(), buffer.size()));
        return result;
    }
    return wfx::kIconUseDefault;
}

// The fields are cleared first, so false always comes with an empty list and never with columns
// from an earlier call.
bool TWFXModule::GetDefaultView(TFileSourceFields& fields)
{
    fields.clear();
    constexpr size_t size = wfx::kDefaultViewBufferSize;
    if (const wfx::TFsContentGetDefaultViewW viewW = m_exports.contentGetDefaultViewW)
    {
        // The export fills four texts and gets one size for them all, so the buffers must be
        // equally long. The options text needs its buffer too, though only contents, headers and
        // widths make the columns.
        std::vector<char16_t> contents(size), headers(size), widths(size), options(size);
        if (Guard(*this, "FsContentGetDefaultViewW",
                  [&] {
                      return viewW(contents.data(), headers.data(), widths.data(), options.data(),
                                   static_cast<int32_t>(size));
                  }) == 0)
            return false;
        fields = BuildWfxDefaultView(foundation::Utf16ToUtf8(BufferText(contents.data(), size)),
                                     foundation::Utf16ToUtf8(BufferText(headers.data(), size)),
                                     foundation::Utf16ToUtf8(BufferText(widths.data(), size)));
        return true;
    }
    if (const wfx::TFsContentGetDefaultView view = m_exports.contentGetDefaultView)
    {
        std::vector<char> contents(size), headers(size), widths(size), options(size);
        if (Guard(*this, "FsContentGetDefaultView",
                  [&] {
                      return view(contents.data(), headers.data(), widths.data(), options.data(),
                                  static_cast<int32_t>(size));
                  }) == 0)
            return false;
        fields = BuildWfxDefaultView(foundation::SysToUtf8(BufferText(contents.data(), size)),
                                     foundation::SysToUtf8(BufferText(headers.data(), size)),
                                     foundation::SysToUtf8(BufferText(widths.data(), size)));
        return true;
    }
    return false;
}

// Opens the plug-in's properties by running the verb "properties" on the root, a single backslash,
// between a status start and end. Only kExecOk counts as success, so a missing export or a symlink
// answer gives false.
bool TWFXModule::ShowProperties(void* mainWindow)
{
    StatusInfo("\\", wfx::kStatusStart, wfx::kStatusOpExec);
    // A variable and not a literal, because ExecuteFile takes the name by reference and may
    // replace it; the replacement is dropped.
    std::string root = "\\";
    const int32_t result = ExecuteFile(mainWindow, root, "properties");
    StatusInfo("\\", wfx::kStatusEnd, wfx::kStatusOpExec);
    return result == wfx::kExecOk;
}

// Only a narrow export is looked up for this, so the name arrives in the system's code page. It is
// empty when the export is missing or writes nothing, as the buffer starts zeroed.
std::string TWFXModule::GetDefaultRootName()
{
    const wfx::TFsGetDefRootName getDefRootName = m_exports.getDefRootName;
    if (getDefRootName == nullptr)
        return {};
    std::array<char, wfx::kMaxPath> buffer{};
    Guard(*this, "FsGetDefRootName", [&] { getDefRootName(buffer.data(), wfx::kMaxPath); });
    return SanitizeRootName(foundation::SysToUtf8(BufferText(buffer.data(), buffer.size())));
}

bool TWFXModule::LinksToLocalFiles()
{
    const wfx::TFsLinksToLocalFiles links = m_exports.linksToLocalFiles;
    // The null test must come first: it keeps Guard from calling an empty slot, and a plug-in
    // without the export counts as "no".
    return links != nullptr && Guard(*this, "FsLinksToLocalFiles", links) != 0;
}

// The list's header knows the module class by a forward declaration only, and deleting needs the
// full class with its destructor. Hence the deletion sits here, where that class is defined.
void TWFXModuleList::ModuleDeleter::operator()(TWFXModule* module) const noexcept
{
    delete module;
}

std::unique_ptr<TWFXModule, TWFXModuleList::ModuleDeleter> TWFXModuleList::NewLoadedModule(
    const std::string& libraryPath)
{
    std::unique_ptr<TWFXModule, ModuleDeleter> module(new TWFXModule);
    // On failure the half-made module is destroyed on return, so the caller gets either a loaded
    // module or null.
    if (!module->LoadModule(libraryPath))
        return nullptr;
    return module;
}

// The one-argument overload called here finds or loads the module, which stays the list's
// property. On failure `defaultRootName` is untouched; on success it may still be empty, when the
// plug-in offers no name.
bool TWFXModuleList::LoadModule(const std::string& libraryPath, std::string& defaultRootName)
{
    TWFXModule* module = LoadModule(libraryPath);
    if (module == nullptr)
        return false;
    defaultRootName = module->GetDefaultRootName();
    return true;
}

} // namespace filesources
