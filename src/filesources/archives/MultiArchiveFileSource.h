// An archive shown as a file source through an external archiver of "multiarc.ini": its "List"
// command is run once, every entry it lists is kept in memory and indexed by folder, and listing,
// counting, statistics and the selection of entries for the other operations work on that copy.
// Entry names are outside input and pass the same read rule as the packer plug-ins' before anything
// sees them. Windows only (the listing runs a process).
#pragma once

#include "filesources/FileSourceListOperation.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "filesources/archives/MultiArchiveParser.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#undef CreateFile

namespace filesources
{

class TMultiArcItem;
class TOutputParser;

using TArchiveItems = std::vector<std::unique_ptr<TArchiveItem>>;

// {71BF41D3-1E40-4E84-83BB-B6D3E0DEB6FC}; the archive side comes with TArchiveFileSource.
class IMultiArchiveFileSource : public virtual IFileSource
{
public:
    virtual std::string GetPassword() const = 0;
    // Copies of every entry, made under the list's lock.
    virtual TArchiveItems CopyArchiveEntries() const = 0;
    virtual const TMultiArcItem& GetArchiverItem() const = 0;
    virtual bool FileIsLink(const TArchiveItem& item) const = 0;
    virtual bool FileIsDirectory(const TArchiveItem& item) const = 0;
    // The selection (files and folders of this source) expanded into the entries it stands for, in
    // list order; `newFiles` has the selection's path. `fileMask` is ";"-separated, "*.*" or "*" all.
    virtual void FillAndCount(const std::string& fileMask, const TFiles& files, bool countDirectories,
                              std::unique_ptr<TFiles>& newFiles, int64_t& filesCount, int64_t& filesSize) const = 0;

protected:
    ~IMultiArchiveFileSource() override = default;
};

using IMultiArchiveFileSourceRef = rtl::RefPtr<IMultiArchiveFileSource>;

class TMultiArchiveFileSource
    : public TArchiveFileSource
    , public IMultiArchiveFileSource
{
public:
    // Each logs "Found registered addon" on success and answers null when no enabled archiver fits.
    // They raise what the constructor raises.
    static IArchiveFileSourceRef CreateByArchiveContent(const IFileSourceRef& parent, std::string_view archiveName);
    static IArchiveFileSourceRef CreateByArchiveType(const IFileSourceRef& parent, std::string_view archiveName,
                                                     std::string_view archiveType, bool includeHidden);
    static IArchiveFileSourceRef CreateByArchiveName(const IFileSourceRef& parent, std::string_view archiveName,
                                                     bool includeHidden);
    static bool CheckAddonByName(std::string_view archiveName);
    static std::unique_ptr<TFile> CreateFileFromArchiveItem(std::string_view path, const TArchiveItem& item,
                                                            uint32_t formMode);

    // The source keeps a copy of the item: the configuration may change while it lives. Raises
    // EFileSourceException "Cannot open existing file" for an archive that exists but does not open or
    // list; a missing archive (one being made) gives an empty source.
    TMultiArchiveFileSource(IFileSourceRef parent, std::string_view archiveName, const TMultiArcItem& archiver);
    ~TMultiArchiveFileSource() override;

    std::string GetArchiverName() const override;
    TFileSourceOperationTypes GetOperationsTypes() const override;
    TFileSourceProperties GetProperties() const override;
    TFilePropertiesTypes GetSupportedFileProperties() const override;
    bool SetCurrentWorkingDirectory(std::string_view path) override;

    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef& sourceFileSource,
                                                                const TFiles& sourceFiles,
                                                                std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& targetFileSource,
                                                                 const TFiles& sourceFiles,
                                                                 std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateDeleteOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& file, std::string_view currentPath,
                                                                 std::string_view verb) override;
    std::unique_ptr<TFileSourceOperation> CreateTestArchiveOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles& files) override;

    std::string GetPassword() const override;
    TArchiveItems CopyArchiveEntries() const override;
    const TMultiArcItem& GetArchiverItem() const override { return m_archiver; }
    bool FileIsLink(const TArchiveItem& item) const override { return (item.Attributes & m_linkAttribute) != 0; }
    bool FileIsDirectory(const TArchiveItem& item) const override
    {
        return (item.Attributes & m_directoryAttribute) != 0;
    }
    void FillAndCount(const std::string& fileMask, const TFiles& files, bool countDirectories,
                      std::unique_ptr<TFiles>& newFiles, int64_t& filesCount, int64_t& filesSize) const override;

    // Copies of the entries directly in the folder ('\'-prefixed, trailing '\').
    TArchiveItems EntriesIn(std::string_view folder) const;
    // The listed names the read rule left out (a ".." part, nothing left once cleaned), as listed.
    std::vector<std::string> RefusedNames() const;
    // Counts the entries at any depth below the folder into the record.
    void CountBelow(std::string_view folder, TFileSourceCalcStatisticsOperationStatistics& statistics) const;

protected:
    void DoReload(const TPathsArray& paths) override;

private:
    void ReadArchive();
    // The operation classes the dialogs ask for their frames.
    void SetMultiArchiveOperationClasses();
    void AddEntry(std::unique_ptr<TArchiveItem> item);

    const std::unique_ptr<TMultiArcItem> m_archiverCopy;
    const TMultiArcItem& m_archiver;
    mutable std::mutex m_passwordLock;
    std::string m_password;
    std::unique_ptr<TOutputParser> m_outputParser;
    mutable std::mutex m_listLock;
    TArchiveItems m_entries;
    // Folder ("" the root, else "a\b", as listed) to the indexes of the entries directly in it.
    std::unordered_map<std::string, std::vector<size_t>> m_byFolder;
    // While reading only.
    std::unordered_map<std::string, bool> m_existingFolders;
    std::vector<std::string> m_existingOrder;
    std::unordered_map<std::string, bool> m_listedFolders;
    TArchiveItems m_reading;
    std::vector<std::string> m_refusedReading;
    std::vector<std::string> m_refused;
    uint32_t m_linkAttribute = 0x400;
    uint32_t m_directoryAttribute = 0x10;
};

class TMultiArchiveListOperation : public TFileSourceListOperation
{
public:
    TMultiArchiveListOperation(const IFileSourceRef& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TMultiArchiveListOperation"; }

protected:
    void MainExecute() override;
};

class TMultiArchiveCalcStatisticsOperation : public TFileSourceCalcStatisticsOperation
{
public:
    TMultiArchiveCalcStatisticsOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files);
    const char* ClassName() const noexcept override { return "TMultiArchiveCalcStatisticsOperation"; }

protected:
    void MainExecute() override;
};

class TMultiArchiveExecuteOperation : public TFileSourceExecuteOperation
{
public:
    using TFileSourceExecuteOperation::TFileSourceExecuteOperation;
    const char* ClassName() const noexcept override { return "TMultiArchiveExecuteOperation"; }

protected:
    void MainExecute() override;
};

// The back end start-up registers after the packer plug-ins.
void RegisterMultiArchiveBackEnd();
bool MultiArchiveBackEndRegistered() noexcept;

} // namespace filesources
