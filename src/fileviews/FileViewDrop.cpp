/*
 * Turns dropped path names into a file list read from disk, then bundles it with the drop effect,
 * the screen point and the target view's current source and path.
 */
#include "fileviews/FileViewDrop.h"

#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/PathUtils.h"

namespace fileviews
{

std::unique_ptr<TFiles> CreateDroppedFiles(const std::vector<std::string>& fullPaths)
{
    // Calling front() on an empty vector is undefined, so no names give an empty base path.
    const std::string basePath = fullPaths.empty() ? std::string() : foundation::ExtractDirPart(fullPaths.front());
    return filesources::TFileSystemFileSource::CreateFilesFromDisk(basePath, &fullPaths);
}

std::unique_ptr<TDropParams> MakeExternalDropParams(const std::vector<std::string>& fullPaths, TDragDropEffect effect,
                                                    framework::Point screenPoint, TFileView& target)
{
    return std::make_unique<TDropParams>(CreateDroppedFiles(fullPaths), static_cast<TDropParams::TDropEffect>(effect),
                                         screenPoint, true, nullptr, &target, target.GetFileSource(),
                                         target.GetCurrentPath());
}

} // namespace fileviews
