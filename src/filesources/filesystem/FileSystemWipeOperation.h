// Wiping files of the local file system: every item is renamed to a random name, every file
// overwritten with three patterns a pass, flushed after each, truncated and deleted; links are removed
// without opening their targets. An item that fails after its rename gets its name back.
#pragma once

#include "digests/Isaac.h"
#include "filesources/Description.h"
#include "filesources/FileSourceOperationKinds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace filesources
{

// The setting "WipePassNumber", written by the settings load before operations start.
int32_t& WipePassNumber() noexcept;

class TFileSystemWipeOperation : public TFileSourceWipeOperation
{
public:
    TFileSystemWipeOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> filesToWipe);
    ~TFileSystemWipeOperation() override;

    const char* ClassName() const noexcept override { return "TFileSystemWipeOperation"; }

    // Read from the setting when created; below 1 nothing is overwritten.
    int32_t Passes;

protected:
    void Initialize() override;
    void MainExecute() override;

private:
    static constexpr size_t kBlockSize = 4096;

    void ProcessItem(const TFile& file);
    // True: try again.
    bool HandleError(const std::string& text);
    bool RenameToTemporary(const std::string& path, std::string& tempName);
    // After a failure past the rename; false when the item keeps its temporary name.
    bool RenameBack(const std::string& tempName, const std::string& path);
    bool WipeEntry(const std::string& path, bool directory, std::string& tempName);
    bool WipeFile(const std::string& path, int64_t size, std::string& tempName);
    bool OverwriteAndDelete(const std::string& tempName, int64_t size);
    bool RemoveTemporary(const std::string& tempName, bool directory);

    std::unique_ptr<TDescription> m_description;
    std::unique_ptr<TFiles> m_tree;
    TFileSourceWipeOperationStatistics m_statistics;
    bool m_skipAllErrors = false;
    int m_readOnlyAnswer = 0;
    digests::TIsaacState m_generator{};
    std::array<std::array<uint8_t, kBlockSize>, 3> m_patterns{};
};

} // namespace filesources
