// Work on archives from outside an archive view: testing the selected archives (inside an archive view
// or archive files on the local disk), and the flat list of everything beneath the local files that
// a packer is given, with the number and size of its plain files.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/OperationsManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace filesources
{

struct TArchiveUtilServices
{
    // A warning box. Unset: the operations' message box with one OK button.
    std::function<void(const std::string& text)> msgWarning;
    // An error box. Unset: the operations' message box with one OK button.
    std::function<void(const std::string& text)> msgError;
};

// Start-up fills it with the program's dialogs; tests record.
TArchiveUtilServices& ArchiveUtilServices();
void ArchiveUtilWarning(const std::string& text);
void ArchiveUtilError(const std::string& text);

// "Function not supported!" and "Not implemented.".
std::string FunctionNotSupportedText();
std::string NotImplementedText();

// Queues a test operation for each archive of `files`: the selection of an archive view, or archive
// files of the local file system (several archives tested from queue 0 go into one new numbered
// queue, one after another). Warns per archive that can't be tested. Main thread.
void TestArchives(const IFileSourceRef& viewSource, const TFiles& files, int32_t queueIdentifier,
                  TOperationsManager& manager);
// The command's form: the view's current source, into the program's manager.
template <class View> void TestArchives(View& view, const TFiles& files, int32_t queueIdentifier)
{
    TestArchives(view.GetFileSource(), files, queueIdentifier, OperationsManager());
}

// Every file and folder beneath the local `files`: on each level the plain files and links in their
// order, then each folder followed by what is beneath it. Links are listed and never followed; folders
// and links are not counted; a folder that can't be read adds nothing. Runs in the thread of the
// packing operation that calls it, through the file-system calls table.
void ExpandFilesForPacking(const TFiles& files, std::unique_ptr<TFiles>& newFiles, int64_t& filesCount,
                           int64_t& filesSize);

// What moving into an archive leaves: every file of the tree deleted from the last to the first, a
// folder removed only when empty (a link is deleted, never followed). Windows only.
void DeletePackedSources(const TFiles& files);

} // namespace filesources
