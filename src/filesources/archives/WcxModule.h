// The host of packer plug-ins: one loaded library with its entry points and a typed wrapper for each
// call that hides the wide and the ANSI flavour, the entries it lists as headers, the texts of its
// error codes and the change-volume callback every plug-in is given. A packer library is outside
// code: a record is read only within its size, and no address the plug-in wrote into one is followed.
#pragma once

#include "filesources/plugins/Extension.h"
#include "filesources/plugins/WcxApi.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace filesources
{

inline const foundation::ResourceString rsMsgSelLocNextVol{"ulng.rsmsgsellocnextvol",
                                                           "Please select location of next volume"};
inline const foundation::ResourceString rsMsgNextVolUnpack{"ulng.rsmsgnextvolunpack", "Next volume will be unpacked"};

// The text of a plug-in error code; "Unknown error code: <code>" for one outside 10 to 24.
std::string GetErrorMsg(int32_t code);

class EWcxModuleException : public rtl::EOSError
{
public:
    explicit EWcxModuleException(int32_t errorCode);
    // The text names the archive that could not be read.
    EWcxModuleException(int32_t errorCode, const std::string& archiveName);
    const char* ClassName() const noexcept override { return "EWcxModuleException"; }
};

// An open mode other than list or extract.
RTL_DECLARE_EXCEPTION(EWcxOpenMode, rtl::Exception);

class TWCXHeader
{
public:
    virtual ~TWCXHeader() = default;
    virtual std::unique_ptr<TWCXHeader> Clone() const { return std::make_unique<TWCXHeader>(*this); }

    // The local modification time: the 64-bit time when given, else the packed DOS time; 2958466.0
    // (past the last valid date-time) when neither is. Computed once.
    rtl::TDateTime DateTime() const;

    int32_t FileTime = 0;
    uint64_t MfileTime = 0;
    std::string ArcName;
    std::string FileName; // '\'-separated path inside the archive
    int32_t Flags = 0;
    int32_t HostOS = 0;
    int32_t FileCRC = 0;
    int32_t UnpVer = 0;
    int32_t Method = 0;
    int32_t FileAttr = 0; // 16: a folder
    int64_t PackSize = 0;
    int64_t UnpSize = 0; // negative: unknown
    std::string Cmt;
    int32_t CmtState = 0;

private:
    mutable rtl::TDateTime m_dateTime = 0;
};

constexpr rtl::TDateTime kWcxInvalidDateTime = 2958466.0;

// A comment buffer the host handed the plug-in with the header record. Only such a buffer is read,
// and only within its size, whatever comment address or size the plug-in wrote into the record.
struct TWcxCommentBuffer
{
    const char* data = nullptr;
    int32_t size = 0;
};

// Headers from the three record forms, names converted to UTF-8.
std::unique_ptr<TWCXHeader> HeaderFromRecord(const wcx::THeaderData& record, TWcxCommentBuffer comment = {});
std::unique_ptr<TWCXHeader> HeaderFromRecord(const wcx::THeaderDataEx& record, TWcxCommentBuffer comment = {});
std::unique_ptr<TWCXHeader> HeaderFromRecord(const wcx::THeaderDataExW& record, TWcxCommentBuffer comment = {});

// The record "PackSetDefaultParams" is given: size, version 2.22 and the settings file, converted to
// the system code page (short names where a name has no ANSI form, on Windows) and cut to 259 bytes.
void FillPackDefaultParams(wcx::TPackDefaultParams& params, const std::string& iniFileName);

// What the change-volume callbacks reach: the input dialog (true on OK, the name edited in place) and
// the operation log. Unset: the dialog reads as cancelled and nothing is logged.
struct TWcxVolumeServices
{
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> inputQuery;
    std::function<bool()> logPackUnpack;
    std::function<void(const std::string& line)> logInformation;
};
void SetWcxVolumeServices(TWcxVolumeServices services);
bool WcxVolumeServicesInstalled();

// The callbacks every plug-in gets; the buffer holds 260 characters.
int32_t ChangeVolProc(char* arcName, int32_t mode);
int32_t ChangeVolProcW(char16_t* arcName, int32_t mode);

class TWcxModule : public TRvxModule
{
public:
    TWcxModule() = default;
    ~TWcxModule() override;

    // Loads the library once (true at once when loaded); false when it can't be loaded or lacks a
    // complete trio of opening, reading and processing exports or "CloseArchive".
    bool LoadModule(const std::string& fileName);
    void UnloadModule();
    bool IsLoaded() const noexcept { return LibraryHandle() != nullptr; }

    wcx::THandle OpenArchive(const std::string& archiveName, int32_t openMode, int32_t& openResult);
    // 0 with the next entry, else the plug-in's code (24 when it exports no header reader).
    int32_t ReadHeader(wcx::THandle archive, std::unique_ptr<TWCXHeader>& header);
    int32_t ProcessFile(wcx::THandle archive, int32_t operation, const std::string& destPath,
                        const std::string& destName);
    int32_t CloseArchive(wcx::THandle archive);
    // `addList` is every name followed by a NUL, then a second NUL.
    int32_t PackFiles(const std::string& archiveName, const std::string& subPath, const std::string& srcPath,
                      const std::string& addList, int32_t flags);
    int32_t DeleteFiles(const std::string& archiveName, const std::string& deleteList);
    bool CanYouHandleThisFile(const std::string& fileName);
    wcx::THandle StartMemPack(int32_t options, const std::string& fileName);
    void SetChangeVolProc(wcx::THandle archive);
    void SetProcessDataProc(wcx::THandle archive, wcx::TProcessDataProc ansi, wcx::TProcessDataProcW wide);
    void SetCryptCallback(int32_t cryptoNumber, int32_t flags, wcx::TPkCryptProc ansi, wcx::TPkCryptProcW wide);
    int32_t GetPluginCapabilities();
    void ShowConfiguration(void* parentWindow);

    const std::string& ModuleName() const noexcept { return m_moduleName; }
    int32_t BackgroundFlags() const noexcept { return m_backgroundFlags; }

    // The entry points, null when absent.
    wcx::TOpenArchive OpenArchiveA = nullptr;
    wcx::TReadHeader ReadHeaderA = nullptr;
    wcx::TProcessFile ProcessFileA = nullptr;
    wcx::TCloseArchive CloseArchiveFn = nullptr;
    wcx::TReadHeaderEx ReadHeaderExA = nullptr;
    wcx::TPackFiles PackFilesA = nullptr;
    wcx::TDeleteFiles DeleteFilesA = nullptr;
    wcx::TGetPackerCaps GetPackerCaps = nullptr;
    wcx::TConfigurePacker ConfigurePacker = nullptr;
    wcx::TSetChangeVolProc SetChangeVolProcA = nullptr;
    wcx::TSetProcessDataProc SetProcessDataProcA = nullptr;
    wcx::TStartMemPack StartMemPackA = nullptr;
    wcx::TPackToMem PackToMem = nullptr;
    wcx::TDoneMemPack DoneMemPack = nullptr;
    wcx::TCanYouHandleThisFile CanYouHandleThisFileA = nullptr;
    wcx::TPackSetDefaultParams PackSetDefaultParams = nullptr;
    wcx::TPkSetCryptCallback PkSetCryptCallbackA = nullptr;
    wcx::TGetBackgroundFlags GetBackgroundFlags = nullptr;
    wcx::TOpenArchive OpenArchiveW = nullptr;
    wcx::TReadHeaderExW ReadHeaderExW = nullptr;
    wcx::TProcessFileW ProcessFileW = nullptr;
    wcx::TSetChangeVolProcW SetChangeVolProcW = nullptr;
    wcx::TSetProcessDataProcW SetProcessDataProcW = nullptr;
    wcx::TPackFilesW PackFilesW = nullptr;
    wcx::TDeleteFilesW DeleteFilesW = nullptr;
    wcx::TStartMemPackW StartMemPackW = nullptr;
    wcx::TCanYouHandleThisFileW CanYouHandleThisFileW = nullptr;
    wcx::TPkSetCryptCallbackW PkSetCryptCallbackW = nullptr;

private:
    void ClearEntryPoints() noexcept;

    std::string m_moduleName;
    int32_t m_backgroundFlags = 0;
};

} // namespace filesources
