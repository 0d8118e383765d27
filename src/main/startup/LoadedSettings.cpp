#include "main/startup/LoadedSettings.h"

#include "config/ConfigKeys.h"
#include "foundation/FoundationSettings.h"
#include "foundation/RunningPrograms.h"
#include "foundation/TextSettings.h"

namespace startup
{

namespace
{

foundation::SizeContextOptions SizeOptions(int32_t format, int32_t digits, foundation::SizeContextOptions fallback)
{
    if (format >= 0 && format < foundation::kFileSizeFormatCount)
        fallback.format = static_cast<foundation::TFileSizeFormat>(format);
    if (digits >= 0 && digits <= 9)
        fallback.digits = digits;
    return fallback;
}

} // namespace

void PushTextAndProgramSettings(const config::TMainSettings& s)
{
    foundation::TextSettings& texts = foundation::g_textSettings;
    texts.fileList = SizeOptions(s.fileSizeFormat, s.fileSizeDigits, texts.fileList);
    texts.header = SizeOptions(s.headerSizeFormat, s.headerDigits, texts.header);
    texts.footer = SizeOptions(s.footerSizeFormat, s.footerDigits, texts.footer);
    texts.operation = SizeOptions(s.operationSizeFormat, s.operationSizeDigits, texts.operation);
    // The language gave the personalised units their defaults; the user's own texts win.
    const std::string* personalized[] = {&s.personalizedByte, &s.personalizedKilo, &s.personalizedMega,
                                         &s.personalizedGiga, &s.personalizedTera};
    for (int i = 0; i < 5; ++i)
        if (!personalized[i]->empty())
            texts.unitTexts[foundation::fsfPersonalizedByte + i] = *personalized[i];

    foundation::RunningProgramsSettings& programs = foundation::g_runningProgramsSettings;
    const auto keep = [](std::string& target, const std::string& value)
    {
        if (!value.empty())
            target = value;
    };
    keep(programs.runInTerminalStayOpenCmd, s.runInTerminalStayOpenCmd);
    keep(programs.runInTerminalStayOpenParams, s.runInTerminalStayOpenParams);
    keep(programs.runInTerminalCloseCmd, s.runInTerminalCloseCmd);
    keep(programs.runInTerminalCloseParams, s.runInTerminalCloseParams);
    programs.logCommandLineExecution = (s.logOptions & kLogCommandLineExecution) != 0;

    foundation::LogSettings& log = foundation::g_logSettings;
    log.showLogWindow = s.layoutLogWindow;
    log.logToFile = s.logEnabled;
    keep(log.fileName, s.logFileName);
    log.fileWithDateInName = s.logLogFileWithDateInName;
    log.keepCount = s.logCount >= 0 ? s.logCount : 0;

    foundation::FileOperationSettings& operations = foundation::g_fileOperationSettings;
    if (s.fileOperationsTypeOfDuplicatedRename >= 0 && s.fileOperationsTypeOfDuplicatedRename <= 2)
        operations.typeOfDuplicatedRename = s.fileOperationsTypeOfDuplicatedRename;
    operations.dropReadOnlyFlag = s.fileOperationsDropReadOnlyFlag;
    operations.skipFileOpError = s.fileOperationsSkipFileOpError;
}

} // namespace startup
