// A source of thirty made-up files, so that option pages can show real file views (columns, colours,
// fonts) without touching the disk. Every list made on one day shows the same files.
#pragma once

#include "filesources/FileSource.h"
#include "filesources/FileSourceListOperation.h"
#include "platform/rtl/DateTime.h"

#include <memory>
#include <string>
#include <string_view>

namespace filesources
{

// {C7D75C6D-38B6-4038-B3C4-4BB200A6FF28}; the local source's hook comes with TLocalFileSource.
class ISampleForConfigFileSource : public virtual IFileSource
{
protected:
    ~ISampleForConfigFileSource() override = default;
};

// The local date and time the lists are made for; the system clock unless a test sets its own (null
// restores it).
using TSampleClock = rtl::TDateTime (*)();
void SetSampleForConfigClock(TSampleClock clock) noexcept;

class TSampleForConfigFileSource
    : public TLocalFileSource
    , public ISampleForConfigFileSource
{
public:
    TSampleForConfigFileSource();

    bool SetCurrentWorkingDirectory(std::string_view) override { return true; }
    TFilePropertiesTypes GetSupportedFileProperties() const override;
    TFileSourceOperationTypes GetOperationsTypes() const override { return {fsoList}; }
    TFileSourceProperties GetProperties() const override { return {fspVirtual}; }
    // A file with empty attributes, size, times, link, owner, type and comment.
    static std::unique_ptr<TFile> CreateFile(std::string_view path);
    std::unique_ptr<TFile> CreateFileObject(std::string_view path) const override { return CreateFile(path); }
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;
    // Every path is the root.
    std::string GetRootDir(std::string_view path) const override { return std::string(path); }
    bool GetLocalName(const TFile&, std::string&) const override { return true; }

protected:
    ~TSampleForConfigFileSource() override = default;
};

class TSampleForConfigListOperation : public TFileSourceListOperation
{
public:
    TSampleForConfigListOperation(const IFileSourceRef& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TSampleForConfigListOperation"; }

protected:
    void MainExecute() override;
};

} // namespace filesources
