// Opening a file the user chose in a panel: a shell link to a folder leads the panel there, anything
// else opens with its associated program in the panel's folder, and the verb "properties" shows the
// system's properties sheet. Outcomes reach the caller only through the result kind.
#pragma once

#include "filesources/FileSourceOperationKinds.h"

#include <functional>
#include <string>

namespace filesources
{

// The shell calls of the operation; the properties sheet is the OS form helpers' to fill, tests
// replace both.
struct TExecuteOperationHooks
{
    std::function<bool(const std::string& path)> openWithAssociatedProgram;
    std::function<void(const IFileSourceRef& fileSource, const TFiles& files)> showFilePropertiesDialog;
};

// Returns the hooks before; an empty member keeps the system's call (none for the properties sheet).
TExecuteOperationHooks SetExecuteOperationHooks(TExecuteOperationHooks hooks);

class TFileSystemExecuteOperation : public TFileSourceExecuteOperation
{
public:
    TFileSystemExecuteOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFile> file,
                                std::string_view currentPath, std::string_view verb);

    const char* ClassName() const noexcept override { return "TFileSystemExecuteOperation"; }

protected:
    // The hourglass while the shell starts the program (in the main thread, where the operation runs).
    void Initialize() override;
    void Finalize() override;
    void MainExecute() override;
};

} // namespace filesources
