#include "filesources/archives/WcxOperationReports.h"

#include "filesources/OperationServices.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "foundation/EncodingConversion.h"

namespace filesources
{

std::string WcxCallbackName(const char* name)
{
    return name ? foundation::SysToUtf8(name) : std::string();
}

std::string WcxCallbackName(const char16_t* name)
{
    return name ? foundation::Utf16ToUtf8(std::u16string(name)) : std::string();
}

void LogWcxLine(const TFileSourceOperation& operation, const std::string& text, bool success)
{
    LogFileOperation(operation.GetThread(), text, kLogArchives,
                     success ? TLogMessageType::Success : TLogMessageType::Error);
}

void ReportWcxError(TFileSourceOperation& operation, const std::string& text, int32_t code)
{
    LogWcxLine(operation, text, false);
    if (OperationSettings().SkipFileOpError || code <= 0)
        return;
    if (operation.AskQuestion(text, {}, {fsourSkip, fsourAbort}, fsourSkip, fsourAbort) == fsourAbort)
        TFileSourceOperation::RaiseAbortOperation();
}

} // namespace filesources
