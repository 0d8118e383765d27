// Vector pictures (SVG, SVGZ) rendered to bitmaps of any size: for the viewer, the thumbnails and the
// icon themes' scalable icons. One reader serves the process: librsvg with cairo when those libraries
// sit in the program folder, else our own reader over the nanosvg kit.
#pragma once

#include "platform/framework/Canvas.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace viewer
{

class TVectorReader
{
public:
    virtual ~TVectorReader() = default;
    // A new bitmap of the picture rendered for `width` x `height`, or null when it does not parse.
    virtual std::unique_ptr<framework::Bitmap> CreateBitmapFromStream(std::span<const std::uint8_t> bytes, int width,
                                                                      int height) const = 0;
    virtual std::unique_ptr<framework::Bitmap> CreateBitmap(const std::string& fileName, int width, int height) const;
    // The picture at its own size.
    virtual std::unique_ptr<framework::Bitmap> ReadOwnSize(std::span<const std::uint8_t> bytes) const = 0;
    virtual bool IsLibrsvg() const noexcept { return false; }
};

// The reader over the nanosvg kit: the picture fitted into the asked size, its aspect kept.
class TRVReaderSVG final : public TVectorReader
{
public:
    std::unique_ptr<framework::Bitmap> CreateBitmapFromStream(std::span<const std::uint8_t> bytes, int width,
                                                              int height) const override;
    std::unique_ptr<framework::Bitmap> ReadOwnSize(std::span<const std::uint8_t> bytes) const override;
};

class TVectorImage
{
public:
    static void RegisterReaderClass(std::shared_ptr<const TVectorReader> reader);
    // Null until start-up registered one.
    static std::shared_ptr<const TVectorReader> ReaderClass();
    static std::unique_ptr<framework::Bitmap> CreateBitmap(const std::string& fileName, int width, int height);
    static std::unique_ptr<framework::Bitmap> CreateBitmapFromStream(std::span<const std::uint8_t> bytes, int width,
                                                                     int height);
    // The file's picture at its own size, as the viewer shows it.
    static std::unique_ptr<framework::Bitmap> LoadOwnSize(const std::string& fileName);
};

// Whether the file's extension is one of the vector class's ("svg;svgz"), in any case.
bool IsVectorImageFile(const std::string& fileName);

// The librsvg reader when "librsvg-2-2.dll", "libcairo-2.dll" and "libgobject-2.0-0.dll" load from
// `libraryFolder` with all twelve functions; null otherwise. The libraries stay loaded.
std::shared_ptr<const TVectorReader> LoadLibrsvgReader(const std::string& libraryFolder);

// Start-up: the librsvg reader from the program folder when it loads, else ours. Returns the reader
// that serves; its thumbnail provider is RsvgThumbnailProvider (the first of all) or SvgThumbnailProvider
// (after the plug-ins' and the shell's).
std::shared_ptr<const TVectorReader> RegisterVectorImages(const std::string& libraryFolder);

// The thumbnail providers: librsvg's fits the picture into the size without enlarging it; ours renders
// for exactly the size. Both answer null for other files.
std::unique_ptr<framework::Bitmap> RsvgThumbnailProvider(const std::string& fileName, framework::Size size);
std::unique_ptr<framework::Bitmap> SvgThumbnailProvider(const std::string& fileName, framework::Size size);

} // namespace viewer
