/*
 * Ties a source to one folder and deletes that folder with it only while it can still be
 * recognised. The constructor adopts or makes the folder, then records its root with a trailing
 * `\` and its identity on the volume. The path methods answer from that root, so a view finds no
 * parent above it. The destructor stops at the first check that fails; otherwise it empties the
 * folder depth first and removes it.
 */
#include "filesources/filesystem/TempFileSystemFileSource.h"

#include "foundation/DirectoryEnumeration.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/FileTypes.h"
#include "foundation/PathUtils.h"
#include "foundation/RunningPrograms.h"

#include <windows.h>

#include <vector>

#undef CreateDirectory
#undef DeleteFile
#undef RemoveDirectory
#undef GetFreeSpace

namespace filesources
{
namespace
{

std::string WithoutTrailingDelimiter(std::string path)
{
    // Takes off a whole run: `D:\work\\` gives `D:\work`. A lone `\` stays, and an empty path
    // stays empty.
    while (path.size() > 1 && path.back() == '\\')
        path.pop_back();
    return path;
}

// Links inside are removed as links, never followed: a junction or a symbolic link into another tree
// must not empty that tree.
void DeleteFolderContent(const std::string& folder)
{
    // Collected first, so that the search is closed before the first deletion and deletions can't
    // disturb the enumeration.
    std::vector<std::pair<std::string, uint32_t>> entries;
    foundation::TSearchRecEx rec;
    if (foundation::FindFirst(folder + "\\*", 0, rec) == 0)
    {
        do
        {
            if (rec.Name != "." && rec.Name != "..")
                entries.emplace_back(rec.Name, rec.FindData.dwFileAttributes);
        } while (foundation::FindNext(rec) == 0);
    }
    foundation::FindClose(rec);
    for (const auto& [name, attributes] : entries)
    {
        const std::string path = folder + "\\" + name;
        // Windows refuses to delete a read-only file, so the bits are cleared first.
        if ((attributes & (foundation::kAttrReadOnly | foundation::kAttrHidden | foundation::kAttrSystem)) != 0)
            foundation::FileSetAttr(
                path, attributes & ~(foundation::kAttrReadOnly | foundation::kAttrHidden | foundation::kAttrSystem));
        const bool isDirectory = (attributes & foundation::kAttrDirectory) != 0;
        const bool isReparsePoint = (attributes & foundation::kAttrReparsePoint) != 0;
        if (isDirectory && !isReparsePoint)
            DeleteFolderContent(path);
        // A link to a folder skips the recursion but still needs the directory call. Results
        // aren't checked: an entry that can't be deleted stays, and so do the folders that hold
        // it.
        if (isDirectory)
            foundation::RemoveDirectory(path);
        else
            foundation::DeleteFile(path);
    }
}

} // namespace

TTempFileSystemFileSource::TTempFileSystemFileSource()
    : TTempFileSystemFileSource(std::string_view{})
{
}

TTempFileSystemFileSource::TTempFileSystemFileSource(std::string_view directory, TAdoptedFolder adopted)
    : TFileSystemFileSource("TTempFileSystemFileSource")
{
    std::string folder = WithoutTrailingDelimiter(std::string(directory));
    bool deleteOnDestroy = adopted == TAdoptedFolder::Delete;
    if (folder.empty() || !foundation::DirectoryExists(folder))
    {
        // A folder made here goes with the source even when the caller passed Keep, which speaks
        // only of an existing folder.
        deleteOnDestroy = true;
        const std::string programTemp = foundation::GetProgramTempDir();
        folder = programTemp.empty() ? std::string() : foundation::MakeTempFileName(programTemp, "tmp");
        if (folder.empty() || !foundation::ForceDirectories(folder))
            throw ECannotCreateTempFileSourceException("Cannot create temp file source");
    }
    SetCurrentAddress(folder);
    m_rootDir = folder + '\\';
    // Must follow the creation above. When the identity can't be read it stays invalid, and the
    // destructor then deletes nothing.
    m_identity = IdentityOf(folder);
    m_deleteOnDestroy = deleteOnDestroy;
}

TTempFileSystemFileSource::~TTempFileSystemFileSource()
{
    if (!m_deleteOnDestroy)
        return;
    const std::string folder = WithoutTrailingDelimiter(m_rootDir);
    // Only the folder this source was made on: not a volume's root, not a link (whose target isn't
    // ours), and not another folder put in its place meanwhile.
    if (foundation::ParentFolderOf(m_rootDir).empty() || foundation::DriveRootOf(m_rootDir).size() >= m_rootDir.size())
        return;
    const uint32_t attributes = foundation::FileGetAttr(folder);
    if (attributes == foundation::kInvalidFileAttributes || (attributes & foundation::kAttrDirectory) == 0 ||
        (attributes & foundation::kAttrReparsePoint) != 0)
        return;
    // Serial and index must both match, as a file index is unique only within its volume.
    const Identity now = IdentityOf(folder);
    if (!m_identity.valid || !now.valid || now.volumeSerial != m_identity.volumeSerial ||
        now.fileIndex != m_identity.fileIndex)
        return;
    DeleteFolderContent(folder);
    foundation::RemoveDirectory(folder);
}

ITempFileSystemFileSourceRef TTempFileSystemFileSource::CreateWithPath(std::string_view directory,
                                                                       TAdoptedFolder adopted)
{
    return ITempFileSystemFileSourceRef(new TTempFileSystemFileSource(directory, adopted));
}

ITempFileSystemFileSourceRef TTempFileSystemFileSource::GetFileSource()
{
    return ITempFileSystemFileSourceRef(new TTempFileSystemFileSource());
}

bool TTempFileSystemFileSource::GetFreeSpace(std::string_view, int64_t& freeSize, int64_t& totalSize)
{
    return foundation::QueryDiskSpace(m_rootDir, freeSize, totalSize);
}

bool TTempFileSystemFileSource::IsPathAtRoot(std::string_view path) const
{
    std::string withDelimiter(path);
    // With the root `D:\tmp\a\`, both `D:\tmp\a` and `D:\tmp\a\` match.
    if (withDelimiter.empty() || withDelimiter.back() != '\\')
        withDelimiter += '\\';
    return withDelimiter == m_rootDir;
}

std::string TTempFileSystemFileSource::GetParentDir(std::string_view path) const
{
    // The empty parent is what keeps a view from going above the root.
    if (IsPathAtRoot(path))
        return {};
    return foundation::ParentFolderOf(path);
}

std::string TTempFileSystemFileSource::GetRootDir(std::string_view) const
{
    return m_rootDir;
}

std::string TTempFileSystemFileSource::GetCurrentRootDir() const
{
    return m_rootDir;
}

TTempFileSystemFileSource::Identity TTempFileSystemFileSource::IdentityOf(const std::string& folder)
{
    Identity identity;
    // CreateFileW opens a folder only with backup semantics, and the reparse flag opens a link
    // itself instead of its target. Full sharing lets others go on using or deleting the folder
    // meanwhile.
    const HANDLE handle = ::CreateFileW(foundation::ToLongPathUtf16(folder).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return identity;
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandle(handle, &info))
    {
        identity.volumeSerial = info.dwVolumeSerialNumber;
        // Widened before the shift, which a 32-bit value couldn't take: high 1 and low 2 give
        // 0x100000002.
        identity.fileIndex = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        identity.valid = true;
    }
    ::CloseHandle(handle);
    return identity;
}

} // namespace filesources
