// Deleting entries from a packer-plug-in archive with one "DeleteFiles" call, and testing the
// selected entries with one walk through the archive. Windows only.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/archives/WcxArchiveFileSource.h"

#include <cstdint>
#include <memory>
#include <string>

namespace filesources
{

class TWcxArchiveDeleteOperation : public TFileSourceDeleteOperation
{
public:
    TWcxArchiveDeleteOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files);
    const char* ClassName() const noexcept override { return "TWcxArchiveDeleteOperation"; }
    static void ClearCurrentOperation() noexcept;
    // The file counters serve as a percentage bar.
    static void ApplyProgress(TFileSourceDeleteOperationStatistics& statistics, int32_t size) noexcept;
    bool ReportProgress(const std::string* fileName, int32_t size);
    // Every entry's path without the leading '\', a folder's with "\*.*", each followed by a NUL,
    // then one more.
    static std::string DeleteList(const TFiles& files);

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    TWcxArchiveFileSource* m_source;
    bool m_registered = false;
};

class TWcxArchiveTestArchiveOperation : public TFileSourceTestArchiveOperation
{
public:
    TWcxArchiveTestArchiveOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files);
    const char* ClassName() const noexcept override { return "TWcxArchiveTestArchiveOperation"; }
    static void ClearCurrentOperation() noexcept;
    bool ReportProgress(const std::string* fileName, int32_t size);

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    TWcxArchiveFileSource* m_source;
    bool m_needsConnection = false;
};

} // namespace filesources
