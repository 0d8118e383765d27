/*
 * Keeps what an archive source knows about its archive file and notices when that file changes on
 * disk. The constructor takes a first record through a replaceable reader, and ArchiveFileChanged
 * compares later readings with it. A lock guards the stored record in both the comparison and the
 * getter. The file objects made here carry empty properties for the archive reader to fill.
 */
#include "filesources/archives/ArchiveFileSource.h"

#include "filesources/File.h"
#include "filesources/FileProperty.h"

#include <atomic>

#ifdef _WIN32
#include "foundation/FilePrimitives.h"
#undef CreateFile
#else
#include <chrono>
#include <filesystem>
#endif

namespace filesources
{
namespace
{

bool ReadSystemRecord(std::string_view fileName, TArchiveFileRecord& record)
{
#ifdef _WIN32
    foundation::TFileAttributeDataEx data{};
    if (!foundation::FileGetAttrEx(fileName, data))
        return false;
    record.size = static_cast<int64_t>(data.size);
    record.attributes = data.attributes;
    record.creationTime = data.creationTime;
    record.lastAccessTime = data.lastAccessTime;
    record.lastWriteTime = data.lastWriteTime;
    return true;
#else
    // Hosts without the system's attribute data have size and last-write time only, which is all
    // the change test compares.
    std::error_code error;
    const std::filesystem::path path(fileName);
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return false;
    // Clears the attributes and the other times, which are not read here; a folder keeps size 0.
    record = {};
    if (std::filesystem::is_regular_file(status))
        record.size = static_cast<int64_t>(std::filesystem::file_size(path, error));
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return false;
    // Raw ticks of the library's file clock, whose epoch depends on the implementation; they serve
    // to compare readings with each other.
    record.lastWriteTime = static_cast<uint64_t>(written.time_since_epoch().count());
    return true;
#endif
}

// Atomic, so the reader can be swapped while another thread reads a record.
std::atomic<TArchiveFileRecordReader> s_reader{&ReadSystemRecord};

} // namespace

TArchiveFileRecordReader SetArchiveFileRecordReader(TArchiveFileRecordReader reader) noexcept
{
    return s_reader.exchange(reader ? reader : &ReadSystemRecord);
}

bool ReadArchiveFileRecord(std::string_view fileName, TArchiveFileRecord& record)
{
    // Read into a local first: a reader that fails halfway leaves the caller's record as it was.
    TArchiveFileRecord read;
    if (!s_reader.load()(fileName, read))
        return false;
    record = read;
    return true;
}

TArchiveFileSource::TArchiveFileSource(std::string className, IFileSourceRef archiveFileSource,
                                       std::string_view archiveFileName)
    : TLocalFileSource(std::move(className))
    , m_archiveFileName(archiveFileName)
{
    SetCurrentAddress(m_archiveFileName);
    SetParentFileSource(std::move(archiveFileSource));
    // A failed read is not an error here: the record stays all zero, and the first successful
    // reading that differs from zero counts as a change.
    ReadArchiveFileRecord(m_archiveFileName, m_record);
}

TFilePropertiesTypes TArchiveFileSource::GetSupportedFileProperties() const
{
    TFilePropertiesTypes types = TLocalFileSource::GetSupportedFileProperties();
    for (const TFilePropertyType type : {fpSize, fpCompressedSize, fpAttributes, fpModificationTime})
        types.Include(type);
    return types;
}

std::unique_ptr<TFile> TArchiveFileSource::CreateFile(std::string_view path)
{
    auto file = std::make_unique<TFile>(path);
    file->SetSizeProperty(std::make_unique<TFileSizeProperty>(0));
    file->SetCompressedSizeProperty(std::make_unique<TFileCompressedSizeProperty>(0));
    file->SetAttributesProperty(TFileAttributesProperty::CreateOSAttributesEmpty());
    file->SetModificationTimeProperty(std::make_unique<TFileModificationDateTimeProperty>());
    return file;
}

bool TArchiveFileSource::ArchiveFileChanged()
{
    TArchiveFileRecord current;
    // The disk is read before the lock is taken, so a slow drive does not hold up
    // GetArchiveFileRecord. An unreadable file counts as unchanged and the old record stays for
    // the next comparison.
    if (!ReadArchiveFileRecord(m_archiveFileName, current))
        return false;
    const std::lock_guard lock(m_recordLock);
    if (current.size == m_record.size && current.lastWriteTime == m_record.lastWriteTime)
        return false;
    // Storing the new record makes each change show once: growing from 100 to 120 bytes answers
    // true, and the next call compares 120 with 120. Changes to attributes or access time alone
    // are neither reported nor stored.
    m_record = current;
    return true;
}

TArchiveFileRecord TArchiveFileSource::GetArchiveFileRecord() const
{
    const std::lock_guard lock(m_recordLock);
    return m_record;
}

} // namespace filesources
