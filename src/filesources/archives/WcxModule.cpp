/*
 * Turns what a packer plug-in hands over in raw C form into the program's own types: error codes
 * into localized texts and exceptions, and three layouts of entry record into one TWCXHeader with
 * UTF-8 names. It also answers the plug-in's change-volume callbacks. Both callback forms run
 * through one template, which converts the name, lets the installed services ask or log, and
 * writes an edited name back into the plug-in's buffer. Those services are the one piece of
 * changeable state shared here, kept under a lock and installed through SetWcxVolumeServices;
 * until then a request for the next volume is answered with stop.
 */
#include "filesources/archives/WcxModule.h"

#include "foundation/DateTimeUtils.h"
#include "foundation/EncodingConversion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string_view>

namespace filesources
{

namespace
{

using foundation::ResourceString;

const ResourceString rsErrEndArchive{"ulng.rsmsgerrendarchive", "No more files in archive"};
const ResourceString rsErrNoMemory{"ulng.rsmsgerrnomemory", "Not enough memory"};
const ResourceString rsErrBadData{"ulng.rsmsgerrbaddata", "Data is bad"};
const ResourceString rsErrBadArchive{"ulng.rsmsgerrbadarchive", "CRC error in archive data"};
const ResourceString rsErrUnknownFormat{"ulng.rsmsgerrunknownformat", "Archive format unknown"};
const ResourceString rsErrEOpen{"ulng.rsmsgerreopen", "Cannot open existing file"};
const ResourceString rsErrECreate{"ulng.rsmsgerrecreate", "Cannot create file"};
const ResourceString rsErrEClose{"ulng.rsmsgerreclose", "Error closing file"};
const ResourceString rsErrERead{"ulng.rsmsgerreread", "Error reading from file"};
const ResourceString rsErrEWrite{"ulng.rsmsgerrewrite", "Error writing to file"};
const ResourceString rsErrSmallBuf{"ulng.rsmsgerrsmallbuf", "Buffer too small"};
const ResourceString rsErrEAborted{"ulng.rsmsgerreaborted", "Function aborted by user"};
const ResourceString rsErrNoFiles{"ulng.rsmsgerrnofiles", "No files found"};
const ResourceString rsErrTooManyFiles{"ulng.rsmsgerrtoomanyfiles", "Too many files to pack"};
const ResourceString rsErrNotSupported{"ulng.rsmsgerrnotsupported", "Function not supported!"};

// Indexed by code minus kEndArchive, so the order must follow the numeric order of the codes and
// the last entry must belong to kNotSupported.
const std::array<const ResourceString*, 15> kErrorTexts = {
    &rsErrEndArchive, &rsErrNoMemory, &rsErrBadData, &rsErrBadArchive,   &rsErrUnknownFormat,
    &rsErrEOpen,      &rsErrECreate,  &rsErrEClose,  &rsErrERead,        &rsErrEWrite,
    &rsErrSmallBuf,   &rsErrEAborted, &rsErrNoFiles, &rsErrTooManyFiles, &rsErrNotSupported,
};

// Up to the first NUL, never past the field.
template <class Char> std::basic_string_view<Char> FieldText(const Char* field, size_t size)
{
    // A field filled to its last character has no NUL; find then returns the end and the whole
    // field is the text.
    const Char* end = std::find(field, field + size, Char{});
    return {field, static_cast<size_t>(end - field)};
}

uint64_t Join(uint32_t high, uint32_t low)
{
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301.
    return (static_cast<uint64_t>(high) << 32) | low;
}

std::string CommentText(TWcxCommentBuffer comment, int32_t size)
{
    if (comment.data == nullptr || comment.size <= 0 || size <= 0)
        return {};
    // The size comes from the plug-in, so the buffer's own size caps it: 500 reported for a buffer
    // of 200 reads at most 200.
    const auto length = static_cast<size_t>(std::min(size, comment.size));
    return foundation::SysToUtf8(FieldText(comment.data, length));
}

// Fills the fields that all three record layouts share by name; names, sizes and MfileTime are
// left to the callers because they differ.
template <class Record> void FillCommon(TWCXHeader& header, const Record& record, TWcxCommentBuffer comment)
{
    header.Flags = record.Flags;
    header.HostOS = record.HostOS;
    header.FileCRC = record.FileCRC;
    header.FileTime = record.FileTime;
    header.UnpVer = record.UnpVer;
    header.Method = record.Method;
    header.FileAttr = record.FileAttr;
    header.CmtState = record.CmtState;
    header.Cmt = CommentText(comment, record.CmtSize);
}

template <class Record> void FillLongSizes(TWCXHeader& header, const Record& record)
{
    header.PackSize = static_cast<int64_t>(Join(record.PackSizeHigh, record.PackSize));
    header.UnpSize = static_cast<int64_t>(Join(record.UnpSizeHigh, record.UnpSize));
}

std::mutex s_volumeLock;
TWcxVolumeServices s_volumeServices;

TWcxVolumeServices VolumeServices()
{
    // Returns a copy so that the lock is released before a service runs. An input dialog can stay
    // open for long, and a service that installs new ones would otherwise deadlock.
    std::lock_guard lock(s_volumeLock);
    return s_volumeServices;
}

// Mode 0 asks for the next volume, editing `name`; 1 reports it is used. 1 goes on, 0 stops.
int32_t ChangeVolume(std::string& name, int32_t mode, bool& edited)
{
    edited = false;
    const TWcxVolumeServices services = VolumeServices();
    if (mode == wcx::kVolumeAsk)
    {
        // With no service installed, or when the user declines, `edited` stays false and the
        // plug-in's buffer keeps its old name.
        if (!services.inputQuery || !services.inputQuery("Ravlen", std::string(rsMsgSelLocNextVol.Text()), name))
            return 0;
        edited = true;
        return 1;
    }
    if (mode == wcx::kVolumeNotify && services.logPackUnpack && services.logPackUnpack() && services.logInformation)
        services.logInformation(std::string(rsMsgNextVolUnpack.Text()) + " " + name);
    return 1;
}

std::string FromPlugin(std::string_view text)
{
    return foundation::SysToUtf8(text);
}
std::string FromPlugin(std::u16string_view text)
{
    return foundation::Utf16ToUtf8(text);
}
// The result goes through `out` because overloads cannot differ by return type alone; the
// character type of the plug-in's buffer picks the conversion.
void ToPlugin(const std::string& text, std::string& out)
{
    out = foundation::Utf8ToSys(text);
}
void ToPlugin(const std::string& text, std::u16string& out)
{
    out = foundation::Utf8ToUtf16(text);
}

// The plug-in's buffer of 260 characters: the name is read within it and written back cut to 259
// and a NUL.
template <class Char> int32_t ChangeVolumeIn(Char* arcName, int32_t mode)
{
    if (arcName == nullptr)
        return 0;
    std::string name = FromPlugin(FieldText(arcName, wcx::kAnsiNameSize));
    bool edited = false;
    const int32_t result = ChangeVolume(name, mode, edited);
    if (edited)
    {
        std::basic_string<Char> text;
        ToPlugin(name, text);
        // Measured after the conversion, as the limit counts the plug-in's characters and not
        // UTF-8 bytes.
        const size_t length = std::min(text.size(), wcx::kAnsiNameSize - 1);
        std::copy_n(text.data(), length, arcName);
        arcName[length] = Char{};
    }
    return result;
}

} // namespace

std::string GetErrorMsg(int32_t code)
{
    // Both ends are checked before the subtraction becomes an index; a code outside the range
    // still gets a text, with its number.
    if (code >= wcx::kEndArchive && code <= wcx::kNotSupported)
        return std::string(kErrorTexts[static_cast<size_t>(code - wcx::kEndArchive)]->Text());
    return "Unknown error code: " + std::to_string(code);
}

EWcxModuleException::EWcxModuleException(int32_t errorCode)
    : rtl::EOSError(GetErrorMsg(errorCode), static_cast<uint32_t>(errorCode))
{
}

EWcxModuleException::EWcxModuleException(int32_t errorCode, const std::string& archiveName)
    : rtl::EOSError(archiveName + ": " + GetErrorMsg(errorCode), static_cast<uint32_t>(errorCode))
{
}

rtl::TDateTime TWCXHeader::DateTime() const
{
    // Zero means not worked out yet, and the result is kept for later calls. MfileTime wins over
    // the DOS time when it is positive, and an entry with neither gets kWcxInvalidDateTime.
    // Changing either time after the first call with a nonzero result has no effect here.
    if (m_dateTime == 0)
    {
        if (MfileTime > 0)
            m_dateTime = foundation::FileTimeToLocalDateTime(MfileTime);
        else if (FileTime == 0)
            m_dateTime = kWcxInvalidDateTime;
        else
            m_dateTime = foundation::DosDateTimeToDateTime(static_cast<uint32_t>(FileTime));
    }
    return m_dateTime;
}

std::unique_ptr<TWCXHeader> HeaderFromRecord(const wcx::THeaderData& record, TWcxCommentBuffer comment)
{
    auto header = std::make_unique<TWCXHeader>();
    header->ArcName = foundation::SysToUtf8(FieldText(record.ArcName, wcx::kAnsiNameSize));
    header->FileName = foundation::SysToUtf8(FieldText(record.FileName, wcx::kAnsiNameSize));
    FillCommon(*header, record, comment);
    // This layout has no high halves, so the sizes are taken as they stand instead of through
    // FillLongSizes.
    header->PackSize = record.PackSize;
    header->UnpSize = record.UnpSize;
    return header;
}

std::unique_ptr<TWCXHeader> HeaderFromRecord(const wcx::THeaderDataEx& record, TWcxCommentBuffer comment)
{
    auto header = std::make_unique<TWCXHeader>();
    header->ArcName = foundation::SysToUtf8(FieldText(record.ArcName, wcx::kLongNameSize));
    header->FileName = foundation::SysToUtf8(FieldText(record.FileName, wcx::kLongNameSize));
    FillCommon(*header, record, comment);
    FillLongSizes(*header, record);
    return header;
}

std::unique_ptr<TWCXHeader> HeaderFromRecord(const wcx::THeaderDataExW& record, TWcxCommentBuffer comment)
{
    auto header = std::make_unique<TWCXHeader>();
    header->ArcName = foundation::Utf16ToUtf8(FieldText(record.ArcName, wcx::kLongNameSize));
    header->FileName = foundation::Utf16ToUtf8(FieldText(record.FileName, wcx::kLongNameSize));
    FillCommon(*header, record, comment);
    FillLongSizes(*header, record);
    // Copied as bytes, so the field need not be aligned within the record.
    std::memcpy(&header->MfileTime, reinterpret_cast<const char*>(&record) + offsetof(wcx::THeaderDataExW, MfileTime),
                sizeof(header->MfileTime));
    return header;
}

void FillPackDefaultParams(wcx::TPackDefaultParams& params, const std::string& iniFileName)
{
    // Must come before the name is copied: at most size - 1 bytes are written below, and the zero
    // left behind them ends the string.
    std::memset(&params, 0, sizeof(params));
    params.Size = static_cast<int32_t>(sizeof(params));
    params.PluginInterfaceVersionLow = wcx::kInterfaceVersionLow;
    params.PluginInterfaceVersionHigh = wcx::kInterfaceVersionHigh;
    const size_t length = std::min(iniFileName.size(), sizeof(params.DefaultIniName) - 1);
    std::memcpy(params.DefaultIniName, iniFileName.data(), length);
}

void SetWcxVolumeServices(TWcxVolumeServices services)
{
    std::lock_guard lock(s_volumeLock);
    // A callback already running goes on with the copy it took; the new services count from the
    // next call.
    s_volumeServices = std::move(services);
}

bool WcxVolumeServicesInstalled()
{
    std::lock_guard lock(s_volumeLock);
    // Only inputQuery is tested, since asking for a volume depends on it while the logging
    // services are optional.
    return static_cast<bool>(s_volumeServices.inputQuery);
}

int32_t ChangeVolProc(char* arcName, int32_t mode)
{
    return ChangeVolumeIn(arcName, mode);
}

int32_t ChangeVolProcW(char16_t* arcName, int32_t mode)
{
    return ChangeVolumeIn(arcName, mode);
}

} // namespace filesources
