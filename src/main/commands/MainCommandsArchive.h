// The archive and open commands' windows and system calls: the pack and extract dialogs, the test of
// archives, and opening a path with its associated program. Start-up fills them; the tests record.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"

#include <cstdint>
#include <functional>
#include <string>

namespace commands
{

struct TArchiveCommandHooks
{
    std::function<void(const filesources::IFileSourceRef& source, const filesources::IFileSourceRef& target,
                       const filesources::TFiles& files, const std::string& targetPath,
                       const std::string& pathInArchive)>
        showPackDlg;
    std::function<void(const filesources::IFileSourceRef& source, const filesources::TFiles& files,
                       const filesources::IFileSourceRef& target, const std::string& targetPath)>
        showExtractDlg;
    std::function<void(const filesources::IFileSourceRef& viewSource, const filesources::TFiles& files,
                       int32_t queueIdentifier)>
        testArchives;
    std::function<bool(const std::string& path)> openWithAssociatedProgram;
};
void SetArchiveCommandHooks(TArchiveCommandHooks hooks);
const TArchiveCommandHooks& ArchiveCommandHooks();
bool HasArchiveCommandHooks();

using TPackLocalFiles =
    std::function<void(const filesources::IFileSourceRef& source, const filesources::TFiles& files)>;
// The files made local for packing: `pack` runs now for local files, once the copy into a temporary
// folder finished (not when it was aborted) for others, and never when that could not start.
void PrepareFilesForPacking(const filesources::IFileSourceRef& source, const filesources::TFiles& files,
                            TPackLocalFiles pack);

} // namespace commands
