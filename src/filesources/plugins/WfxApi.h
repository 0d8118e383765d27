// The binary interface of file-system plug-ins: the records the host and a plug-in library exchange,
// byte for byte, the values they pass, the functions a plug-in exports and the callbacks the host
// hands it. Our own test plug-ins build against this header alone, so it includes nothing of the
// program. Texts are NUL-terminated, ANSI (system code page) or UTF-16 by export; numbers are
// little-endian; every function uses the platform's standard 64-bit calling convention.
#pragma once

#include <cstddef>
#include <cstdint>

namespace filesources::wfx
{

using THandle = void*;
inline THandle InvalidHandle() noexcept
{
    return reinterpret_cast<THandle>(static_cast<intptr_t>(-1));
}

// Results of the transfer calls.
constexpr int32_t kFileOk = 0;
constexpr int32_t kFileExists = 1;
constexpr int32_t kFileNotFound = 2;
constexpr int32_t kFileReadError = 3;
constexpr int32_t kFileWriteError = 4;
constexpr int32_t kFileUserAbort = 5;
constexpr int32_t kFileNotSupported = 6;
constexpr int32_t kFileExistsResumeAllowed = 7;

// Results of "FsExecuteFile".
constexpr int32_t kExecOk = 0;
constexpr int32_t kExecError = 1;
constexpr int32_t kExecYourself = -1;
constexpr int32_t kExecSymlink = -2;

// Copy flags.
constexpr int32_t kCopyFlagsOverwrite = 1;
constexpr int32_t kCopyFlagsResume = 2;
constexpr int32_t kCopyFlagsMove = 4;

// "FsStatusInfo": start and end, and the operation.
constexpr int32_t kStatusStart = 0;
constexpr int32_t kStatusEnd = 1;
constexpr int32_t kStatusOpList = 1;
constexpr int32_t kStatusOpGetSingle = 2;
constexpr int32_t kStatusOpGetMulti = 3;
constexpr int32_t kStatusOpPutSingle = 4;
constexpr int32_t kStatusOpPutMulti = 5;
constexpr int32_t kStatusOpRenMovSingle = 6;
constexpr int32_t kStatusOpRenMovMulti = 7;
constexpr int32_t kStatusOpDelete = 8;
constexpr int32_t kStatusOpAttrib = 9;
constexpr int32_t kStatusOpMkDir = 10;
constexpr int32_t kStatusOpExec = 11;
constexpr int32_t kStatusOpCalcSize = 12;
constexpr int32_t kStatusOpGetMultiThread = 19;
constexpr int32_t kStatusOpPutMultiThread = 20;

// Log message types.
constexpr int32_t kMsgTypeConnect = 1;
constexpr int32_t kMsgTypeDisconnect = 2;
constexpr int32_t kMsgTypeDetails = 3;
constexpr int32_t kMsgTypeTransferComplete = 4;
constexpr int32_t kMsgTypeConnectComplete = 5;
constexpr int32_t kMsgTypeImportantError = 6;
constexpr int32_t kMsgTypeOperationComplete = 7;

// Request types.
constexpr int32_t kRequestOther = 0;
constexpr int32_t kRequestUserName = 1;
constexpr int32_t kRequestPassword = 2;
constexpr int32_t kRequestAccount = 3;
constexpr int32_t kRequestUserNameFirewall = 4;
constexpr int32_t kRequestPasswordFirewall = 5;
constexpr int32_t kRequestTargetDir = 6;
constexpr int32_t kRequestUrl = 7;
constexpr int32_t kRequestMsgOk = 8;
constexpr int32_t kRequestMsgYesNo = 9;
constexpr int32_t kRequestMsgOkCancel = 10;

// Crypt modes and flags.
constexpr int32_t kCryptSavePassword = 1;
constexpr int32_t kCryptLoadPassword = 2;
constexpr int32_t kCryptLoadPasswordNoUi = 3;
constexpr int32_t kCryptCopyPassword = 4;
constexpr int32_t kCryptMovePassword = 5;
constexpr int32_t kCryptDeletePassword = 6;
constexpr int32_t kCryptOptMasterPassSet = 1;

// Icons.
constexpr int32_t kIconUseDefault = 0;
constexpr int32_t kIconExtracted = 1;
constexpr int32_t kIconExtractedDestroy = 2;
constexpr int32_t kIconDelayed = 3;
constexpr int32_t kIconFlagSmall = 1;
constexpr int32_t kIconFlagBackground = 2;

// Background flags.
constexpr int32_t kBgDownload = 1;
constexpr int32_t kBgUpload = 2;
constexpr int32_t kBgAskUser = 4;

// Attribute bit 31: the entry's Reserved0 holds a Unix mode.
constexpr uint32_t kUnixModeAttribute = 0x80000000u;

// The name buffers the host hands over for names the plug-in may rewrite, in characters.
constexpr int32_t kMaxPath = 260;
// The default view's four buffers, in characters (wide) or bytes (ANSI).
constexpr int32_t kDefaultViewBufferSize = 4096;

struct TFileTime
{
    uint32_t low;
    uint32_t high;
};
static_assert(sizeof(TFileTime) == 8 && alignof(TFileTime) == 4);

// The value a plug-in writes for a time it does not know.
constexpr uint32_t kNoTimeLow = 0xFFFFFFFEu;
constexpr uint32_t kNoTimeHigh = 0xFFFFFFFFu;

// One directory entry, in the layout of the system's find data: the wide form (592 bytes), and the
// ANSI form (318 bytes of fields, padded to 320), which an ANSI plug-in writes into the same buffer.
struct TFindDataW
{
    uint32_t fileAttributes;
    TFileTime creationTime;
    TFileTime lastAccessTime;
    TFileTime lastWriteTime;
    uint32_t fileSizeHigh;
    uint32_t fileSizeLow;
    uint32_t reserved0;
    uint32_t reserved1;
    char16_t fileName[260];
    char16_t alternateFileName[14];
};
static_assert(sizeof(TFindDataW) == 592);
static_assert(offsetof(TFindDataW, fileSizeHigh) == 28 && offsetof(TFindDataW, reserved0) == 36);
static_assert(offsetof(TFindDataW, fileName) == 44 && offsetof(TFindDataW, alternateFileName) == 564);

struct TFindDataA
{
    uint32_t fileAttributes;
    TFileTime creationTime;
    TFileTime lastAccessTime;
    TFileTime lastWriteTime;
    uint32_t fileSizeHigh;
    uint32_t fileSizeLow;
    uint32_t reserved0;
    uint32_t reserved1;
    char fileName[260];
    char alternateFileName[14];
};
static_assert(sizeof(TFindDataA) == 320);
static_assert(offsetof(TFindDataA, fileName) == 44 && offsetof(TFindDataA, alternateFileName) == 304);

// What the host knows of a remote file before a transfer. Its fields keep their natural alignment
// (the time is two 32-bit words, so nothing is padded): offsets 0, 4, 8 and 16, 20 bytes.
struct TRemoteInfo
{
    uint32_t sizeLow;
    uint32_t sizeHigh;
    TFileTime lastWriteTime;
    int32_t attributes;
};
static_assert(sizeof(TRemoteInfo) == 20);
static_assert(offsetof(TRemoteInfo, lastWriteTime) == 8 && offsetof(TRemoteInfo, attributes) == 16);

#pragma pack(push, 1)
struct TDefaultParams
{
    uint32_t size;
    uint32_t pluginInterfaceVersionLow;
    uint32_t pluginInterfaceVersionHi;
    char defaultIniName[260]; // ANSI
};
#pragma pack(pop)
static_assert(sizeof(TDefaultParams) == 272);
constexpr uint32_t kInterfaceVersionLow = 0;
constexpr uint32_t kInterfaceVersionHigh = 2;

// "FsExtractCustomIcon" receives its address; a plug-in following the interface fills the handle.
struct TIconRecord
{
    uint64_t handle;
    uint64_t size;
    uint64_t format; // 0 a Windows icon handle, 2 one released through `release`
    uint64_t release;
};
static_assert(sizeof(TIconRecord) == 32);

// Callbacks.
using TProgressProc = int32_t (*)(int32_t pluginNr, char* sourceName, char* targetName, int32_t percentDone);
using TProgressProcW = int32_t (*)(int32_t pluginNr, char16_t* sourceName, char16_t* targetName, int32_t percentDone);
using TLogProc = void (*)(int32_t pluginNr, int32_t msgType, char* logString);
using TLogProcW = void (*)(int32_t pluginNr, int32_t msgType, char16_t* logString);
using TRequestProc = int32_t (*)(int32_t pluginNr, int32_t requestType, char* customTitle, char* customText,
                                 char* returnedText, int32_t maxLen);
using TRequestProcW = int32_t (*)(int32_t pluginNr, int32_t requestType, char16_t* customTitle, char16_t* customText,
                                  char16_t* returnedText, int32_t maxLen);
using TCryptProc = int32_t (*)(int32_t pluginNr, int32_t cryptoNr, int32_t mode, char* connectionName, char* password,
                               int32_t maxLen);
using TCryptProcW = int32_t (*)(int32_t pluginNr, int32_t cryptoNr, int32_t mode, char16_t* connectionName,
                                char16_t* password, int32_t maxLen);

// Exports. Booleans are 32-bit, nonzero true.
using TFsInit = int32_t (*)(int32_t pluginNr, TProgressProc progress, TLogProc log, TRequestProc request);
using TFsInitW = int32_t (*)(int32_t pluginNr, TProgressProcW progress, TLogProcW log, TRequestProcW request);
using TFsFindFirst = THandle (*)(char* path, TFindDataA* findData);
using TFsFindFirstW = THandle (*)(char16_t* path, TFindDataW* findData);
using TFsFindNext = int32_t (*)(THandle handle, TFindDataA* findData);
using TFsFindNextW = int32_t (*)(THandle handle, TFindDataW* findData);
using TFsFindClose = int32_t (*)(THandle handle);
using TFsSetCryptCallback = void (*)(TCryptProc crypt, int32_t cryptoNr, int32_t flags);
using TFsSetCryptCallbackW = void (*)(TCryptProcW crypt, int32_t cryptoNr, int32_t flags);
using TFsGetDefRootName = void (*)(char* defRootName, int32_t maxLen);
using TFsGetFile = int32_t (*)(char* remoteName, char* localName, int32_t copyFlags, TRemoteInfo* remoteInfo);
using TFsGetFileW = int32_t (*)(char16_t* remoteName, char16_t* localName, int32_t copyFlags, TRemoteInfo* remoteInfo);
using TFsPutFile = int32_t (*)(char* localName, char* remoteName, int32_t copyFlags);
using TFsPutFileW = int32_t (*)(char16_t* localName, char16_t* remoteName, int32_t copyFlags);
using TFsRenMovFile = int32_t (*)(char* oldName, char* newName, int32_t move, int32_t overWrite,
                                  TRemoteInfo* remoteInfo);
using TFsRenMovFileW = int32_t (*)(char16_t* oldName, char16_t* newName, int32_t move, int32_t overWrite,
                                   TRemoteInfo* remoteInfo);
using TFsDeleteFile = int32_t (*)(char* remoteName);
using TFsDeleteFileW = int32_t (*)(char16_t* remoteName);
using TFsMkDir = int32_t (*)(char* path);
using TFsMkDirW = int32_t (*)(char16_t* path);
using TFsRemoveDir = int32_t (*)(char* remoteName);
using TFsRemoveDirW = int32_t (*)(char16_t* remoteName);
using TFsExecuteFile = int32_t (*)(void* mainWindow, char* remoteName, char* verb);
using TFsExecuteFileW = int32_t (*)(void* mainWindow, char16_t* remoteName, char16_t* verb);
using TFsSetAttr = int32_t (*)(char* remoteName, int32_t newAttr);
using TFsSetAttrW = int32_t (*)(char16_t* remoteName, int32_t newAttr);
using TFsSetTime = int32_t (*)(char* remoteName, TFileTime* creationTime, TFileTime* lastAccessTime,
                               TFileTime* lastWriteTime);
using TFsSetTimeW = int32_t (*)(char16_t* remoteName, TFileTime* creationTime, TFileTime* lastAccessTime,
                                TFileTime* lastWriteTime);
using TFsStatusInfo = void (*)(char* remoteDir, int32_t startEnd, int32_t operation);
using TFsStatusInfoW = void (*)(char16_t* remoteDir, int32_t startEnd, int32_t operation);
using TFsDisconnect = int32_t (*)(char* disconnectRoot);
using TFsDisconnectW = int32_t (*)(char16_t* disconnectRoot);
using TFsExtractCustomIcon = int32_t (*)(char* remoteName, int32_t extractFlags, TIconRecord* icon);
using TFsExtractCustomIconW = int32_t (*)(char16_t* remoteName, int32_t extractFlags, TIconRecord* icon);
using TFsGetLocalName = int32_t (*)(char* remoteName, int32_t maxLen);
using TFsGetLocalNameW = int32_t (*)(char16_t* remoteName, int32_t maxLen);
using TFsLinksToLocalFiles = int32_t (*)();
using TFsGetBackgroundFlags = int32_t (*)();
using TFsSetDefaultParams = void (*)(TDefaultParams* params);
using TFsContentGetDefaultView = int32_t (*)(char* viewContents, char* viewHeaders, char* viewWidths, char* viewOptions,
                                             int32_t maxLen);
using TFsContentGetDefaultViewW = int32_t (*)(char16_t* viewContents, char16_t* viewHeaders, char16_t* viewWidths,
                                              char16_t* viewOptions, int32_t maxLen);

} // namespace filesources::wfx
