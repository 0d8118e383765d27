// What the operation kinds take from the commands: preparing two files as local copies for a tool
// (the comparer) and opening a file in the viewer or the editor. The commands plug in here; without them nothing
// opens.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"

#include <functional>
#include <string>

namespace filesources
{

// Receives the two prepared one-entry lists.
using TToolDataCallback = std::function<void(const TFiles& files1, const TFiles& files2)>;

struct TCommandServices
{
    // Makes both files available locally (copying them out of a source that isn't local), then calls
    // the callback with them.
    std::function<void(const IFileSourceRef& fileSource1, const TFile& file1, const IFileSourceRef& fileSource2,
                       const TFile& file2, const TToolDataCallback& callback, bool modal)>
        prepareToolData;
    // The callback that opens the comparer on two prepared files.
    TToolDataCallback showDifferByGlobList;
    // Opens the file in the configured viewer.
    std::function<void(const std::string& fileName)> showViewerByGlob;
    // Opens the file in the configured external editor, or the program's own when none is set.
    std::function<void(const std::string& fileName)> showEditorByGlob;
};

// Main thread.
void SetCommandServices(TCommandServices services);
const TCommandServices& CommandServices();

} // namespace filesources
