// Icon themes as freedesktop.org lays them out: "index.theme" with its sub-folders by size, scale and
// type, the themes it inherits, and an optional "icon-theme.cache". A look-up picks the file of the
// sub-folder nearest in size, in this theme or else in its parents.
#pragma once

#include "foundation/StringHashListUtf8.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fileviews::icons
{

class IIconThemeFiles;
class TIconCache;

// The known icon file extensions, without dot; an extension's position is its kind.
const std::vector<std::string>& IconExtensions();
// Appends the ";"-separated extensions, in order (the SVG support adds "svg;svgz" at start-up).
void AddIconExtensions(std::string_view extensions);
// Replaces the whole list: what a test that added to it gives back, so that no later test sees it.
void SetIconExtensions(std::vector<std::string> extensions);

enum TIconDirType : int32_t
{
    idtFixed,
    idtScalable,
    idtThreshold,
};

struct TIconDirInfo
{
    int32_t Size = 48;
    int32_t Scale = 1;
    TIconDirType Type = idtThreshold;
    int32_t MaxSize = 48;
    int32_t MinSize = 48;
    int32_t Threshold = 2;
    // One listing a base folder; made on first need.
    std::vector<std::unique_ptr<foundation::TStringHashListUtf8>> FileListCache;
};

// How far a sub-folder's sizes lie from `size` at `scale`.
int64_t DirectorySizeDistance(const TIconDirInfo& dir, int32_t size, int32_t scale) noexcept;

class TIconTheme
{
public:
    // `baseDirs` in order of precedence; `defaultThemes` ";"-separated, for the root theme only.
    TIconTheme(const IIconThemeFiles& files, std::string theme, std::vector<std::string> baseDirs,
               std::string defaultThemes);
    virtual ~TIconTheme();
    TIconTheme(const TIconTheme&) = delete;
    TIconTheme& operator=(const TIconTheme&) = delete;

    bool Load();
    // The file of the best match in this theme or its parents, else empty.
    std::string FindIcon(std::string_view iconName, int32_t size, int32_t scale);

    const std::string& Theme() const noexcept { return m_theme; }
    const std::string& ThemeName() const noexcept { return m_themeName; }
    const std::string& Comment() const noexcept { return m_comment; }
    bool HasCache() const noexcept { return m_iconCache != nullptr; }
    // The parents in look-up order (only the root theme's list is complete).
    std::vector<TIconTheme*> Inherits() const;
    int DirectoryCount() const noexcept { return static_cast<int>(m_directories.size()); }
    const std::string& DirectoryName(int index) const { return m_directories.at(index).first; }
    // How many sub-folders were listed from the disk so far.
    int DiskListings() const noexcept { return m_diskListings; }

protected:
    struct Inherit
    {
        std::string name;
        std::unique_ptr<TIconTheme> theme;
    };
    using InheritList = std::vector<Inherit>;

    virtual bool LoadIconTheme(InheritList* shared);
    virtual std::unique_ptr<TIconTheme> CreateParentTheme(const std::string& name);

    std::string LookupIcon(std::string_view iconName, int32_t size, int32_t scale);
    void LoadParentTheme(const std::string& name);
    TIconTheme* ThemeThatFound() noexcept;
    std::string ThemeFolder(int baseDir) const;

    const IIconThemeFiles& m_files;
    std::string m_theme;
    std::string m_themeName;
    std::string m_comment;
    std::unique_ptr<TIconCache> m_iconCache;
    int32_t m_baseDirIndex = -1;
    int32_t m_foundInTheme = -1;
    std::string m_defaultThemes;
    // The theme whose Load started it all: a parent naming it among its own parents must not load it
    // a second time.
    std::string m_rootTheme;
    InheritList* m_inherits = nullptr;
    int32_t m_foundBaseDir = -1;
    std::unique_ptr<InheritList> m_ownInherits;
    std::vector<std::pair<std::string, TIconDirInfo>> m_directories;
    std::vector<std::string> m_baseDirList;
    std::vector<std::string> m_allBaseDirs;
    int m_diskListings = 0;
};

} // namespace fileviews::icons
