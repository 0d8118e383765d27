// What a drop from another program brings: the dropped names turned into files of the local file
// system, and the drop parameters the main window's drop handling takes.
#pragma once

#include "fileviews/DragDrop.h"
#include "fileviews/FileView.h"

#include <memory>
#include <string>
#include <vector>

namespace fileviews
{

// Each name is a full path and makes its own file, so names from several folders stay the files they
// name; the list's path is the first name's folder. Raises EFileNotFound for a name that is gone.
std::unique_ptr<TFiles> CreateDroppedFiles(const std::vector<std::string>& fullPaths);

// The parameters of a drop from another program on `target`: no source panel, into directories.
std::unique_ptr<TDropParams> MakeExternalDropParams(const std::vector<std::string>& fullPaths, TDragDropEffect effect,
                                                    framework::Point screenPoint, TFileView& target);

} // namespace fileviews
