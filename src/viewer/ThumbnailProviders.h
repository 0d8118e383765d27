// The thumbnail providers of lister plug-ins and of the Windows shell. Each answers a new picture or
// null, so that the thumbnail manager asks the next one; both run on the thumbnail threads.
#pragma once

#include "platform/framework/Canvas.h"

#include <windows.h>

#include <shobjidl.h>

#include <functional>
#include <memory>
#include <string>

namespace viewer
{

// The configured lister plug-ins, in their order: the first whose detect string takes the file and
// that exports a preview gives it. A plug-in not yet loaded is loaded on the main thread (a library's
// start-up runs where its windows will), and each call into a plug-in holds that plug-in's lock, so
// two threads are never inside one plug-in at once. A file that cannot be opened gets no preview.
std::unique_ptr<framework::Bitmap> WlxThumbnailProvider(const std::string& fileName, framework::Size size);

// Where the shell provider gets its two interfaces; tests put fakes in. Each answers an HRESULT and,
// on success, an interface the caller releases.
struct TShellThumbnailSources
{
    std::function<HRESULT(const std::wstring& path, IShellItemImageFactory** factory)> imageFactory;
    // The file's folder part (up to and including its last separator) and its name.
    std::function<HRESULT(const std::wstring& folder, const std::wstring& name, IExtractImage** extractor)>
        imageExtractor;
    // The image factory comes with Windows 6 (Vista).
    DWORD windowsMajorVersion = 0;
};
// The system's: the item's factory, then the folder's extractor.
const TShellThumbnailSources& SystemShellThumbnailSources();

// The shell's thumbnail bitmap (the caller owns it) or null: the image factory first, thumbnails
// only; failing that, the image extractor, whose extraction also follows a pending location.
HBITMAP ShellThumbnailHandle(const std::wstring& path, framework::Size size, const TShellThumbnailSources& sources);
// COM must be initialised on the calling thread.
std::unique_ptr<framework::Bitmap> ShellThumbnailProvider(const std::string& fileName, framework::Size size);

} // namespace viewer
