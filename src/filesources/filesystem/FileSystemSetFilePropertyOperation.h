// Changing the names, attributes and times of local files and folders, optionally for everything
// below the selected folders; a new name that exists already is asked about or refused.
#pragma once

#include "filesources/Description.h"
#include "filesources/FileSourceSetFilePropertyOperation.h"
#include "foundation/FileTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace filesources
{

class TFileSystemSetFilePropertyOperation : public TFileSourceSetFilePropertyOperation
{
public:
    TFileSystemSetFilePropertyOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> targetFiles,
                                        TFileProperties newProperties);
    ~TFileSystemSetFilePropertyOperation() override;

    const char* ClassName() const noexcept override { return "TFileSystemSetFilePropertyOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;
    TSetFilePropertyResult SetNewProperty(TFile& file, TFileProperty& newProperty) override;

private:
    TSetFilePropertyResult RenameItem(TFile& file, const std::string& newName);
    // The answer for an existing target: fsourOverwrite, fsourSkip or fsourAbort.
    TFileSourceOperationUIResponse AskExistingTarget(const TFile& file, const std::string& oldPath,
                                                     const std::string& newName,
                                                     const foundation::TFileAttributeDataEx& existing);
    TFileSourceOperationUIResponse ByRememberedAnswer(const TFile& file,
                                                      const foundation::TFileAttributeDataEx& existing) const;
    void OnCompareAction(TFileSourceOperationUIAction action);

    TStatistics m_statistics;
    std::unique_ptr<TDescription> m_description;
    std::unique_ptr<TFiles> m_builtTree; // with Recursive
    const TFiles* m_tree = nullptr;
    TFileSourceOperationUIResponse m_fileExistsAnswer = fsourInvalid;
    TFileSourceOperationUIResponse m_directoryExistsAnswer = fsourInvalid;
    const TFile* m_compareItem = nullptr;
    std::string m_compareTarget;
};

} // namespace filesources
