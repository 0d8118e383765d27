// One loaded file-system plug-in library: its exports, found once when it loads, and a typed wrapper
// for every call the program makes, each preferring the wide export and guarded, so that a plug-in
// that faults ends only the call. It is a content module too: its "FsContent" exports serve columns
// as a content plug-in's would. A name the plug-in may rewrite travels in a buffer of 260
// characters; one that does not fit is refused before the call, never cut. Windows only.
#pragma once

#include "filesources/plugins/PluginWdx.h"
#include "filesources/plugins/WfxApi.h"
#include "filesources/plugins/WfxModule.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// The Win32 headers name a function DeleteFile; code that includes both calls it DeleteFileW.
#undef DeleteFile

namespace filesources
{

class TWFXModule : public TPluginWDX
{
public:
    TWFXModule();
    ~TWFXModule() override;

    using TPluginWDX::LoadModule;
    bool LoadModule() override { return LoadModule(GetFileName()); }
    // True when the library loads and has a complete set of listing exports (the ANSI trio or the
    // wide one, and "FsFindClose").
    bool LoadModule(const std::string& fileName);
    void UnloadModule() override;
    // Default parameters, background flags, the extension record and the content start-up.
    void InitializeModule();

    // The invalid handle when the path cannot be listed; a listing that began wide stays wide.
    wfx::THandle FindFirst(const std::string& path, TWfxFindData& findData);
    bool FindNext(wfx::THandle handle, TWfxFindData& findData);
    void FindClose(wfx::THandle handle);
    // Every entry of the listing of `path` in order, until `visit` answers false or kWfxMaxListEntries
    // entries came (a plug-in whose listing never ends; said in the operation log, naming the plug-in
    // and the path); "FsFindClose" ends it whatever happens. False when the path cannot be listed.
    bool ForEachEntry(const std::string& path, const std::function<bool(const TWfxFindData& entry)>& visit);

    void StatusInfo(const std::string& remoteDir, int32_t startEnd, int32_t operation);
    int32_t ExecuteFile(void* mainWindow, std::string& remoteName, const std::string& verb);
    int32_t RenMovFile(const std::string& oldName, const std::string& newName, bool move, bool overWrite,
                       wfx::TRemoteInfo* remoteInfo);
    int32_t GetFile(const std::string& remoteName, const std::string& localName, int32_t copyFlags,
                    wfx::TRemoteInfo* remoteInfo);
    int32_t PutFile(const std::string& localName, const std::string& remoteName, int32_t copyFlags);
    bool SetAttr(const std::string& remoteName, int32_t newAttr);
    bool SetTime(const std::string& remoteName, wfx::TFileTime* creationTime, wfx::TFileTime* lastAccessTime,
                 wfx::TFileTime* lastWriteTime);
    int32_t MkDir(const std::string& statusPath, const std::string& path);
    bool RemoveDir(const std::string& remoteName);
    bool DeleteFile(const std::string& remoteName);
    bool GetLocalName(std::string& remoteName);
    bool Disconnect(const std::string& disconnectRoot);
    int32_t ExtractCustomIcon(std::string& remoteName, int32_t iconSize, wfx::TIconRecord& icon);
    bool GetDefaultView(TFileSourceFields& fields);
    bool ShowProperties(void* mainWindow);
    std::string GetDefaultRootName();
    bool LinksToLocalFiles();
    bool ContentPlugin() const noexcept { return HasValueExport(); }

    // "FsInit" and "FsInitW", each when exported.
    void Init(int32_t pluginNr);
    // "FsSetCryptCallbackW" and "FsSetCryptCallback", each when exported.
    void SetCryptCallback(int32_t pluginNr, int32_t flags);

    int32_t BackgroundFlags() const noexcept { return m_backgroundFlags; }

    struct Exports
    {
        wfx::TFsInit init = nullptr;
        wfx::TFsInitW initW = nullptr;
        wfx::TFsFindFirst findFirst = nullptr;
        wfx::TFsFindFirstW findFirstW = nullptr;
        wfx::TFsFindNext findNext = nullptr;
        wfx::TFsFindNextW findNextW = nullptr;
        wfx::TFsFindClose findClose = nullptr;
        wfx::TFsSetCryptCallback setCryptCallback = nullptr;
        wfx::TFsSetCryptCallbackW setCryptCallbackW = nullptr;
        wfx::TFsGetDefRootName getDefRootName = nullptr;
        wfx::TFsGetFile getFile = nullptr;
        wfx::TFsGetFileW getFileW = nullptr;
        wfx::TFsPutFile putFile = nullptr;
        wfx::TFsPutFileW putFileW = nullptr;
        wfx::TFsRenMovFile renMovFile = nullptr;
        wfx::TFsRenMovFileW renMovFileW = nullptr;
        wfx::TFsDeleteFile deleteFile = nullptr;
        wfx::TFsDeleteFileW deleteFileW = nullptr;
        wfx::TFsMkDir mkDir = nullptr;
        wfx::TFsMkDirW mkDirW = nullptr;
        wfx::TFsRemoveDir removeDir = nullptr;
        wfx::TFsRemoveDirW removeDirW = nullptr;
        wfx::TFsExecuteFile executeFile = nullptr;
        wfx::TFsExecuteFileW executeFileW = nullptr;
        wfx::TFsSetAttr setAttr = nullptr;
        wfx::TFsSetAttrW setAttrW = nullptr;
        wfx::TFsSetTime setTime = nullptr;
        wfx::TFsSetTimeW setTimeW = nullptr;
        wfx::TFsStatusInfo statusInfo = nullptr;
        wfx::TFsStatusInfoW statusInfoW = nullptr;
        wfx::TFsDisconnect disconnect = nullptr;
        wfx::TFsDisconnectW disconnectW = nullptr;
        wfx::TFsExtractCustomIcon extractCustomIcon = nullptr;
        wfx::TFsExtractCustomIconW extractCustomIconW = nullptr;
        wfx::TFsGetLocalName getLocalName = nullptr;
        wfx::TFsGetLocalNameW getLocalNameW = nullptr;
        wfx::TFsLinksToLocalFiles linksToLocalFiles = nullptr;
        wfx::TFsGetBackgroundFlags getBackgroundFlags = nullptr;
        wfx::TFsSetDefaultParams setDefaultParams = nullptr;
        wfx::TFsContentGetDefaultView contentGetDefaultView = nullptr;
        wfx::TFsContentGetDefaultViewW contentGetDefaultViewW = nullptr;
    };
    // Read after a successful load; nothing changes them until the module unloads.
    const Exports& Functions() const noexcept { return m_exports; }

protected:
    const char* ExportPrefix() const noexcept override { return "FsContent"; }

private:
    Exports m_exports;
    int32_t m_backgroundFlags = 0;
    std::mutex m_iconLock;
};

} // namespace filesources
