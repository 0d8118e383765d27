// The small file tools of the main command set: links, combining and splitting, attributes and
// times, comments, properties and folder sizes. Their dialogs live above the commands and are reached
// through hooks that start-up fills; an unset hook shows nothing.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceSetFilePropertyOperation.h"
#include "main/commands/CommandParams.h"

#include <functional>
#include <string>
#include <string_view>

namespace commands
{

struct TFileToolForms
{
    // The link dialogs: the existing file, the proposed link and the folder relative names start from;
    // true when the dialog closed with OK.
    std::function<bool(const std::string& existing, const std::string& link, const std::string& currentPath)> symLink;
    std::function<bool(const std::string& existing, const std::string& link, const std::string& currentPath)> hardLink;
    // The combine dialog for two or more parts and the split dialog for one file; both queue their
    // operation themselves.
    std::function<bool(const filesources::IFileSourceRef& fileSource, const filesources::TFiles& files,
                       const std::string& targetPath)>
        linker;
    std::function<bool(const filesources::IFileSourceRef& fileSource, const filesources::TFile& file,
                       const std::string& targetPath)>
        splitter;
    // The comment editor for a file's full path; true when the comment was saved.
    std::function<bool(const std::string& fileName)> editComment;
    // The attributes-and-times dialog over the prepared operation; true on OK.
    std::function<bool(filesources::TFileSourceSetFilePropertyOperation& operation)> setFileProperties;
    // The file's three times read afresh from the disk, where it carries them.
    std::function<void(filesources::TFile& file)> readFileTimes;
    // The system's "Properties" dialog for local files.
    std::function<void(const filesources::IFileSourceRef& fileSource, const filesources::TFiles& files)> fileProperties;
};
void SetFileToolForms(TFileToolForms forms);
const TFileToolForms& FileToolForms();
// Start-up: the program's dialogs (Windows builds).
void InstallFileToolForms();

// The folder a new link goes in: the first parameter as it stands, else the other panel's path when
// it shows the local file system, else the active panel's. The link's name is that folder followed
// directly by the file's name.
std::string LinkDirectoryOf(const TCommandParams& params, bool otherIsLocal, std::string_view otherPath,
                            std::string_view activePath);

} // namespace commands
