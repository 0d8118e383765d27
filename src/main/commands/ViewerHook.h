// How the commands reach the program's viewer window, which stands above them: start-up fills the hook.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace commands
{

// Opens a viewer window on full paths; `mode` 0 takes the viewer's own setting, 1 text, 2 binary,
// 3 hex and 6 decimal force that mode for the first file.
using TShowViewer = std::function<void(const std::vector<std::string>& fileNames, int mode)>;
void SetShowViewer(TShowViewer show);
// Empty until start-up filled it.
const TShowViewer& ShowViewerHook();

} // namespace commands
