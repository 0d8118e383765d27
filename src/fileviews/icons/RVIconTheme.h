// The icon theme the icon manager uses: the theme engine plus icons packed in an uncompressed
// "icon-theme.zip" beside "index.theme", whose sub-folders are then paths inside the zip. Finding an
// icon tells where its bytes are (an entry of the zip, or a file); decoding them is the caller's.
#pragma once

#include "fileviews/icons/IconTheme.h"
#include "fileviews/icons/ZipArchive.h"

namespace fileviews::icons
{

struct TIconSource
{
    std::string FileName;              // empty: no icon of that name
    const TZipItem* ZipItem = nullptr; // set when the bytes are in a zip; null then means a missing entry
    bool FromArchive = false;
    std::string Extension() const;
};

class TRVIconTheme : public TIconTheme
{
public:
    using TIconTheme::TIconTheme;

    // Where the picture of `iconName` at `size` pixels (already scaled for the monitor) lies.
    TIconSource LocateIcon(std::string_view iconName, int32_t size);
    bool HasArchive() const noexcept { return m_zipArchive != nullptr; }

protected:
    bool LoadIconTheme(InheritList* shared) override;
    std::unique_ptr<TIconTheme> CreateParentTheme(const std::string& name) override;

private:
    std::string m_zipPrefix;
    std::unique_ptr<TZipArchive> m_zipArchive;
};

} // namespace fileviews::icons
