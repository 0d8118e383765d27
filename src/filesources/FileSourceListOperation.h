// The listing kind: a source lists one path into a file list that the caller takes.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSourceOperation.h"

#include <memory>
#include <string>
#include <string_view>

namespace filesources
{

class TFileSourceListOperation : public TFileSourceOperation
{
public:
    TFileSourceListOperation(const rtl::RefPtr<IFileSource>& fileSource, std::string_view path)
        : TFileSourceOperation(fileSource)
        , m_path(path)
    {
    }

    TFileSourceOperationType GetID() const noexcept override { return fsoList; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    const std::string& GetPath() const noexcept { return m_path; }
    // The listed files; the caller owns them from then on. Null before the listing.
    std::unique_ptr<TFiles> ReleaseFiles() noexcept { return std::move(m_files); }
    // The flat view: the files of the whole tree below the path, set before the listing runs.
    bool GetFlatView() const noexcept { return m_flatView; }
    void SetFlatView(bool flatView) noexcept { m_flatView = flatView; }

protected:
    void UpdateStatisticsAtStartTime() override {}

    std::string m_path;
    std::unique_ptr<TFiles> m_files;
    bool m_flatView = false;
};

} // namespace filesources
