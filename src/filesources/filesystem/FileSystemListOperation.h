// Listing one folder of the local file system into a file list, or, for the flat view, the files of
// the whole tree below it. The list operations of the network, recycle-bin and WSL sources derive
// from it.
#pragma once

#include "filesources/FileSourceListOperation.h"

#include <string>
#include <string_view>

namespace filesources
{

class TFlatViewGuard;

class TFileSystemListOperation : public TFileSourceListOperation
{
public:
    // `path` is a folder ending with a delimiter; the entries get it as their path.
    TFileSystemListOperation(const rtl::RefPtr<IFileSource>& fileSource, std::string_view path);
    const char* ClassName() const noexcept override { return "TFileSystemListOperation"; }

protected:
    // Runs on the calling thread (a view's worker or the caller's own). A stop request raises the
    // aborting exception at the next entry; the part listed so far stays in the result.
    void MainExecute() override;

private:
    // `folder` ends with a delimiter; `realFolder` is the same folder with links resolved.
    void ListFlat(const std::string& folder, const std::string& realFolder, TFlatViewGuard& guard);
};

} // namespace filesources
