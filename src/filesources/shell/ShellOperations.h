// The operations of the shell namespace source: listing walks the shell's folders itself; copy,
// move, delete and rename are each one run of the shell's IFileOperation with the program's progress
// sink; a new folder goes through the source's CreateFolder; execute opens an item with its default
// action, its properties sheet, or sends the panel to a drive's own path; counting walks the
// folders. Every operation works in a COM apartment of its own thread and gets its shell objects
// there.
#pragma once

#include "filesources/FileSourceListOperation.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceSetFilePropertyOperation.h"
#include "filesources/shell/ComPtr.h"
#include "filesources/shell/ShellFileSource.h"
#include "filesources/shell/ShellFileSourceUtil.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <memory>
#include <string>
#include <string_view>

namespace filesources::shell
{

class TShellListOperation final : public TFileSourceListOperation
{
public:
    TShellListOperation(const IFileSourceRef& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TShellListOperation"; }

protected:
    void MainExecute() override;

private:
    void ListRoot();
    void ListFolder(IShellFolder2* folder, SHCONTF flags);
};

// Copy inside the source, copy in (local files by full path into a folder of the source) and copy
// out (items into a local folder): one IFileOperation run each.
class TShellCopyOperation : public TFileSourceCopyOperation
{
public:
    TShellCopyOperation(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                        const TFiles& sourceFiles, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TShellCopyOperation"; }

protected:
    TShellCopyOperation(TFileSourceOperationType kind, const IFileSourceRef& sourceFileSource,
                        const IFileSourceRef& targetFileSource, const TFiles& sourceFiles, std::string_view targetPath);
    void Initialize() override;
    void MainExecute() override;

private:
    IShellFileSource& m_shellSource;
    TComPtr<IFileOperation> m_fileOperation;
    TItemList m_items;
    TComPtr<IShellItem> m_targetFolder;
    TFileSourceCopyOperationStatistics m_statistics;
};

class TShellCopyInOperation final : public TShellCopyOperation
{
public:
    TShellCopyInOperation(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                          const TFiles& sourceFiles, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TShellCopyInOperation"; }
};

class TShellCopyOutOperation final : public TShellCopyOperation
{
public:
    TShellCopyOutOperation(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                           const TFiles& sourceFiles, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TShellCopyOutOperation"; }
};

class TShellMoveOperation final : public TFileSourceMoveOperation
{
public:
    TShellMoveOperation(const IFileSourceRef& source, const TFiles& sourceFiles, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TShellMoveOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;

private:
    IShellFileSource& m_shellSource;
    TComPtr<IFileOperation> m_fileOperation;
    TItemList m_items;
    TComPtr<IShellItem> m_targetFolder;
    TFileSourceCopyOperationStatistics m_statistics;
};

// Deletes for good (no undo flag, so nothing goes to the recycle bin); the recycle bin's source
// uses it too.
class TShellDeleteOperation final : public TFileSourceDeleteOperation
{
public:
    TShellDeleteOperation(const IFileSourceRef& source, const TFiles& files);
    const char* ClassName() const noexcept override { return "TShellDeleteOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;

private:
    TComPtr<IFileOperation> m_fileOperation;
    TItemList m_items;
    TFileSourceDeleteOperationStatistics m_statistics;
};

class TShellCreateDirectoryOperation final : public TFileSourceCreateDirectoryOperation
{
public:
    TShellCreateDirectoryOperation(const IFileSourceRef& source, std::string_view basePath,
                                   std::string_view directoryPath);
    const char* ClassName() const noexcept override { return "TShellCreateDirectoryOperation"; }

protected:
    void MainExecute() override;
};

class TShellExecuteOperation final : public TFileSourceExecuteOperation
{
public:
    TShellExecuteOperation(const IFileSourceRef& source, const TFile& file, std::string_view currentPath,
                           std::string_view verb);
    const char* ClassName() const noexcept override { return "TShellExecuteOperation"; }

protected:
    void MainExecute() override;

private:
    bool ShowProperties() noexcept;
};

// Renames only; each file is one RenameItem run.
class TShellSetFilePropertyOperation final : public TFileSourceSetFilePropertyOperation
{
public:
    TShellSetFilePropertyOperation(const IFileSourceRef& source, const TFiles& files,
                                   const TFileProperties& newProperties);
    const char* ClassName() const noexcept override { return "TShellSetFilePropertyOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;
    TSetFilePropertyResult SetNewProperty(TFile& file, TFileProperty& newProperty) override;

private:
    TComPtr<IFileOperation> m_fileOperation;
    TItemList m_items;
    TFileSourceSetFilePropertyOperationStatistics m_statistics;
    size_t m_index = 0;
};

class TShellCalcStatisticsOperation final : public TFileSourceCalcStatisticsOperation
{
public:
    TShellCalcStatisticsOperation(const IFileSourceRef& source, const TFiles& files);
    const char* ClassName() const noexcept override { return "TShellCalcStatisticsOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;

private:
    void ProcessFile(const TFile& file);
    void CountSubTree(IShellFolder2* folder, PCUITEMID_CHILD item);

    IShellFileSource& m_shellSource;
    TFileSourceCalcStatisticsOperationStatistics m_statistics;
};

} // namespace filesources::shell
