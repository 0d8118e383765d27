#include "filesources/filesystem/PartTransfer.h"

#include "filesources/OperationServices.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "foundation/Environment.h"
#include "platform/rtl/Format.h"

namespace filesources
{

namespace partmessages
{
const TResourceString rsmsgnofreespacecont{"ulng.rsmsgnofreespacecont",
                                           "No enough free space on target drive, Continue?"};
const TResourceString rsmsgnofreespaceretry{"ulng.rsmsgnofreespaceretry",
                                            "No enough free space on target drive, Retry?"};
const TResourceString rsmsgerreopen{"ulng.rsmsgerreopen", "Cannot open existing file"};
const TResourceString rsmsgerrecreate{"ulng.rsmsgerrecreate", "Cannot create file"};
const TResourceString rsmsgerreread{"ulng.rsmsgerreread", "Error reading from file"};
const TResourceString rsmsgerrewrite{"ulng.rsmsgerrewrite", "Error writing to file"};
const TResourceString rsmsglogerror{"ulng.rsmsglogerror", "Error: "};
const TResourceString rsmsgfileexistsrwrt{"ulng.rsmsgfileexistsrwrt", "File %s exists, overwrite?"};
const TResourceString rsmsgcannotcopymoveitself{"ulng.rsmsgcannotcopymoveitself",
                                                "You can not copy/move a file \"%s\" to itself!"};
} // namespace partmessages

using namespace partmessages;

namespace
{

int32_t ConfiguredBufferSize()
{
    // A damaged setting must not leave the loop without room to move bytes.
    return g_copyEngineSettings.BufferSize > 0 ? g_copyEngineSettings.BufferSize : 524288;
}

} // namespace

std::string ErrorLine(const TResourceString& message, const std::string& name)
{
    return LoadResString(rsmsglogerror) + LoadResString(message) + ": " + name;
}

void ConfirmOverwrite(TFileSourceOperation& operation, const std::string& name, bool& overwriteAll)
{
    if (overwriteAll)
        return;
    switch (operation.AskQuestion(rtl::Format(LoadResString(rsmsgfileexistsrwrt), {name}), {},
                                  {fsourOverwrite, fsourOverwriteAll, fsourAbort}, fsourOverwrite, fsourAbort))
    {
    case fsourOverwrite:
        return;
    case fsourOverwriteAll:
        overwriteAll = true;
        return;
    default:
        TFileSourceOperation::RaiseAbortOperation();
    }
}

TPartTransfer::TPartTransfer(TFileSourceOperation& operation, std::string targetFolder)
    : m_operation(operation)
    , m_targetFolder(std::move(targetFolder))
    , m_buffer(static_cast<size_t>(ConfiguredBufferSize()))
{
}

TPartTransfer::TReadResult TPartTransfer::Read(HANDLE source, uint32_t size, uint32_t& count,
                                               const std::string& sourceName)
{
    for (;;)
    {
        count = 0;
        if (FileSystemCalls().FileRead(source, m_buffer.data(), size, count))
            return count > 0 ? TReadResult::Read : TReadResult::EndOfFile;
        const std::string errorText = foundation::GetSystemErrorText(::GetLastError());
        switch (m_operation.AskQuestion(LoadResString(rsmsgerreread) + " " + sourceName + ":", errorText,
                                        {fsourRetry, fsourSkip, fsourAbort}, fsourRetry, fsourSkip))
        {
        case fsourRetry:
            continue;
        case fsourAbort:
            TFileSourceOperation::RaiseAbortOperation();
        default:
            return TReadResult::Skipped;
        }
    }
}

bool TPartTransfer::Write(HANDLE target, uint32_t size, const std::string& targetName)
{
    uint32_t offset = 0;
    while (offset < size)
    {
        uint32_t written = 0;
        if (FileSystemCalls().FileWrite(target, m_buffer.data() + offset, size - offset, written) && written > 0)
        {
            offset += written;
            continue;
        }
        const std::string errorText = foundation::GetSystemErrorText(::GetLastError());
        int64_t freeBytes = 0;
        if (FileSystemCalls().QueryDiskSpace(m_targetFolder, freeBytes) && size - offset > freeBytes)
        {
            if (m_operation.AskQuestion(LoadResString(rsmsgnofreespaceretry), {}, {fsourYes, fsourNo}, fsourYes,
                                        fsourNo) != fsourYes)
                TFileSourceOperation::RaiseAbortOperation();
            continue;
        }
        switch (m_operation.AskQuestion(LoadResString(rsmsgerrewrite) + " " + targetName + ":", errorText,
                                        {fsourRetry, fsourSkip, fsourAbort}, fsourRetry, fsourSkip))
        {
        case fsourRetry:
            continue;
        case fsourAbort:
            TFileSourceOperation::RaiseAbortOperation();
        default:
            return false;
        }
    }
    return true;
}

void TPartTransfer::ReportError(const std::string& text)
{
    if (OperationSettings().SkipFileOpError)
    {
        LogWrite(m_operation.GetThread(), text, TLogMessageType::Error, true, true);
        return;
    }
    m_operation.AskQuestion(text, {}, {fsourAbort}, fsourAbort, fsourAbort);
    TFileSourceOperation::RaiseAbortOperation();
}

} // namespace filesources
