// The block loop that split and combine share: reading a file in blocks and appending them to
// another, with the questions of a read error, a write error and a full target, and the report of an
// error that ends the operation.
#pragma once

#include "filesources/FileSourceOperation.h"
#include "filesources/Services.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace filesources
{

class TPartTransfer
{
public:
    // `targetFolder` is where free space is looked up after a failed write. The buffer has the
    // configured size.
    TPartTransfer(TFileSourceOperation& operation, std::string targetFolder);

    uint8_t* Buffer() noexcept { return m_buffer.data(); }
    uint32_t BufferSize() const noexcept { return static_cast<uint32_t>(m_buffer.size()); }

    enum class TReadResult
    {
        Read, // `count` bytes are in the buffer
        EndOfFile,
        Skipped, // the user answered Skip
    };
    // Reads up to `size` bytes into the buffer; asks Retry, Skip or Abort after a failed read.
    TReadResult Read(HANDLE source, uint32_t size, uint32_t& count, const std::string& sourceName);
    // Writes `size` bytes of the buffer, continuing after short writes; false when the user skipped.
    bool Write(HANDLE target, uint32_t size, const std::string& targetName);
    // Moves `count` bytes from the source's position to the target's in blocks, calling `moved` after
    // each. False when the user skipped, or when the source ended early (reported: the target would
    // hold a cut file).
    bool Transfer(HANDLE source, const std::string& sourceName, HANDLE target, const std::string& targetName,
                  int64_t count, const std::function<void(const uint8_t* block, uint32_t size)>& moved);

    // With "SkipFileOpError" a forced error line of the log; otherwise a question with Abort alone,
    // which aborts.
    void ReportError(const std::string& text);

private:
    // Retry: true; Skip: false; Abort aborts.
    bool AskRetry(const std::string& message, const std::string& question);

    TFileSourceOperation& m_operation;
    std::string m_targetFolder;
    std::vector<uint8_t> m_buffer;
};

// The messages of both operations.
namespace partmessages
{
extern const TResourceString rsmsgnofreespacecont;
extern const TResourceString rsmsgnofreespaceretry;
extern const TResourceString rsmsgerreopen;
extern const TResourceString rsmsgerrecreate;
extern const TResourceString rsmsgerreread;
extern const TResourceString rsmsgerrewrite;
extern const TResourceString rsmsglogerror;
extern const TResourceString rsmsgfileexistsrwrt;
extern const TResourceString rsmsgcannotcopymoveitself;
} // namespace partmessages

// "Error: " + the message + ": " + the name, the form of every reported error.
std::string ErrorLine(const TResourceString& message, const std::string& name);

// Asks whether `name`, which exists, may be replaced (Overwrite, Overwrite All, Abort); `overwriteAll`
// keeps the answer. Abort aborts.
void ConfirmOverwrite(TFileSourceOperation& operation, const std::string& name, bool& overwriteAll);

} // namespace filesources
