#include "filesources/filesystem/FileSystemCreateDirectoryOperation.h"

#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/Elevation.h"
#include "foundation/FilePrimitives.h"
#include "platform/rtl/Format.h"

namespace filesources
{

namespace
{

const TResourceString rsmsgerrforcedir{"ulng.rsmsgerrforcedir", "Can not create directory %s!"};
const TResourceString rsmsgerrdirexists{"ulng.rsmsgerrdirexists", "Directory %s exists!"};
const TResourceString rsmsglogmkdir{"ulng.rsmsglogmkdir", "Create directory %s"};
const TResourceString rsmsglogsuccess{"ulng.rsmsglogsuccess", "Done: "};
const TResourceString rsmsglogerror{"ulng.rsmsglogerror", "Error: "};

} // namespace

TFileSystemCreateDirectoryOperation::TFileSystemCreateDirectoryOperation(const IFileSourceRef& fileSource,
                                                                         std::string_view basePath,
                                                                         std::string_view directoryPath)
    : TFileSourceCreateDirectoryOperation(fileSource, basePath, directoryPath)
{
}

void TFileSystemCreateDirectoryOperation::MainExecute()
{
    const std::string& path = AbsolutePath();
    std::string message;
    if (FileGetAttrUAC(path) == foundation::kInvalidFileAttributes)
    {
        const uint32_t options = OperationSettings().LogOptions;
        const std::string logText = rtl::Format(LoadResString(rsmsglogmkdir), {path});
        if (ForceDirectoriesUAC(path))
        {
            if ((options & kLogDirectories) != 0 && (options & kLogSuccess) != 0)
                LogWrite(nullptr, LoadResString(rsmsglogsuccess) + logText, TLogMessageType::Success);
            return;
        }
        if ((options & kLogDirectories) != 0 && (options & kLogErrors) != 0)
            LogWrite(nullptr, LoadResString(rsmsglogerror) + logText, TLogMessageType::Error);
        message = rtl::Format(LoadResString(rsmsgerrforcedir), {path});
    }
    else
        message = rtl::Format(LoadResString(rsmsgerrdirexists), {path});
    AskQuestion(message, "", {fsourOk}, fsourOk, fsourOk);
}

} // namespace filesources
