// A file source of our own that lists prepared files (optionally blocking until released) and
// computes folder sizes from a table, for the tests of the builder, the workers and loading.
#pragma once

#include "FileViewsTestSupport.h"
#include "filesources/FileSourceListOperation.h"
#include "filesources/FileSourceOperationKinds.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace fileviewstest
{

// The operations keep a reference to the source and the source creates them, so the name is needed
// first. The bodies that use the source's members follow after its class.
class TListingSource;

class TFakeListOperation : public TFileSourceListOperation
{
public:
    TFakeListOperation(TListingSource& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TFakeListOperation"; }

protected:
    void MainExecute() override;

private:
    TListingSource& m_source;
};

class TFakeStatisticsOperation : public TFileSourceCalcStatisticsOperation
{
public:
    TFakeStatisticsOperation(TListingSource& source, const TFiles& files);
    const char* ClassName() const noexcept override { return "TFakeStatisticsOperation"; }

protected:
    void MainExecute() override;

private:
    TListingSource& m_source;
};

class TListingSource : public TFileSource
{
public:
    TListingSource()
        : TFileSource("TListingSource")
    {
    }

    TFileSourceOperationTypes GetOperationsTypes() const override { return {fsoList, fsoCalcStatistics}; }
    TFileSourceProperties GetProperties() const override { return properties; }
    std::unique_ptr<TFile> CreateFileObject(std::string_view path) const override
    {
        auto file = std::make_unique<TFile>(path);
        file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(kArchive));
        return file;
    }
    std::string GetRootDir(std::string_view) const override { return "C:\\"; }
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override
    {
        // Counts listings when they are created, so one that is stopped or still blocked is
        // included.
        ++listings;
        return std::make_unique<TFakeListOperation>(*this, path);
    }
    std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles& files) override
    {
        return std::make_unique<TFakeStatisticsOperation>(*this, files);
    }

    // What a listing gives: copies of these, in this order.
    std::vector<std::unique_ptr<TFile>> files;
    // Replaces the prepared files. A name that starts with "d_" becomes a folder, any other an
    // ordinary file of size 0. The lock keeps a listing on another thread from copying a
    // half-built list.
    void SetNames(const std::vector<std::string>& names, std::string_view path = "C:\\dir\\")
    {
        std::lock_guard guard(lock);
        files.clear();
        for (const std::string& name : names)
            files.push_back(MakeFile(name, name.starts_with("d_") ? kDirectory : kArchive, 0, 45000.0, path));
    }
    // While set, a listing waits until it is cleared or the listing is stopped.
    std::atomic<bool> block{false};
    std::atomic<int> listings{0};
    TFileSourceProperties properties;
    // Folder name to size; a folder missing here fails.
    std::map<std::string, int64_t> sizes;
    // Guards `files`, which tests replace while a listing may be copying them.
    std::mutex lock;
};

inline TFakeListOperation::TFakeListOperation(TListingSource& source, std::string_view path)
    : TFileSourceListOperation(IFileSourceRef(&source), path)
    , m_source(source)
{
}

inline void TFakeListOperation::MainExecute()
{
    while (m_source.block.load())
    {
        // Called in each round so that a stopped listing leaves the loop even if `block` is never
        // cleared.
        CheckOperationState();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_files = std::make_unique<TFiles>(m_path);
    // Taken only after the wait, so a test can call SetNames while a listing is blocked; that
    // listing then gives the new names.
    std::lock_guard guard(m_source.lock);
    // Adds copies, so the prepared files stay in place for the next listing.
    for (const auto& file : m_source.files)
        m_files->Add(file->Clone());
}

inline TFakeStatisticsOperation::TFakeStatisticsOperation(TListingSource& source, const TFiles& files)
    : TFileSourceCalcStatisticsOperation(IFileSourceRef(&source), files.Clone())
    , m_source(source)
{
}

inline void TFakeStatisticsOperation::MainExecute()
{
    // Looks up the first file only, so a calculation covers one folder and needs at least one file
    // in its list.
    const auto found = m_source.sizes.find(Files()[0]->GetName());
    // A folder without an entry ends the operation as aborted, before any statistics are changed.
    if (found == m_source.sizes.end())
        throw EFileSourceOperationAborting();
    // Reads the current statistics, sets the size and writes them back, which leaves the other
    // values as they were.
    TStatistics statistics = RetrieveStatistics();
    statistics.Size = found->second;
    UpdateStatistics(statistics);
}

} // namespace fileviewstest
