/*
 * Loads an icon theme together with an optional zip, and later tells whether a found icon comes
 * from that zip. Loading fills each directory's cached file list from the archive and keeps the
 * path prefix of the theme folder. LocateIcon then compares a found name with that prefix to turn
 * it into an archive entry.
 */
#include "fileviews/icons/RVIconTheme.h"

#include "fileviews/icons/IconThemeFiles.h"
#include "foundation/DebugLog.h"

namespace fileviews::icons
{

std::string TIconSource::Extension() const
{
    const size_t dot = FileName.rfind('.');
    return dot == std::string::npos ? std::string() : FileName.substr(dot + 1);
}

bool TRVIconTheme::LoadIconTheme(InheritList* shared)
{
    if (!TIconTheme::LoadIconTheme(shared))
        return false;
    m_zipPrefix = ThemeFolder(m_baseDirIndex) + "\\";
    const std::string zipName = m_zipPrefix + "icon-theme.zip";
    if (!m_files.FileExists(zipName))
        return true;
    // A zip that can't be read or indexed doesn't fail the theme: the archive pointer is cleared,
    // so LocateIcon treats later finds as plain files.
    try
    {
        m_zipArchive = std::make_unique<TZipArchive>(m_files, zipName);
        foundation::LogDebug("Loading theme icons from zip");
        for (auto& [name, info] : m_directories)
            info.FileListCache[static_cast<size_t>(m_baseDirIndex)] = m_zipArchive->GetFileList(name);
    }
    catch (const std::exception& e)
    {
        m_zipArchive.reset();
        foundation::LogDebug("ERROR: Invalid archive - ", e.what());
    }
    return true;
}

std::unique_ptr<TIconTheme> TRVIconTheme::CreateParentTheme(const std::string& name)
{
    return std::make_unique<TRVIconTheme>(m_files, name, m_allBaseDirs, std::string());
}

TIconSource TRVIconTheme::LocateIcon(std::string_view iconName, int32_t size)
{
    TIconSource source;
    source.FileName = FindIcon(iconName, size, 1);
    if (source.FileName.empty())
        return source;
    // The prefix and archive must be those of the theme that found the icon. The cast relies on
    // CreateParentTheme making parents of this same class.
    auto* theme = static_cast<TRVIconTheme*>(ThemeThatFound());
    if (theme->m_zipArchive && theme->m_foundBaseDir == theme->m_baseDirIndex &&
        source.FileName.compare(0, theme->m_zipPrefix.size(), theme->m_zipPrefix) == 0)
    {
        source.FromArchive = true;
        std::string entry = source.FileName.substr(theme->m_zipPrefix.size());
        // The archive indexes names with backslashes only, so "16x16/apps\a.png" must become
        // "16x16\apps\a.png" before the lookup.
        for (char& c : entry)
            if (c == '/')
                c = '\\';
        source.ZipItem = theme->m_zipArchive->Find(entry);
    }
    return source;
}

} // namespace fileviews::icons
