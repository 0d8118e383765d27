// Deleting entries from an external archiver's archive and testing it: the selection expanded into
// entries, the "Delete" or "Test" template run once for all of them (or once an entry with "%F"),
// each exit code checked against the template's error level. Neither passes a password. Windows only.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/archives/MultiArchiveRunner.h"

#include <cstdint>
#include <memory>
#include <string>

namespace filesources
{

class TMultiArchiveDeleteOperation : public TFileSourceDeleteOperation
{
public:
    TMultiArchiveDeleteOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files);
    const char* ClassName() const noexcept override { return "TMultiArchiveDeleteOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    TMultiArchiveFileSource* m_source;
    std::unique_ptr<TFiles> m_fullFilesTree;
    TMultiArchiveRunner m_runner;
};

class TMultiArchiveTestArchiveOperation : public TFileSourceTestArchiveOperation
{
public:
    TMultiArchiveTestArchiveOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files);
    const char* ClassName() const noexcept override { return "TMultiArchiveTestArchiveOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    TMultiArchiveFileSource* m_source;
    std::unique_ptr<TFiles> m_fullFilesTree;
    TMultiArchiveRunner m_runner;
};

// The source of an operation, as the external-archiver source; raises for any other.
TMultiArchiveFileSource& MultiArchiveSourceOf(const IFileSourceRef& source);

} // namespace filesources
