/*
 * Lists the local tree a packer is given, keeps the temporary folder for a tar, and deletes the
 * sources after a move. The walk puts each folder before its content, and DeletePackedSources
 * relies on that order by going backwards. All disk access goes through the file-system calls
 * table.
 */
#include "filesources/FileSource.h"
#include "filesources/archives/ArchiveCopyOperation.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/FilePrimitives.h"

#include <utility>
#include <vector>

namespace filesources
{
namespace
{

// Refers to the caller's list and totals, so one walk adds up all levels of the recursion.
struct TPackingWalk
{
    TFiles& list;
    int64_t& count;
    int64_t& size;

    // Plain files and links go into the list at once; a folder is kept, with its path below it, for
    // after the files of its level.
    void Take(std::unique_ptr<TFile> file, std::vector<std::pair<std::unique_ptr<TFile>, std::string>>& folders)
    {
        // Tested before the folder case, because a link to a folder can be both; following it
        // could leave the tree or loop.
        if (file->IsLink())
            list.Add(std::move(file));
        else if (file->IsDirectory())
        {
            // Built before the move below, which leaves the file pointer empty.
            std::string below = file->GetFullPath() + '\\';
            folders.emplace_back(std::move(file), std::move(below));
        }
        else
        {
            ++count;
            size += file->GetSize();
            list.Add(std::move(file));
        }
    }

    // Moves the folders out of the vector, so it can be used once per level. For a folder D with a
    // file a and a subfolder s holding b, the list becomes D, D\a, D\s, D\s\b.
    void AddFolders(std::vector<std::pair<std::unique_ptr<TFile>, std::string>>& folders)
    {
        for (auto& [folder, below] : folders)
        {
            list.Add(std::move(folder));
            AddContent(below);
        }
    }

    void AddContent(const std::string& folder)
    {
        const TFileSystemCalls& calls = FileSystemCalls();
        std::vector<std::pair<std::unique_ptr<TFile>, std::string>> folders;
        foundation::TSearchRecEx rec;
        if (calls.FindFirst(folder + "*", 0, rec) == 0)
        {
            do
            {
                // Following these two entries would never end.
                if (rec.Name == "." || rec.Name == "..")
                    continue;
                Take(TFileSystemFileSource::CreateFileFromSearchRec(folder, rec), folders);
            } while (calls.FindNext(rec) == 0);
        }
        // Closed before descending, so only one search is open at a time, however deep the tree.
        calls.FindClose(rec);
        AddFolders(folders);
    }
};

} // namespace

void ExpandFilesForPacking(const TFiles& files, std::unique_ptr<TFiles>& newFiles, int64_t& filesCount,
                           int64_t& filesSize)
{
    filesCount = 0;
    filesSize = 0;
    newFiles = std::make_unique<TFiles>(files.GetPath());
    TPackingWalk walk{*newFiles, filesCount, filesSize};
    std::vector<std::pair<std::unique_ptr<TFile>, std::string>> folders;
    // Clones go into the new list; the caller's files stay untouched.
    for (int i = 0; i < files.GetCount(); ++i)
        walk.Take(files[i]->Clone(), folders);
    walk.AddFolders(folders);
}

std::string TArchiveCopyInOperation::TemporaryTarName(const std::string& archive, const std::string& name)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    for (int attempt = 1; attempt <= 1000; ++attempt)
    {
        // For "x.zip" the tries are "x.zip.1.tmp", "x.zip.2.tmp" and so on.
        const std::string folder = archive + "." + std::to_string(attempt) + ".tmp";
        // Made only where nothing was: a folder that exists is someone's.
        if (calls.CreateDirectory(folder))
        {
            // Remembered only once created, so RemoveTemporaryTar never touches a folder that was
            // there before.
            m_tarFolder = folder;
            m_tarFileName = folder + "\\" + name;
            return m_tarFileName;
        }
        // A name already taken is worth another try; a missing one means creation itself fails,
        // and further numbers would too.
        if (calls.FileGetAttr(folder, false) == foundation::kInvalidFileAttributes)
            break; // nothing there, yet it cannot be made
    }
    throw EFileSourceException("Cannot create a temporary folder beside " + archive);
}

void TArchiveCopyInOperation::RemoveTemporaryTar() noexcept
{
    if (m_tarFolder.empty())
        return;
    const TFileSystemCalls& calls = FileSystemCalls();
    // The file goes first, since only an empty folder can be removed. Clearing the folder name
    // afterwards makes a second call do nothing.
    calls.DeleteFile(m_tarFileName);
    calls.RemoveDirectory(m_tarFolder);
    m_tarFolder.clear();
}

void DeletePackedSources(const TFiles& files)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    // The test comes before the decrement: three files give 2, 1, 0. Going backwards empties a
    // folder before its own turn; results are not checked, so a file that cannot be deleted keeps
    // its folder.
    for (int i = files.GetCount(); i-- > 0;)
    {
        const TFile& file = *files[i];
        if (file.IsDirectory() && !file.IsLink())
            calls.RemoveDirectory(file.GetFullPath());
        else
            calls.DeleteFile(file.GetFullPath());
    }
}

} // namespace filesources
