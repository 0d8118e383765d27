// Writes the selection into a tar stream before it is packed: into a tar file the caller packs, or
// straight into a packer plug-in that packs from memory. Every file call goes through the file-system
// calls table. A header's size is the size of the file as opened, and exactly that many bytes
// follow, so a file that changed since it was listed never shifts the entries after it. Windows only.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSourceOperationStatistics.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/archives/WcxModule.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace filesources
{

class TTarWriter
{
public:
    struct TCallbacks
    {
        std::function<TFileSourceOperationUIResponse(
            const std::string& message, const std::string& question, const TFileSourceOperationUIResponses& responses,
            TFileSourceOperationUIResponse defaultOk, TFileSourceOperationUIResponse defaultCancel)>
            askQuestion;
        std::function<void()> abortOperation; // raises
        std::function<void()> checkOperationState;
        std::function<void(TFileSourceCopyOperationStatistics&)> updateStatistics;
    };

    // A tar file.
    TTarWriter(std::string archiveFileName, TCallbacks callbacks);
    // The plug-in packs the stream into the archive file from memory.
    TTarWriter(std::string archiveFileName, TCallbacks callbacks, TWcxModule* module);
    ~TTarWriter();
    TTarWriter(const TTarWriter&) = delete;
    TTarWriter& operator=(const TTarWriter&) = delete;

    // Writes the archive of `files` (whose path is the base path). True when it is complete: a
    // skipped read leaves zeros for the rest of that file and an error line; a write the user gave
    // up, a failing plug-in or a stop delete the archive file.
    bool ProcessTree(const TFiles& files, TFileSourceCopyOperationStatistics& statistics);
    // What "DoneMemPack" answered (0 with a tar-file target).
    int32_t PluginResult() const noexcept { return m_pluginResult; }

private:
    // False when the entry no longer exists.
    bool Header(const TFile& file, int64_t size, std::string& out);
    void WriteFileData(const TFile& file, HANDLE handle, int64_t size, TFileSourceCopyOperationStatistics& statistics);
    void Write(const void* data, size_t count);
    void WriteToFile(const void* data, size_t count);
    void WriteToPlugin(const void* data, size_t count);
    [[noreturn]] void ReportAndAbort(const std::string& text);

    std::string m_archiveFileName;
    std::string m_basePath;
    std::string m_targetPath;
    TCallbacks m_callbacks;
    TWcxModule* m_module = nullptr;
    wcx::THandle m_packHandle = nullptr;
    HANDLE m_target = INVALID_HANDLE_VALUE;
    std::vector<unsigned char> m_buffer;
    std::vector<unsigned char> m_output;
    std::string m_headerArea;
    int32_t m_pluginResult = 0;
};

} // namespace filesources
