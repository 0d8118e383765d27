// Packing local files into an external archiver's archive with its "Add" template ("AddSelfExtract"
// for a self-extracting .exe), optionally through one tar file first, and moving them into the
// archive. A source file goes only after the command that packed it really succeeded: a crash or a
// stop keeps it and every file not yet packed. Windows only.
#pragma once

#include "filesources/archives/ArchiveCopyOperation.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/archives/MultiArchiveRunner.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace filesources
{

class TMultiArchiveCopyInOperation : public TArchiveCopyInOperation
{
public:
    TMultiArchiveCopyInOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                                 std::unique_ptr<TFiles> files, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TMultiArchiveCopyInOperation"; }

    std::string Password;
    std::string VolumeSize;
    std::string CustomParams;

    // The template chosen for this archive ("Add" or "AddSelfExtract").
    const std::string& CommandTemplate() const noexcept { return m_template; }

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    bool TarStep();

    TMultiArchiveFileSource* m_source;
    TMultiArchiveRunner m_runner;
    std::string m_template;
    // The selection itself while the tar file stands in for it.
    std::unique_ptr<TFiles> m_tarSources;
    bool m_lastSucceeded = false;
};

} // namespace filesources
