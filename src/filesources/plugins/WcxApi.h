// The binary interface of packer plug-ins: the records the host and a packer library exchange, byte
// for byte, the functions they export and the callbacks the host hands them. The host and our own
// packer libraries build against this header alone, so it includes nothing of the program. Texts are
// NUL-terminated, ANSI (system code page) or UTF-16 by export; all numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace filesources::wcx
{

using THandle = void*;

// Open modes.
constexpr int32_t kOpenList = 0;
constexpr int32_t kOpenExtract = 1;
// "ProcessFile" operations.
constexpr int32_t kSkip = 0;
// Operations are plain values, one per call, and are not combined like the packing flags below.
constexpr int32_t kTest = 1;
constexpr int32_t kExtract = 2;
// Change-volume modes.
constexpr int32_t kVolumeAsk = 0;
constexpr int32_t kVolumeNotify = 1;
// Packing flags.
constexpr int32_t kPackMoveFiles = 1;
// Each packing flag is one bit, so they are joined with a bitwise or: moving files with their
// paths is 1 | 2 = 3. Test a flag with a bitwise and, not with equality.
constexpr int32_t kPackSavePaths = 2;
constexpr int32_t kPackEncrypt = 4;
// Capability flags.
constexpr int32_t kCapsNew = 1;
// Capabilities are single bits as well. A library that can create, modify, hold several files and
// delete reports 1 + 2 + 4 + 8 = 15.
constexpr int32_t kCapsModify = 2;
constexpr int32_t kCapsMultiple = 4;
constexpr int32_t kCapsDelete = 8;
constexpr int32_t kCapsOptions = 16;
constexpr int32_t kCapsMemPack = 32;
constexpr int32_t kCapsByContent = 64;
constexpr int32_t kCapsSearchText = 128;
constexpr int32_t kCapsHide = 256;
constexpr int32_t kCapsEncrypt = 512;
// Background flags.
constexpr int32_t kBackgroundUnpack = 1;
// Single bits again: 3 stands for unpacking and packing together.
constexpr int32_t kBackgroundPack = 2;
constexpr int32_t kBackgroundMemPack = 4;
// "StartMemPack" options and "PackToMem" results.
constexpr int32_t kMemPackWantHeaders = 1;
constexpr int32_t kMemPackOk = 0;
// Error codes start at 10, so neither this value nor kMemPackOk can be mistaken for one.
constexpr int32_t kMemPackDone = 1;
// The handle "SetChangeVolProc" and "SetProcessDataProc" are given before packing and deleting.
inline THandle PackingHandle() noexcept
{
    // The cast to intptr_t widens -1 to the width of a pointer, so all 64 bits are set. The value
    // is a marker to compare with and must not be dereferenced. A reinterpret_cast is not allowed
    // in a constant expression, hence a function instead of a constexpr constant.
    return reinterpret_cast<THandle>(static_cast<intptr_t>(-1));
}

// Error codes; 0 is success.
constexpr int32_t kEndArchive = 10;
// These numbers cross the library boundary, so existing values must stay as they are; renumbering
// one would change its meaning for libraries already built.
constexpr int32_t kNoMemory = 11;
constexpr int32_t kBadData = 12;
constexpr int32_t kBadArchive = 13;
constexpr int32_t kUnknownFormat = 14;
constexpr int32_t kEOpen = 15;
constexpr int32_t kECreate = 16;
constexpr int32_t kEClose = 17;
constexpr int32_t kERead = 18;
constexpr int32_t kEWrite = 19;
constexpr int32_t kSmallBuf = 20;
constexpr int32_t kEAborted = 21;
constexpr int32_t kNoFiles = 22;
constexpr int32_t kTooManyFiles = 23;
constexpr int32_t kNotSupported = 24;

constexpr uint32_t kInterfaceVersionLow = 22;
constexpr uint32_t kInterfaceVersionHigh = 2;
constexpr size_t kAnsiNameSize = 260;
// Both sizes count array elements including the terminating NUL, so a name holds at most 259 or
// 1023 characters. In THeaderDataExW an element is two bytes, which makes each name 2048 bytes
// there.
constexpr size_t kLongNameSize = 1024;

#pragma pack(push, 1)

// Used by both "OpenArchive" (ANSI name) and "OpenArchiveW" (UTF-16 name).
struct TOpenArchiveData
{
    // Untyped because one record serves both exports: the library reads it as char or char16_t
    // text according to the export that was called.
    const void* ArcName;
    int32_t OpenMode;
    // The open call itself returns only a handle, so the error code comes back through this field.
    int32_t OpenResult;
    char* CmtBuf;
    int32_t CmtBufSize;
    int32_t CmtSize;
    int32_t CmtState;
};

// Three 4-byte numbers and 260 bytes of ANSI path give 272 bytes.
struct TPackDefaultParams
{
    int32_t Size;
    uint32_t PluginInterfaceVersionLow;
    uint32_t PluginInterfaceVersionHigh;
    char DefaultIniName[kAnsiNameSize];
};

// "ReadHeader". The comment address at 556 follows 4-byte fields, so it is not 8-aligned: copy it out.
struct THeaderData
{
    char ArcName[kAnsiNameSize];
    char FileName[kAnsiNameSize];
    int32_t Flags;
    // Signed 32-bit sizes reach only 2147483647 bytes; the two longer header records split each
    // size into a low and a high half.
    int32_t PackSize;
    int32_t UnpSize;
    int32_t HostOS;
    int32_t FileCRC;
    int32_t FileTime;
    int32_t UnpVer;
    int32_t Method;
    int32_t FileAttr;
    char* CmtBuf;
    int32_t CmtBufSize;
    int32_t CmtSize;
    int32_t CmtState;
};

// "ReadHeaderEx".
struct THeaderDataEx
{
    char ArcName[kLongNameSize];
    char FileName[kLongNameSize];
    int32_t Flags;
    // The full size is the high half times 2^32 plus this low half. For 5 GiB, 5368709120 bytes,
    // PackSizeHigh is 1 and PackSize is 1073741824. Widen the high half to 64 bits before shifting
    // it, since shifting a 32-bit value by 32 is undefined.
    uint32_t PackSize;
    uint32_t PackSizeHigh;
    uint32_t UnpSize;
    uint32_t UnpSizeHigh;
    int32_t HostOS;
    int32_t FileCRC;
    int32_t FileTime;
    int32_t UnpVer;
    int32_t Method;
    int32_t FileAttr;
    // Offset 2092 is not a multiple of 8 either, so the same copying rule holds as in THeaderData.
    char* CmtBuf;
    int32_t CmtBufSize;
    int32_t CmtSize;
    int32_t CmtState;
    // Part of the fixed size: 2112 + 1024 = 3136. A field can take room from this block only if
    // the block shrinks by as many bytes.
    uint8_t Reserved[1024];
};

// "ReadHeaderExW".
struct THeaderDataExW
{
    // The length is in UTF-16 units, not bytes; passing sizeof as a character count would overrun
    // the array by a factor of two.
    char16_t ArcName[kLongNameSize];
    char16_t FileName[kLongNameSize];
    int32_t Flags;
    uint32_t PackSize;
    uint32_t PackSizeHigh;
    uint32_t UnpSize;
    uint32_t UnpSizeHigh;
    int32_t HostOS;
    int32_t FileCRC;
    int32_t FileTime;
    int32_t UnpVer;
    int32_t Method;
    int32_t FileAttr;
    // Still a char pointer, although the names in this record are UTF-16. It lies at 4140, again
    // not 8-aligned.
    char* CmtBuf;
    int32_t CmtBufSize;
    int32_t CmtSize;
    int32_t CmtState;
    uint8_t Reserved[1024];
    // Follows the reserved block, so the offsets before it match a record that ends there. The
    // start of 1970 is 116444736000000000 in these units; subtract that and divide by 10000000 for
    // Unix seconds.
    uint64_t MfileTime; // UTC, 100-nanosecond units since 1601; 0 when the plug-in gives none
};

#pragma pack(pop)

// Each record holds a pointer or is passed beside ones that do, and the offsets below count 8
// bytes for it. A 32-bit build stops here with a readable message.
static_assert(sizeof(void*) == 8, "the records hold 64-bit addresses");
static_assert(sizeof(TOpenArchiveData) == 36);
static_assert(offsetof(TOpenArchiveData, ArcName) == 0);
static_assert(offsetof(TOpenArchiveData, OpenMode) == 8);
static_assert(offsetof(TOpenArchiveData, OpenResult) == 12);
static_assert(offsetof(TOpenArchiveData, CmtBuf) == 16);
static_assert(offsetof(TOpenArchiveData, CmtBufSize) == 24);
static_assert(offsetof(TOpenArchiveData, CmtSize) == 28);
static_assert(offsetof(TOpenArchiveData, CmtState) == 32);

static_assert(sizeof(TPackDefaultParams) == 272);
static_assert(offsetof(TPackDefaultParams, Size) == 0);
static_assert(offsetof(TPackDefaultParams, PluginInterfaceVersionLow) == 4);
static_assert(offsetof(TPackDefaultParams, PluginInterfaceVersionHigh) == 8);
static_assert(offsetof(TPackDefaultParams, DefaultIniName) == 12);

// Two names of 260, nine 4-byte fields, the pointer and three more fields: 520 + 36 + 8 + 12 =
// 576. Default alignment would move CmtBuf from 556 to 560 and shift all that follows.
static_assert(sizeof(THeaderData) == 576);
static_assert(offsetof(THeaderData, ArcName) == 0);
static_assert(offsetof(THeaderData, FileName) == 260);
static_assert(offsetof(THeaderData, Flags) == 520);
static_assert(offsetof(THeaderData, PackSize) == 524);
static_assert(offsetof(THeaderData, UnpSize) == 528);
static_assert(offsetof(THeaderData, HostOS) == 532);
static_assert(offsetof(THeaderData, FileCRC) == 536);
static_assert(offsetof(THeaderData, FileTime) == 540);
static_assert(offsetof(THeaderData, UnpVer) == 544);
static_assert(offsetof(THeaderData, Method) == 548);
static_assert(offsetof(THeaderData, FileAttr) == 552);
static_assert(offsetof(THeaderData, CmtBuf) == 556);
static_assert(offsetof(THeaderData, CmtBufSize) == 564);
static_assert(offsetof(THeaderData, CmtSize) == 568);
static_assert(offsetof(THeaderData, CmtState) == 572);

// 2048 for the names, 44 for eleven numbers, 8 for the pointer, 12 for the comment fields and 1024
// reserved make 3136.
static_assert(sizeof(THeaderDataEx) == 3136);
static_assert(offsetof(THeaderDataEx, ArcName) == 0);
static_assert(offsetof(THeaderDataEx, FileName) == 1024);
static_assert(offsetof(THeaderDataEx, Flags) == 2048);
static_assert(offsetof(THeaderDataEx, PackSize) == 2052);
static_assert(offsetof(THeaderDataEx, PackSizeHigh) == 2056);
static_assert(offsetof(THeaderDataEx, UnpSize) == 2060);
static_assert(offsetof(THeaderDataEx, UnpSizeHigh) == 2064);
static_assert(offsetof(THeaderDataEx, HostOS) == 2068);
static_assert(offsetof(THeaderDataEx, FileCRC) == 2072);
static_assert(offsetof(THeaderDataEx, FileTime) == 2076);
static_assert(offsetof(THeaderDataEx, UnpVer) == 2080);
static_assert(offsetof(THeaderDataEx, Method) == 2084);
static_assert(offsetof(THeaderDataEx, FileAttr) == 2088);
static_assert(offsetof(THeaderDataEx, CmtBuf) == 2092);
static_assert(offsetof(THeaderDataEx, CmtBufSize) == 2100);
static_assert(offsetof(THeaderDataEx, CmtSize) == 2104);
static_assert(offsetof(THeaderDataEx, CmtState) == 2108);
static_assert(offsetof(THeaderDataEx, Reserved) == 2112);

// The names take 4096 bytes here, twice those of THeaderDataEx, so every offset from Flags to
// Reserved is 2048 higher. The 8 bytes of MfileTime complete 5192.
static_assert(sizeof(THeaderDataExW) == 5192);
static_assert(offsetof(THeaderDataExW, ArcName) == 0);
static_assert(offsetof(THeaderDataExW, FileName) == 2048);
static_assert(offsetof(THeaderDataExW, Flags) == 4096);
static_assert(offsetof(THeaderDataExW, PackSize) == 4100);
static_assert(offsetof(THeaderDataExW, PackSizeHigh) == 4104);
static_assert(offsetof(THeaderDataExW, UnpSize) == 4108);
static_assert(offsetof(THeaderDataExW, UnpSizeHigh) == 4112);
static_assert(offsetof(THeaderDataExW, HostOS) == 4116);
static_assert(offsetof(THeaderDataExW, FileCRC) == 4120);
static_assert(offsetof(THeaderDataExW, FileTime) == 4124);
static_assert(offsetof(THeaderDataExW, UnpVer) == 4128);
static_assert(offsetof(THeaderDataExW, Method) == 4132);
static_assert(offsetof(THeaderDataExW, FileAttr) == 4136);
static_assert(offsetof(THeaderDataExW, CmtBuf) == 4140);
static_assert(offsetof(THeaderDataExW, CmtBufSize) == 4148);
static_assert(offsetof(THeaderDataExW, CmtSize) == 4152);
static_assert(offsetof(THeaderDataExW, CmtState) == 4156);
static_assert(offsetof(THeaderDataExW, Reserved) == 4160);
static_assert(offsetof(THeaderDataExW, MfileTime) == 5184);

// Callbacks the host gives. Change volume: 1 go on (the buffer of 260 may hold the new name), 0 stop.
using TChangeVolProc = int32_t (*)(char* arcName, int32_t mode);
using TChangeVolProcW = int32_t (*)(char16_t* arcName, int32_t mode);
// Progress: 1 go on, 0 abort.
using TProcessDataProc = int32_t (*)(char* fileName, int32_t size);
using TProcessDataProcW = int32_t (*)(char16_t* fileName, int32_t size);
using TPkCryptProc = int32_t (*)(int32_t cryptoNumber, int32_t mode, char* archiveName, char* password,
                                 int32_t maxLength);
using TPkCryptProcW = int32_t (*)(int32_t cryptoNumber, int32_t mode, char16_t* archiveName, char16_t* password,
                                  int32_t maxLength);

// The exports, by their names.
using TOpenArchive = THandle (*)(TOpenArchiveData* data);
using TReadHeader = int32_t (*)(THandle archive, THeaderData* header);
using TReadHeaderEx = int32_t (*)(THandle archive, THeaderDataEx* header);
using TReadHeaderExW = int32_t (*)(THandle archive, THeaderDataExW* header);
using TProcessFile = int32_t (*)(THandle archive, int32_t operation, char* destPath, char* destName);
using TProcessFileW = int32_t (*)(THandle archive, int32_t operation, char16_t* destPath, char16_t* destName);
using TCloseArchive = int32_t (*)(THandle archive);
using TPackFiles = int32_t (*)(char* packedFile, char* subPath, char* srcPath, char* addList, int32_t flags);
using TPackFilesW = int32_t (*)(char16_t* packedFile, char16_t* subPath, char16_t* srcPath, char16_t* addList,
                                int32_t flags);
using TDeleteFiles = int32_t (*)(char* packedFile, char* deleteList);
using TDeleteFilesW = int32_t (*)(char16_t* packedFile, char16_t* deleteList);
using TGetPackerCaps = int32_t (*)();
using TConfigurePacker = void (*)(void* parentWindow, void* dllInstance);
using TSetChangeVolProc = void (*)(THandle archive, TChangeVolProc proc);
using TSetChangeVolProcW = void (*)(THandle archive, TChangeVolProcW proc);
using TSetProcessDataProc = void (*)(THandle archive, TProcessDataProc proc);
using TSetProcessDataProcW = void (*)(THandle archive, TProcessDataProcW proc);
using TStartMemPack = THandle (*)(int32_t options, char* fileName);
using TStartMemPackW = THandle (*)(int32_t options, char16_t* fileName);
// 0 go on, 1 done, 2 or more an error code; `seekBy` moves the output file before `written` bytes
// are appended.
using TPackToMem = int32_t (*)(THandle memPack, char* bufIn, int32_t inLen, int32_t* taken, char* bufOut,
                               int32_t outLen, int32_t* written, int32_t* seekBy);
using TDoneMemPack = int32_t (*)(THandle memPack);
using TCanYouHandleThisFile = int32_t (*)(char* fileName);
using TCanYouHandleThisFileW = int32_t (*)(char16_t* fileName);
using TPackSetDefaultParams = void (*)(TPackDefaultParams* params);
using TPkSetCryptCallback = void (*)(TPkCryptProc proc, int32_t cryptoNumber, int32_t flags);
using TPkSetCryptCallbackW = void (*)(TPkCryptProcW proc, int32_t cryptoNumber, int32_t flags);
using TGetBackgroundFlags = int32_t (*)();

} // namespace filesources::wcx
