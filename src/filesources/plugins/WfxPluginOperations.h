// The operations of a file-system plug-in's source besides listing and the transfers: deleting,
// making a directory, setting names, attributes and times, executing and counting. Each calls the
// plug-in through the source's module and brackets its work with "FsStatusInfo". Windows only.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceSetFilePropertyOperation.h"
#include "filesources/plugins/WfxPluginFileSource.h"

#include <memory>
#include <string>
#include <string_view>

namespace filesources
{

// What the plug-in is told of a remote file before a transfer or a rename: its size, its last-write
// time in UTC (the no-time value when unknown) and its attribute word.
wfx::TRemoteInfo WfxRemoteInfo(const TFile& file);
// A date-time as the plug-in's UTC file time; the no-time value past the largest date-time.
wfx::TFileTime WfxFileTimeOf(rtl::TDateTime value);

class TWfxPluginDeleteOperation : public TFileSourceDeleteOperation
{
public:
    TWfxPluginDeleteOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files);
    const char* ClassName() const noexcept override { return "TWfxPluginDeleteOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    void ProcessFile(const TFile& file);

    IWfxPluginFileSourceRef m_source;
    std::unique_ptr<TFiles> m_flat;
    int m_readOnlyAnswer = 0; // 0 ask, 1 all, 2 skip all
    bool m_skipErrors = false;
};

class TWfxPluginCreateDirectoryOperation : public TFileSourceCreateDirectoryOperation
{
public:
    TWfxPluginCreateDirectoryOperation(const IFileSourceRef& source, std::string_view basePath,
                                       std::string_view directoryPath);
    const char* ClassName() const noexcept override { return "TWfxPluginCreateDirectoryOperation"; }

protected:
    void MainExecute() override;

private:
    IWfxPluginFileSourceRef m_source;
};

class TWfxPluginSetFilePropertyOperation : public TFileSourceSetFilePropertyOperation
{
public:
    TWfxPluginSetFilePropertyOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files,
                                       TFileProperties newProperties);
    const char* ClassName() const noexcept override { return "TWfxPluginSetFilePropertyOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;
    TSetFilePropertyResult SetNewProperty(TFile& file, TFileProperty& newProperty) override;

private:
    IWfxPluginFileSourceRef m_source;
    std::unique_ptr<TFiles> m_recursive; // the files below the targets, when recursive
    int64_t m_total = 0;
};

class TWfxPluginExecuteOperation : public TFileSourceExecuteOperation
{
public:
    TWfxPluginExecuteOperation(const IFileSourceRef& source, std::unique_ptr<TFile> file, std::string_view currentPath,
                               std::string_view verb);
    const char* ClassName() const noexcept override { return "TWfxPluginExecuteOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    IWfxPluginFileSourceRef m_source;
};

class TWfxPluginCalcStatisticsOperation : public TFileSourceCalcStatisticsOperation
{
public:
    TWfxPluginCalcStatisticsOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files);
    const char* ClassName() const noexcept override { return "TWfxPluginCalcStatisticsOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    void Process(const TFile& file, TStatistics& statistics);

    IWfxPluginFileSourceRef m_source;
};

} // namespace filesources
