// Found files shown flat under a root of their own, over the source that was searched; and the flat
// view, which shows a view's selected files and every file beneath its selected folders in place of
// the folder. Both list the whole tree and hand the work on the files to the real source.
#pragma once

#include "filesources/FileSourceManager.h"
#include "filesources/MultiListFileSource.h"

namespace filesources
{

// {5076D4C2-3AB8-4029-9318-0AF115F7FDDD}
class ISearchResultFileSource : public virtual IMultiListFileSource
{
protected:
    ~ISearchResultFileSource() override = default;
};

class TSearchResultFileSource
    : public TMultiListFileSource
    , public virtual ISearchResultFileSource
{
public:
    TSearchResultFileSource();

    // Only the root can be entered.
    bool SetCurrentWorkingDirectory(std::string_view path) override;
    TFileSourceProcessor* GetProcessor() const override;
    // Never offers the flat view inside itself, and never stands at the top level.
    TFileSourceProperties GetProperties() const override;
    // Shaped like a local file: the found files are those of a file system.
    std::unique_ptr<TFile> CreateFileObject(std::string_view path) const override;
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;
    // "\\\Search result\" whatever the path.
    std::string GetRootDir(std::string_view path) const override;
    bool GetLocalName(const TFile& file, std::string& localPath) const override;

protected:
    explicit TSearchResultFileSource(std::string className);
};

class TFlatViewFileSource : public TSearchResultFileSource
{
public:
    TFlatViewFileSource();

    bool SetCurrentWorkingDirectory(std::string_view) override { return true; }
    // Every path of a flat view is its root.
    bool IsPathAtRoot(std::string_view) const override { return true; }
    std::string GetRootDir(std::string_view path) const override;
};

// Lists every file of the tree, depth first, at the root; nothing at any other path.
class TSearchResultListOperation : public TFileSourceListOperation
{
public:
    TSearchResultListOperation(const IFileSourceRef& fileSource, std::string_view path);
    const char* ClassName() const noexcept override { return "TSearchResultListOperation"; }

protected:
    void MainExecute() override;

private:
    ISearchResultFileSource* m_searchResultSource = nullptr;
};

// Moving out of a search result is decided as if the real source were the source.
class TSearchResultFileSourceProcessor : public TDefaultFileSourceProcessor
{
public:
    void ConsultBeforeOperate(TFileSourceConsultParams& params) override;
};

} // namespace filesources
