#include "foundation/FileCopyEx.h"

#include <windows.h>

namespace foundation
{

namespace
{

// The context of one copy, handed to the system's progress routine.
struct TCopyInfo
{
    void* Data;
    TFileCopyProgress Callback;
};

DWORD CALLBACK CopyProgressRoutine(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred,
                                   LARGE_INTEGER /*streamSize*/, LARGE_INTEGER /*streamBytesTransferred*/,
                                   DWORD /*streamNumber*/, DWORD /*callbackReason*/, HANDLE /*sourceFile*/,
                                   HANDLE /*destinationFile*/, LPVOID context) noexcept
{
    const auto* info = static_cast<const TCopyInfo*>(context);
    try
    {
        return info->Callback(totalFileSize.QuadPart, totalBytesTransferred.QuadPart, info->Data) ? PROGRESS_CONTINUE
                                                                                                  : PROGRESS_CANCEL;
    }
    catch (...)
    {
        // Nothing may unwind through the system's frames; a failing callback stops the copy.
        return PROGRESS_CANCEL;
    }
}

} // namespace

bool FileCopyEx(std::string_view source, std::string_view target, uint32_t options, TFileCopyProgress progress,
                void* data)
{
    TCopyInfo info{data, progress};
    DWORD flags = COPY_FILE_ALLOW_DECRYPTED_DESTINATION;
    if ((options & kFileCopyNoBuffering) != 0)
        flags |= COPY_FILE_NO_BUFFERING;
    if ((options & kFileCopyFailIfExists) != 0)
        flags |= COPY_FILE_FAIL_IF_EXISTS;
    return ::CopyFileExW(ToLongPathUtf16(source).c_str(), ToLongPathUtf16(target).c_str(),
                         progress != nullptr ? CopyProgressRoutine : nullptr, &info, nullptr, flags);
}

} // namespace foundation
