// The shared base of the archive file sources: which file is the archive and which source holds it,
// the archive file's size and times as they were when the source was made (to notice that another
// program changed it), the shape of the files an archive lists, and the archiver's name. The
// descendants read the archive and create the operations.
#pragma once

#include "filesources/FileSource.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#undef CreateFile

namespace filesources
{

// {13A8637C-FFDF-46B0-B5B4-E7C6851C157A}
class IArchiveFileSource : public virtual IFileSource
{
public:
    // True once for each change of the archive file's size or last-write time on disk.
    virtual bool ArchiveFileChanged() = 0;
    virtual std::string GetArchiverName() const = 0;

protected:
    ~IArchiveFileSource() override = default;
};

using IArchiveFileSourceRef = rtl::RefPtr<IArchiveFileSource>;

// All zero when the file can't be read. Times are file times.
struct TArchiveFileRecord
{
    int64_t size = 0;
    uint32_t attributes = 0;
    uint64_t creationTime = 0;
    uint64_t lastAccessTime = 0;
    uint64_t lastWriteTime = 0;
};

// Reads the record of a file from the disk; false when it can't be read.
using TArchiveFileRecordReader = bool (*)(std::string_view fileName, TArchiveFileRecord& record);
// Replaces how records are read (null restores the system's way); returns the previous reader.
TArchiveFileRecordReader SetArchiveFileRecordReader(TArchiveFileRecordReader reader) noexcept;
bool ReadArchiveFileRecord(std::string_view fileName, TArchiveFileRecord& record);

class TArchiveFileSource
    : public TLocalFileSource
    , public IArchiveFileSource
{
public:
    TFilePropertiesTypes GetSupportedFileProperties() const override;
    // A file with empty size, packed size, attributes and modification time, which the archive
    // reader fills.
    static std::unique_ptr<TFile> CreateFile(std::string_view path);
    std::unique_ptr<TFile> CreateFileObject(std::string_view path) const override { return CreateFile(path); }

    bool ArchiveFileChanged() override;
    std::string GetArchiverName() const override = 0;

    const std::string& GetArchiveFileName() const noexcept { return m_archiveFileName; }
    TArchiveFileRecord GetArchiveFileRecord() const;

protected:
    // Registers with the manager under the archive's path as address; `archiveFileSource` holds the
    // archive file and lives as long as this source.
    TArchiveFileSource(std::string className, IFileSourceRef archiveFileSource, std::string_view archiveFileName);
    ~TArchiveFileSource() override = default;

private:
    const std::string m_archiveFileName;
    mutable std::mutex m_recordLock;
    TArchiveFileRecord m_record;
};

} // namespace filesources
