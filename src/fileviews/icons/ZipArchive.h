// The reader of the icon zip: the whole file in memory, stored (uncompressed) entries only, indexed by
// name with "\" separators. Every header, name and data range is checked to lie inside the file before
// it is read, so a damaged or hostile archive is refused whole and never read past its end.
#pragma once

#include "fileviews/icons/RVStringHashTable.h"
#include "foundation/StringHashListUtf8.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fileviews::icons
{

class IIconThemeFiles;

class EInvalidContainer : public std::runtime_error
{
public:
    EInvalidContainer()
        : std::runtime_error("")
    {
    }
};

struct TZipItem
{
    const unsigned char* Data = nullptr; // inside the archive's bytes
    size_t Size = 0;
};

class TZipArchive
{
public:
    // Raise EInvalidContainer for any violation of the accepted format, or a file that cannot be read.
    TZipArchive(const IIconThemeFiles& files, const std::string& fileName);
    explicit TZipArchive(std::string bytes);

    const TZipItem* Find(std::string_view name) const;
    int Count() const noexcept { return m_files.Count(); }
    const TRVStringHashTable<TZipItem>& Files() const noexcept { return m_files; }

    // The icons directly in `subFolder` (its separators either way): icon name without folder and
    // extension → extension kind (0 png, 1 xpm, 2 svg) in the data pointer. Entries in deeper
    // folders, in sibling folders that merely begin alike, and of other extensions are left out.
    std::unique_ptr<foundation::TStringHashListUtf8> GetFileList(std::string_view subFolder) const;

private:
    void Index();

    std::string m_bytes;
    TRVStringHashTable<TZipItem> m_files;
};

} // namespace fileviews::icons
