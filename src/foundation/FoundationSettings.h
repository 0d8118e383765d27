// The settings that foundation units read (operation log, file procedures), with their built-in
// defaults. The configuration fills them at every load (config/GlobalSettings.h names them all).
#pragma once

#include <string>

namespace foundation
{

struct LogSettings
{
    bool showLogWindow = false;                            // Layout "LogWindow"
    bool logToFile = false;                                // Log "Enabled"
    std::string fileName = "%RV_CONFIG_PATH%\\ravlen.log"; // Log "FileName"
    bool fileWithDateInName = false;                       // Log "LogFileWithDateInName"
    int keepCount = 0;                                     // Log "Count": files kept, 0 keeps all
};

struct FileOperationSettings
{
    // "TypeOfDuplicatedRename": 0 "Copy (N) name.ext", 1 "name (N).ext", 2 "name(N).ext".
    int typeOfDuplicatedRename = 0;
    bool dropReadOnlyFlag = false; // "DropReadOnlyFlag"
    bool skipFileOpError = false;  // "SkipFileOpError"
};

// Written on the main thread while the configuration loads, before operations run.
inline LogSettings g_logSettings;
inline FileOperationSettings g_fileOperationSettings;

} // namespace foundation
