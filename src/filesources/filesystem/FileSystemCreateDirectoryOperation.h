// Making a folder with every missing folder above it, as the make-directory command asks; what
// exists already, or cannot be made, is told in a one-button message.
#pragma once

#include "filesources/FileSourceOperationKinds.h"

namespace filesources
{

class TFileSystemCreateDirectoryOperation : public TFileSourceCreateDirectoryOperation
{
public:
    TFileSystemCreateDirectoryOperation(const IFileSourceRef& fileSource, std::string_view basePath,
                                        std::string_view directoryPath);

    const char* ClassName() const noexcept override { return "TFileSystemCreateDirectoryOperation"; }

protected:
    void MainExecute() override;
};

} // namespace filesources
