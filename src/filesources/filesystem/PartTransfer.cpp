#include "filesources/filesystem/PartTransfer.h"

#include "filesources/OperationServices.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "foundation/Environment.h"
#include "platform/rtl/Format.h"

#include <algorithm>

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
        if (!AskRetry(LoadResString(rsmsgerreread) + " " + sourceName + ":",
                      foundation::GetSystemErrorText(::GetLastError())))
            return TReadResult::Skipped;
    }
}

bool TPartTransfer::AskRetry(const std::string& message, const std::string& question)
{
    switch (m_operation.AskQuestion(message, question, {fsourRetry, fsourSkip, fsourAbort}, fsourRetry, fsourSkip))
    {
    case fsourRetry:
        return true;
    case fsourAbort:
        TFileSourceOperation::RaiseAbortOperation();
    default:
        return false;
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
        if (!AskRetry(LoadResString(rsmsgerrewrite) + " " + targetName + ":", errorText))
            return false;
    }
    return true;
}

bool TPartTransfer::Transfer(HANDLE source, const std::string& sourceName, HANDLE target, const std::string& targetName,
                             int64_t count, const std::function<void(const uint8_t* block, uint32_t size)>& moved)
{
    while (count > 0)
    {
        const uint32_t block = static_cast<uint32_t>(std::min<int64_t>(BufferSize(), count));
        uint32_t read = 0;
        switch (Read(source, block, read, sourceName))
        {
        case TReadResult::Read:
            break;
        case TReadResult::EndOfFile:
            ReportError(ErrorLine(rsmsgerreread, sourceName));
            return false;
        case TReadResult::Skipped:
            return false;
        }
        count -= read;
        if (!Write(target, read, targetName))
            return false;
        moved(m_buffer.data(), read);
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
