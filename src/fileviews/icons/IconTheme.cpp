/*
 * Reads a theme's index.theme into a list of sub-folders and finds the icon file whose folder lies
 * nearest to a wanted size. Load reads the theme and then its parents depth first, all into one
 * flat list owned by the root theme; FindIcon searches the theme itself and then that list in
 * order. Folder listings come from the icon cache or are read from disk at the first look-up that
 * needs them, so Load must come first and look-ups change state. Those listings store an
 * extension's position in the shared extension list as its kind.
 */
#include "fileviews/icons/IconTheme.h"

#include "fileviews/icons/IconCache.h"
#include "fileviews/icons/IconThemeFiles.h"
#include "foundation/DebugLog.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Streams.h"

#include <limits>
#include <utility>

namespace fileviews::icons
{
namespace
{

std::vector<std::string>& ExtensionList()
{
    static std::vector<std::string> list{"png", "xpm"};
    return list;
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // An empty text, or one ending in a separator, makes one last pass that adds nothing: "a,,b,"
    // gives "a" and "b".
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        // Real index files end their lists with a separator; an empty name names nothing.
        if (end > start)
            parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

intptr_t KindOf(void* data) noexcept
{
    return reinterpret_cast<intptr_t>(data);
}

} // namespace

const std::vector<std::string>& IconExtensions()
{
    return ExtensionList();
}

// Behind the two built-in entries, "svg;svgz" gets kinds 2 and 3. Listings made earlier already
// hold kinds, so new entries have to go at the end.
void AddIconExtensions(std::string_view extensions)
{
    for (auto& extension : Split(extensions, ';'))
        ExtensionList().push_back(extension);
}

void SetIconExtensions(std::vector<std::string> extensions)
{
    ExtensionList() = std::move(extensions);
}

// Compares in pixels, size times scale: a fixed folder of 24 at scale 2 is at distance 0 from 48
// at scale 1. The 64-bit products keep large numbers in an index file from overflowing.
int64_t DirectorySizeDistance(const TIconDirInfo& dir, int32_t size, int32_t scale) noexcept
{
    const int64_t wanted = int64_t{size} * scale;
    const int64_t dirScale = dir.Scale;
    switch (dir.Type)
    {
    case idtFixed:
    {
        const int64_t d = dir.Size * dirScale - wanted;
        return d < 0 ? -d : d;
    }
    case idtScalable:
        if (dir.MaxSize * dirScale < wanted)
            return wanted - dir.MaxSize * dirScale;
        return wanted < dir.MinSize * dirScale ? dir.MinSize * dirScale - wanted : 0;
    case idtThreshold:
        // With Size 48, Threshold 2 and no MaxSize given, 50 pixels still fit (48 + 2), while 51
        // lie 51 - 48 = 3 away: outside the tolerance the distance is taken from MaxSize or
        // MinSize.
        if ((int64_t{dir.Size} + dir.Threshold) * dirScale < wanted)
            return wanted - dir.MaxSize * dirScale;
        return wanted < (int64_t{dir.Size} - dir.Threshold) * dirScale ? dir.MinSize * dirScale - wanted : 0;
    }
    return 0;
}

TIconTheme::TIconTheme(const IIconThemeFiles& files, std::string theme, std::vector<std::string> baseDirs,
                       std::string defaultThemes)
    : m_files(files)
    , m_theme(std::move(theme))
    , m_defaultThemes(std::move(defaultThemes))
    , m_rootTheme(m_theme)
    , m_allBaseDirs(std::move(baseDirs))
{
    // Keeps the order of precedence. FileListCache has one slot for each folder kept here, and
    // m_baseDirIndex counts in this shorter list, not in m_allBaseDirs.
    for (const auto& base : m_allBaseDirs)
        if (m_files.DirectoryExists(base + "\\" + m_theme))
            m_baseDirList.push_back(base);
}

TIconTheme::~TIconTheme() = default;

std::string TIconTheme::ThemeFolder(int baseDir) const
{
    return m_baseDirList[static_cast<size_t>(baseDir)] + "\\" + m_theme;
}

bool TIconTheme::Load()
{
    if (!LoadIconTheme(nullptr))
        return false;
    // The defaults are added after the theme's own parents, so they are searched last;
    // LoadParentTheme drops those already listed.
    if (m_ownInherits)
        for (const auto& name : Split(m_defaultThemes, ';'))
            LoadParentTheme(name);
    return true;
}

bool TIconTheme::LoadIconTheme(InheritList* shared)
{
    std::string content;
    m_baseDirIndex = -1;
    for (size_t i = 0; i < m_baseDirList.size() && m_baseDirIndex < 0; ++i)
        if (m_files.ReadFile(ThemeFolder(static_cast<int>(i)) + "\\index.theme", content))
            m_baseDirIndex = static_cast<int32_t>(i);
    if (m_baseDirIndex < 0)
    {
        foundation::LogDebug("Theme ", m_theme, " not found");
        return false;
    }
    foundation::LogDebug("Loading icon theme ", m_theme);
    m_iconCache = TIconCache::Load(m_files, ThemeFolder(m_baseDirIndex));

    if (shared)
        m_inherits = shared;
    else
    {
        m_ownInherits = std::make_unique<InheritList>();
        m_inherits = m_ownInherits.get();
    }

    rtl::TMemIniFile ini;
    rtl::TStringStream stream(std::move(content));
    ini.LoadFromStream(stream);
    m_themeName = ini.ReadString("Icon Theme", "Name", "");
    m_comment = ini.ReadString("Icon Theme", "Comment", "");
    for (const auto& name : Split(ini.ReadString("Icon Theme", "Directories", ""), ','))
    {
        TIconDirInfo info;
        info.Size = ini.ReadInteger(name, "Size", 48);
        info.Scale = ini.ReadInteger(name, "Scale", 1);
        const std::string type = ini.ReadString(name, "Type", "Threshold");
        // An index without MaxSize and MinSize gets Size for both, so a scalable folder then fits
        // that one size.
        info.MaxSize = ini.ReadInteger(name, "MaxSize", info.Size);
        info.MinSize = ini.ReadInteger(name, "MinSize", info.Size);
        info.Threshold = ini.ReadInteger(name, "Threshold", 2);
        if (rtl::EqualsIgnoringAsciiCase(type, "Fixed"))
            info.Type = idtFixed;
        else if (rtl::EqualsIgnoringAsciiCase(type, "Scalable"))
            info.Type = idtScalable;
        else if (rtl::EqualsIgnoringAsciiCase(type, "Threshold"))
            info.Type = idtThreshold;
        else
        {
            foundation::LogDebugFmt("Theme directory \"%s\" has unsupported icon type \"%s\"", name, type);
            continue;
        }
        info.FileListCache.resize(m_baseDirList.size());
        m_directories.emplace_back(name, std::move(info));
    }

    if (m_iconCache)
    {
        foundation::LogDebug("Loading theme icons from cache");
        const int extensions = static_cast<int>(IconExtensions().size());
        // The cache describes the base folder whose index was read. Slots of other base folders
        // stay null and are listed from disk by LookupIcon.
        for (auto& [name, info] : m_directories)
            info.FileListCache[static_cast<size_t>(m_baseDirIndex)] = m_iconCache->GetDirectoryIcons(name, extensions);
    }

    // Depth first: if this theme inherits A and B, and A inherits C, the shared list becomes A, C,
    // B.
    for (const auto& name : Split(ini.ReadString("Icon Theme", "Inherits", ""), ','))
        LoadParentTheme(name);
    return true;
}

std::unique_ptr<TIconTheme> TIconTheme::CreateParentTheme(const std::string& name)
{
    return std::make_unique<TIconTheme>(m_files, name, m_allBaseDirs, std::string());
}

void TIconTheme::LoadParentTheme(const std::string& name)
{
    if (name == m_theme || rtl::EqualsIgnoringAsciiCase(name, m_rootTheme))
        return;
    for (const auto& inherit : *m_inherits)
        if (rtl::EqualsIgnoringAsciiCase(inherit.name, name))
            return;
    // Listed before it reads its own index, so that a theme naming one of its descendants among its
    // parents finds it there and the walk ends.
    m_inherits->push_back({name, CreateParentTheme(name)});
    // The list holds the theme by pointer, so `parent` stays valid while loading it appends more
    // entries and moves the list's storage.
    TIconTheme* parent = m_inherits->back().theme.get();
    parent->m_rootTheme = m_rootTheme;
    if (!parent->LoadIconTheme(m_inherits))
    {
        // A theme without a readable index.theme is taken out again, since it has nothing to
        // search.
        for (auto it = m_inherits->begin(); it != m_inherits->end(); ++it)
            if (it->theme.get() == parent)
            {
                m_inherits->erase(it);
                break;
            }
    }
}

std::string TIconTheme::LookupIcon(std::string_view iconName, int32_t size, int32_t scale)
{
    std::string result;
    if (m_directories.empty())
        return result;
    int64_t minimal = std::numeric_limits<int32_t>::max();
    const auto& extensions = IconExtensions();
    for (size_t base = 0; base < m_baseDirList.size(); ++base)
    {
        for (auto& [name, info] : m_directories)
        {
            const int64_t d = DirectorySizeDistance(info, size, scale);
            // A nonzero distance must beat the earlier find, so on a tie the first folder wins.
            // Distance 0 is let through regardless: for 48 at scale 1, a folder of 24 at scale 2
            // may match first, and a later one of 48 at scale 1 must still replace it.
            if (d != 0 && d >= minimal)
                continue;
            auto& listing = info.FileListCache[base];
            if (!listing)
            {
                listing = std::make_unique<foundation::TStringHashListUtf8>(true);
                ++m_diskListings;
                for (const auto& entry : m_files.ListDirectory(ThemeFolder(static_cast<int>(base)) + "\\" + name))
                {
                    const size_t dot = entry.rfind('.');
                    if (dot == std::string::npos)
                        continue;
                    const std::string_view extension = std::string_view(entry).substr(dot + 1);
                    for (size_t kind = 0; kind < extensions.size(); ++kind)
                        if (extensions[kind] == extension)
                        {
                            listing->Add(std::string_view(entry).substr(0, dot),
                                         reinterpret_cast<void*>(static_cast<intptr_t>(kind)));
                            break;
                        }
                }
            }
            const int index = listing->IndexOf(iconName);
            if (index < 0)
                continue;
            const intptr_t kind = KindOf(listing->Items(index).data);
            // A kind outside the extension list, say after the list was replaced by a shorter one,
            // has no extension to build a file name from, so the entry is passed over.
            if (kind < 0 || static_cast<size_t>(kind) >= extensions.size())
                continue;
            m_foundBaseDir = static_cast<int32_t>(base);
            result = m_baseDirList[base] + "\\" + m_theme + "\\" + name + "\\" + std::string(iconName) + "." +
                     extensions[static_cast<size_t>(kind)];
            if (d == 0 && info.Scale == scale)
                return result;
            minimal = d;
        }
    }
    return result;
}

// The theme itself goes first: a poor size match here beats an exact one in a parent.
// m_foundInTheme records who answered, -1 for this theme or else the position in the parent list,
// and ThemeThatFound reads it; a miss leaves it unchanged.
std::string TIconTheme::FindIcon(std::string_view iconName, int32_t size, int32_t scale)
{
    std::string file = LookupIcon(iconName, size, scale);
    if (!file.empty())
    {
        m_foundInTheme = -1;
        return file;
    }
    if (m_inherits)
        for (size_t i = 0; i < m_inherits->size(); ++i)
        {
            file = (*m_inherits)[i].theme->LookupIcon(iconName, size, scale);
            if (!file.empty())
            {
                m_foundInTheme = static_cast<int32_t>(i);
                return file;
            }
        }
    return {};
}

TIconTheme* TIconTheme::ThemeThatFound() noexcept
{
    if (m_foundInTheme < 0 || !m_inherits || static_cast<size_t>(m_foundInTheme) >= m_inherits->size())
        return this;
    return (*m_inherits)[static_cast<size_t>(m_foundInTheme)].theme.get();
}

std::vector<TIconTheme*> TIconTheme::Inherits() const
{
    std::vector<TIconTheme*> result;
    if (m_inherits)
        for (const auto& inherit : *m_inherits)
            result.push_back(inherit.theme.get());
    return result;
}

} // namespace fileviews::icons
