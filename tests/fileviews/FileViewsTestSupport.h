// Files, display files and a file source of our own for the file-view tests.
#pragma once

#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSource.h"
#include "fileviews/DisplayFile.h"
#include "fileviews/FileSorting.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fileviewstest
{

using namespace fileviews;
using namespace filesources;

// The Windows attribute bits for a directory and for an archive file.
constexpr uint32_t kDirectory = 0x10;
constexpr uint32_t kArchive = 0x20;

// Builds a file with attributes, name, size and modification time set. With the defaults it is an
// ordinary empty file in C:\dir\; pass kDirectory to get a folder.
inline std::unique_ptr<TFile> MakeFile(std::string_view name, uint32_t attributes = kArchive, int64_t size = 0,
                                       double modified = 45000.0, std::string_view path = "C:\\dir\\")
{
    auto file = std::make_unique<TFile>(path);
    file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(attributes));
    file->SetName(name);
    file->SetSizeProperty(TFileSizeProperty::CreateWithSize(size));
    file->SetModificationTimeProperty(TFileModificationDateTimeProperty::CreateWithDateTime(modified));
    return file;
}

// The new display file takes over the file made here, so a test has just one object to keep.
inline std::unique_ptr<TDisplayFile> MakeDisplayFile(std::string_view name, uint32_t attributes = kArchive,
                                                     int64_t size = 0, double modified = 45000.0)
{
    return std::make_unique<TDisplayFile>(MakeFile(name, attributes, size, modified));
}

inline std::vector<std::string> Names(const TDisplayFiles& files)
{
    std::vector<std::string> names;
    for (const TDisplayFile* file : files.List())
        names.push_back(file->FSFile() ? file->FSFile()->GetName() : std::string("<none>"));
    return names;
}

// Makes a list of one sorting. Sorting({fsfSize}, sdDescending) is a single entry that sorts by
// size, largest first.
inline TFileSortings Sorting(TFileFunctions functions, TSortDirection direction)
{
    return TFileSortings{TFileSorting{std::move(functions), direction}};
}

// A source with an address, as archives and plug-in file systems have.
class TFakeFileSource : public TFileSource
{
public:
    explicit TFakeFileSource(std::string address = {})
        : TFileSource("TFakeFileSource")
    {
        SetCurrentAddress(std::move(address));
    }
};

inline IFileSourceRef MakeSource(std::string address = {})
{
    // The new source goes straight into a reference, so callers never handle the bare pointer.
    return IFileSourceRef(new TFakeFileSource(std::move(address)));
}

} // namespace fileviewstest
