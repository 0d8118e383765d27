/*
 * Binds the search to the real system: folder listings, single entries, links and temporary
 * folders go through the foundation functions, and one call gathers all services a search takes. A
 * folder is opened as a listing that holds its find handle until it is destroyed, and its entries
 * are copied out one at a time. The file system object has no state of its own and is created once
 * on first use. Settings are read as plain values when the services are built, while the packers
 * and file objects are passed as pointers the search does not own.
 */
#include "config/ConfigKeys.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/DirectoryEnumeration.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/OperationLog.h"
#include "foundation/RunningPrograms.h"
#include "tools/search/FindThread.h"

#include <algorithm>

namespace search
{
namespace
{

void FillEntry(const foundation::TSearchRecEx& rec, TFindEntry& entry)
{
    entry.Name = rec.Name;
    entry.Attr = rec.Attr;
    entry.Size = rec.Size;
    entry.Time = rec.Time;
}

// Reads one entry ahead: the constructor fetches the first entry, and Next hands out the one held
// before fetching the following. An error in the middle of a listing therefore looks the same as
// its end.
class TSystemListing final : public TFindListing
{
public:
    explicit TSystemListing(const std::string& folder)
    {
        std::string pattern = folder;
        // "C:\work" becomes "C:\work\*", while "C:\" gets no second separator.
        if (pattern.empty() || (pattern.back() != '\\' && pattern.back() != '/'))
            pattern += '\\';
        pattern += '*';
        m_pending = foundation::FindFirst(pattern, 0, m_rec) == 0;
        m_opened = m_pending;
    }
    ~TSystemListing() override { foundation::FindClose(m_rec); }
    bool Opened() const noexcept { return m_opened; }

    bool Next(TFindEntry& entry) override
    {
        if (!m_pending)
            return false;
        // The copy must come before FindNext, which reuses the same record.
        FillEntry(m_rec, entry);
        m_pending = foundation::FindNext(m_rec) == 0;
        return true;
    }

private:
    foundation::TSearchRecEx m_rec;
    bool m_pending = false;
    bool m_opened = false;
};

class TSystemFindFileSystem final : public TFindFileSystem
{
public:
    std::unique_ptr<TFindListing> List(const std::string& folder) override
    {
        auto listing = std::make_unique<TSystemListing>(folder);
        if (!listing->Opened())
            return nullptr;
        return listing;
    }

    bool GetEntry(const std::string& path, TFindEntry& entry) override
    {
        // A drive's root has no entry of its own to find.
        if (path.size() == 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'))
        {
            // The entry is filled in even when the drive is not there, so only the return value
            // tells whether it exists.
            entry = {path, kFindAttrDirectory, 0, 0};
            return foundation::FileGetAttr(path) != INVALID_FILE_ATTRIBUTES;
        }
        foundation::TSearchRecEx rec;
        const bool found = foundation::FindFirst(path, 0, rec) == 0;
        if (found)
            FillEntry(rec, entry);
        foundation::FindClose(rec);
        return found;
    }

    std::string ResolveLinkChain(const std::string& path) override { return foundation::ResolveLinkChain(path); }

    std::string CreateTempFolder(const std::string& parent) override
    {
        std::string base = parent.empty() ? foundation::GetProgramTempDir() : parent;
        if (!base.empty() && base.back() != '\\')
            base += '\\';
        const std::string folder = foundation::MakeTempFileName(base, "tmp");
        if (folder.empty() || !foundation::CreateDirectory(folder))
            return {};
        return folder;
    }

    void RemoveFile(const std::string& path) override
    {
        // Windows refuses to delete a read-only file, so the attributes are reset first.
        foundation::FileSetAttr(path, FILE_ATTRIBUTE_NORMAL);
        foundation::DeleteFile(path);
    }

    void RemoveFolder(const std::string& path) override
    {
        // Only what an extraction left: files under our own names, no sub-folders.
        std::vector<std::string> names;
        if (auto listing = List(path))
        {
            TFindEntry entry;
            while (listing->Next(entry))
                if ((entry.Attr & kFindAttrDirectory) == 0)
                    names.push_back(path + '\\' + entry.Name);
        }
        // Deleting starts after the listing has gone out of scope. That closes its find handle,
        // which would otherwise keep the folder from being removed, and no file vanishes while the
        // folder is still being read.
        for (const std::string& name : names)
            RemoveFile(name);
        foundation::RemoveDirectory(path);
    }
};

} // namespace

TFindFileSystem& SystemFindFileSystem()
{
    static TSystemFindFileSystem system;
    return system;
}

TFindServices ProgramFindServices()
{
    TFindServices services;
    services.fileSystem = &SystemFindFileSystem();
    services.contentFiles = &SystemContentFiles();
    // Without installed settings the content options and log options keep the defaults of their
    // structures.
    if (const config::TMainSettings* settings = FindSettings())
    {
        // A configured size of zero or less is raised to 1, so a buffer is never empty.
        services.content.BufferSize = std::max(settings->fileOperationsBufferSize, 1);
        services.content.HashBufferSize = std::max(settings->fileOperationsHashBufferSize, 1);
        services.content.UseMmapInSearch = settings->fileOperationsUseMmapInSearch;
        services.logOptions = settings->logOptions;
    }
    services.logError = [](const std::string& line) { foundation::LogWrite(line, foundation::lmtError, false, true); };
    services.packers = &filesources::ConfiguredPackerPlugins();
    services.tempFolder = foundation::GetProgramTempDir();
    services.contentPlugins = [](const TSearchTemplateRec& record, const std::string& folder, const TFindEntry& entry)
    {
        std::string path = folder;
        if (path.empty() || path.back() != '\\')
            path += '\\';
        try
        {
            // The file object is built anew from disk for each call. An entry that gives no file,
            // or throws because it has vanished, counts as not matching instead of ending the
            // search.
            const std::unique_ptr<filesources::TFile> file = filesources::FileFromDisk(path + entry.Name);
            return file != nullptr && CheckContentPlugins(record, *file);
        }
        catch (const std::exception&)
        {
            return false; // gone meanwhile
        }
    };
    return services;
}

} // namespace search
