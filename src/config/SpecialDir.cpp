/*
 * Builds the sorted list of path variables from the program's folders, the Windows shell and the
 * environment, and runs the popup menus that put them into a path edit. PopulateSpecialDir
 * collects entries group by group, sorts them and swaps them in, with the group ends, under the
 * path-variable lock. PopulateMenu turns list indexes into item tags; MenuItemClick turns a tag
 * back into an entry and writes the result to the edit given to SetMenuTarget, so both must agree
 * on the tag ranges. The replaceable services are read while the list fills, so they must be set
 * before CreateSpecialDirList.
 */
#include "config/SpecialDir.h"

#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "foundation/Environment.h"
#include "foundation/PathUtils.h"
#include "foundation/SystemText.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <windows.h>

#include <initguid.h>
#include <knownfolders.h>
#include <lmcons.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace config
{

namespace
{

// Pairs a variable name with the CSIDL number that the specialFolder query takes.
struct CsidlFolder
{
    const char* name;
    int csidl;
};

// Pairs a variable name with a known-folder GUID. It keeps only the address, so the GUID must have
// static storage.
struct KnownFolder
{
    const char* name;
    const GUID* id;
};

// One identifier makes both the variable's name and the shell constant: RV_CSIDL(FONTS) gives
// "%$FONTS%" and CSIDL_FONTS. Changing the identifier therefore also changes the name that users
// write in their paths.
#define RV_CSIDL(n)                                                                                                    \
    CsidlFolder                                                                                                        \
    {                                                                                                                  \
        "%$" #n "%", CSIDL_##n                                                                                         \
    }
#define RV_KNOWN(n)                                                                                                    \
    KnownFolder                                                                                                        \
    {                                                                                                                  \
        "%$" #n "%", &FOLDERID_##n                                                                                     \
    }

// The order within these tables has no effect on the menus, because PopulateSpecialDir sorts by
// rank and name. Which table a folder stands in does matter, as that decides its group and
// submenu.
const std::array kGroup2Csidl = {
    RV_CSIDL(PERSONAL),
    RV_CSIDL(DESKTOP),
    RV_CSIDL(APPDATA),
    RV_CSIDL(COMMON_APPDATA),
    RV_CSIDL(COMMON_DESKTOPDIRECTORY),
    RV_CSIDL(COMMON_DOCUMENTS),
    RV_CSIDL(COMMON_PICTURES),
    RV_CSIDL(COMMON_PROGRAMS),
    RV_CSIDL(COMMON_STARTMENU),
    RV_CSIDL(COMMON_STARTUP),
    RV_CSIDL(FONTS),
    RV_CSIDL(LOCAL_APPDATA),
    RV_CSIDL(MYMUSIC),
    RV_CSIDL(MYPICTURES),
    RV_CSIDL(MYVIDEO),
    RV_CSIDL(PROGRAMS),
    RV_CSIDL(STARTMENU),
    RV_CSIDL(STARTUP),
};

// These join group 2 beside the CSIDL folders, but only when the Windows major version is above 5
// and a knownFolder service is set.
const std::array kGroup2Known = {
    RV_KNOWN(AccountPictures),
    RV_KNOWN(CameraRoll),
    RV_KNOWN(Contacts),
    RV_KNOWN(DeviceMetadataStore),
    RV_KNOWN(Downloads),
    RV_KNOWN(GameTasks),
    RV_KNOWN(ImplicitAppShortcuts),
    RV_KNOWN(Libraries),
    RV_KNOWN(Links),
    RV_KNOWN(LocalAppDataLow),
    RV_KNOWN(OriginalImages),
    RV_KNOWN(PhotoAlbums),
    RV_KNOWN(Playlists),
    RV_KNOWN(ProgramFilesCommonX64),
    RV_KNOWN(ProgramFilesX64),
    RV_KNOWN(Public),
    RV_KNOWN(PublicDownloads),
    RV_KNOWN(PublicGameTasks),
    RV_KNOWN(PublicLibraries),
    RV_KNOWN(PublicRingtones),
    RV_KNOWN(PublicUserTiles),
    RV_KNOWN(QuickLaunch),
    RV_KNOWN(Ringtones),
    RV_KNOWN(RoamedTileImages),
    RV_KNOWN(RoamingTiles),
    RV_KNOWN(SampleMusic),
    RV_KNOWN(SamplePictures),
    RV_KNOWN(SamplePlaylists),
    RV_KNOWN(SampleVideos),
    RV_KNOWN(SavedGames),
    RV_KNOWN(SavedPictures),
    RV_KNOWN(SavedSearches),
    RV_KNOWN(Screenshots),
    RV_KNOWN(SearchHistory),
    RV_KNOWN(SearchTemplates),
    RV_KNOWN(SidebarDefaultParts),
    RV_KNOWN(SidebarParts),
    RV_KNOWN(SkyDrive),
    RV_KNOWN(SkyDriveCameraRoll),
    RV_KNOWN(SkyDriveDocuments),
    RV_KNOWN(SkyDrivePictures),
    RV_KNOWN(UserPinned),
    RV_KNOWN(UserProfiles),
    RV_KNOWN(UserProgramFiles),
    RV_KNOWN(UserProgramFilesCommon),
};

// Virtual folders such as DRIVES or CONTROLS have no file system path, so their query comes back
// empty and they are left out of the list. "%$PERSONALXP%" is a second name for the folder that
// group 2 lists as "%$PERSONAL%".
const std::array kGroup3Csidl = {
    RV_CSIDL(ADMINTOOLS),
    RV_CSIDL(ALTSTARTUP),
    RV_CSIDL(BITBUCKET),
    RV_CSIDL(CDBURN_AREA),
    RV_CSIDL(COMMON_ADMINTOOLS),
    RV_CSIDL(COMMON_ALTSTARTUP),
    RV_CSIDL(COMMON_FAVORITES),
    RV_CSIDL(COMMON_MUSIC),
    RV_CSIDL(COMMON_OEM_LINKS),
    RV_CSIDL(COMMON_TEMPLATES),
    RV_CSIDL(COMMON_VIDEO),
    RV_CSIDL(COMPUTERSNEARME),
    RV_CSIDL(CONNECTIONS),
    RV_CSIDL(CONTROLS),
    RV_CSIDL(COOKIES),
    RV_CSIDL(DESKTOPDIRECTORY),
    RV_CSIDL(DRIVES),
    RV_CSIDL(FAVORITES),
    RV_CSIDL(HISTORY),
    RV_CSIDL(INTERNET),
    RV_CSIDL(INTERNET_CACHE),
    RV_CSIDL(NETHOOD),
    RV_CSIDL(NETWORK),
    CsidlFolder{"%$PERSONALXP%", CSIDL_PERSONAL},
    RV_CSIDL(PRINTERS),
    RV_CSIDL(PRINTHOOD),
    RV_CSIDL(PROFILE),
    RV_CSIDL(PROGRAM_FILES),
    RV_CSIDL(PROGRAM_FILESX86),
    RV_CSIDL(PROGRAM_FILES_COMMON),
    RV_CSIDL(PROGRAM_FILES_COMMONX86),
    RV_CSIDL(RECENT),
    RV_CSIDL(RESOURCES),
    RV_CSIDL(RESOURCES_LOCALIZED),
    RV_CSIDL(SENDTO),
    RV_CSIDL(SYSTEM),
    RV_CSIDL(SYSTEMX86),
    RV_CSIDL(TEMPLATES),
    RV_CSIDL(WINDOWS),
};

#undef RV_CSIDL
#undef RV_KNOWN

// A tag is its base plus the entry's index in the whole list, not within its group: index 7 is tag
// 107 for "use" and 1107 for "make relative". With at most 1000 entries the "use" tags end at
// 1099, just below the first relative tag. Tags 1 to 4 belong to the fixed items.
constexpr int kUseTagBase = 100;
constexpr int kRelativeTagBase = 1100;
constexpr int kHotlistTagBase = 65536;
constexpr int kHotlistRelativeTagBase = 131072;
constexpr size_t kMaxMenuEntries = 1000; // tags of one kind must not run into the next range

// Gives the folder's path, or an empty string when the shell has none. The FALSE argument keeps
// the shell from creating a missing folder just because the list is being filled.
std::string SystemSpecialFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE))
        return std::string();
    buffer[MAX_PATH - 1] = L'\0';
    return foundation::detail::Utf8FromWide(buffer);
}

// A major version of 0 means the version could not be told. It counts as 10, so the known folders
// are still asked for.
int SystemWindowsMajorVersion()
{
    const uint32_t major = foundation::WindowsVersion().major;
    return major != 0 ? static_cast<int>(major) : 10;
}

std::string SystemUserName()
{
    wchar_t buffer[UNLEN + 1] = {};
    // The size is in characters and includes the terminating zero, hence UNLEN + 1.
    DWORD size = UNLEN + 1;
    if (!::GetUserNameW(buffer, &size))
        return "Unknown";
    return foundation::detail::Utf8FromWide(buffer);
}

// Reads entries from index 1 upward until an empty one marks the end of the environment.
std::vector<std::string> SystemEnvironment()
{
    std::vector<std::string> entries;
    for (int index = 1;; ++index)
    {
        std::string entry = foundation::GetEnvironmentEntry(index);
        if (entry.empty())
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The services live in a function-local static, so they exist on first use whatever order the
// program's static objects are built in.
SpecialDirServices& Services()
{
    static SpecialDirServices services;
    return services;
}

// Owns the global list. It holds null before CreateSpecialDirList and again after
// FreeSpecialDirList.
std::unique_ptr<TSpecialDirList>& GlobalList()
{
    static std::unique_ptr<TSpecialDirList> list;
    return list;
}

bool IsDelimiter(char ch) noexcept
{
    return ch == '\\' || ch == '/';
}

bool IsAsciiLetter(char ch) noexcept
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// A drive path ("C:\...") or a network path ("\\server...").
bool IsAbsoluteValue(std::string_view value) noexcept
{
    // The delimiter after the colon is required: "C:\" passes, while "C:" and "C:name" do not,
    // since they depend on the drive's current folder.
    if (value.size() > 2 && IsAsciiLetter(value[0]) && value[1] == ':' && IsDelimiter(value[2]))
        return true;
    return value.size() >= 2 && IsDelimiter(value[0]) && IsDelimiter(value[1]);
}

// Empty text stays empty; a lone backslash would mean the root of the current drive.
std::string WithTrailingBackslash(std::string text)
{
    if (!text.empty() && text.back() != '\\')
        text += '\\';
    return text;
}

// Puts the three most used folders at the top of their group. The others share rank 10 and are
// ordered by name.
int Rank(const std::string& name)
{
    if (name == "%$PERSONAL%")
        return 1;
    if (name == "%$DESKTOP%")
        return 2;
    if (name == "%$APPDATA%")
        return 3;
    return 10;
}

// Returns -1, 0 or 1; when one name begins the other, the shorter comes first. The casts to
// unsigned char are needed because tolower is undefined for negative values, which the bytes of
// non-ASCII UTF-8 text can be.
int CompareAsciiIgnoringCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Drops empty parts, so doubled or trailing backslashes make no folder: "a\\b\" gives "a" and "b".
std::vector<std::string> SplitFolders(std::string_view path)
{
    std::vector<std::string> folders;
    for (std::string& part : foundation::SplitToArray(path, '\\'))
    {
        if (!part.empty())
            folders.push_back(std::move(part));
    }
    return folders;
}

// Lowers whole UTF-8 strings, so accented and other non-ASCII letters in paths match too, unlike
// in CompareAsciiIgnoringCase.
bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    return rtl::Utf8LowerCase(a) == rtl::Utf8LowerCase(b);
}

// The three caption tables are indexed by group number minus one and must keep that order. They
// hold pointers, so the text is fetched when a menu is built.
const foundation::ResourceString* const kUseCaptions[] = {&rsMsgUseRavlenSpecialPath, &rsMsgUseWindowsSpecialFolder,
                                                          &rsMsgUseOtherWindowsSpecialFolder,
                                                          &rsMsgUseEnvironmentVariable};
const foundation::ResourceString* const kRelativeCaptions[] = {
    &rsMsgMakeRelativeToRavlenSpecialPath, &rsMsgMakeRelativeToWindowsSpecialFolder,
    &rsMsgMakeRelativeToOtherWindowsSpecialFolder, &rsMsgMakeRelativeToEnvironmentVariable};
const foundation::ResourceString* const kGoToCaptions[] = {&rsMsgGoToRavlenSpecialPath, &rsMsgGoToWindowsSpecialFolder,
                                                           &rsMsgGoToOtherWindowsSpecialFolder,
                                                           &rsMsgGoToEnvironmentVariable};

} // namespace

// Replaces the whole set at once. To change one member, copy CurrentSpecialDirServices, alter the
// copy and pass it back. Menus and clicks use the new set from then on, but the list's entries
// change only with the next PopulateSpecialDir.
void SetSpecialDirServices(SpecialDirServices services)
{
    Services() = std::move(services);
}

const SpecialDirServices& CurrentSpecialDirServices()
{
    return Services();
}

// Takes the list out of the path-variable code, which would otherwise keep a pointer to a
// destroyed object.
TSpecialDirList::~TSpecialDirList()
{
    foundation::UnregisterPathVariableList(this);
}

void TSpecialDirList::PopulateSpecialDir()
{
    const SpecialDirServices& services = Services();
    const auto specialFolder = services.specialFolder ? services.specialFolder : &SystemSpecialFolder;
    const auto knownFolder = services.knownFolder;
    const int major = (services.windowsMajorVersion ? services.windowsMajorVersion : &SystemWindowsMajorVersion)();

    std::vector<TSpecialDir> entries;
    // The folders are copied at this moment, so a later change of ConfigDir shows only after
    // another fill.
    entries.push_back({1, "%NAVIGATOR_PATH%", foundation::StripTrailingDelimiter(ExePath)});
    entries.push_back({1, "%RV_CONFIG_PATH%", foundation::StripTrailingDelimiter(ConfigDir)});
    entries.push_back({1, foundation::kTodaysDateVariable, foundation::FormatVariableDate(1980, 1, 1)});
    entries.push_back({1, "%CURRENTUSER%", (services.userName ? services.userName : &SystemUserName)()});
    // The group ends are counted before sorting. They stay right because entries are added in
    // group order and the sort compares the group first.
    const size_t end1 = entries.size();

    const auto addCsidl = [&](int group, const CsidlFolder& folder)
    {
        std::string path = specialFolder(folder.csidl);
        if (!path.empty())
            entries.push_back({group, folder.name, std::move(path)});
    };
    const auto addKnown = [&](int group, const KnownFolder& folder)
    {
        std::string path;
        // There is no system fallback here: without a knownFolder service, or when the query fails
        // or gives an empty path, the entry is left out.
        if (knownFolder != nullptr && knownFolder(*folder.id, path) && !path.empty())
            entries.push_back({group, folder.name, std::move(path)});
    };
    for (const CsidlFolder& folder : kGroup2Csidl)
        addCsidl(2, folder);
    // Known folders came with Windows version 6, so older systems are not asked.
    if (major > 5)
    {
        for (const KnownFolder& folder : kGroup2Known)
            addKnown(2, folder);
    }
    const size_t end2 = entries.size();
    for (const CsidlFolder& folder : kGroup3Csidl)
        addCsidl(3, folder);
    if (major > 5)
        addKnown(3, KnownFolder{"%$ApplicationShortcuts%", &FOLDERID_ApplicationShortcuts});
    const size_t end3 = entries.size();

    for (const std::string& entry : (services.environment ? services.environment : &SystemEnvironment)())
    {
        // The search starts at 1 because Windows keeps entries whose names begin with an equals
        // sign. "=C:=C:\Work" splits at position 3 into the name "=C:" and the value "C:\Work".
        const size_t equals = entry.find('=', 1);
        if (equals == std::string::npos)
            continue;
        const std::string value = entry.substr(equals + 1);
        // With gShowOnlyValidEnv set, only values that look like absolute paths are kept, which
        // drops such variables as a processor count. The folder itself is not checked for
        // existence.
        if (!gShowOnlyValidEnv || IsAbsoluteValue(value))
            entries.push_back({4, "%" + entry.substr(0, equals) + "%", foundation::StripTrailingDelimiter(value)});
    }

    // The group must remain the first sort key, or the stored group ends would no longer mark the
    // groups. The stable sort leaves names that differ only in letter case in the order they were
    // found.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TSpecialDir& a, const TSpecialDir& b)
                     {
                         if (a.group != b.group)
                             return a.group < b.group;
                         const int rankA = Rank(a.variableName);
                         const int rankB = Rank(b.variableName);
                         if (rankA != rankB)
                             return rankA < rankB;
                         return CompareAsciiIgnoringCase(a.variableName, b.variableName) < 0;
                     });

    // The slow shell and environment queries are finished before the lock is taken. Other threads
    // that take the lock see either the old list or the complete new one.
    const auto lock = foundation::LockPathVariables();
    m_entries = std::move(entries);
    m_endOfGroup1 = end1;
    m_endOfGroup2 = end2;
    m_endOfGroup3 = end3;
    // Called while the lock is still held, so no other holder of the lock can come between the
    // swap and this notice.
    foundation::PathVariablesRefilled(lock);
}

size_t TSpecialDirList::Count() const
{
    const auto lock = foundation::LockPathVariables();
    return m_entries.size();
}

// Returns a copy, because a reference could dangle once a refill replaces the entries. An index
// past the end throws std::out_of_range.
TSpecialDir TSpecialDirList::GetSpecialDir(size_t index) const
{
    const auto lock = foundation::LockPathVariables();
    return m_entries.at(index);
}

size_t TSpecialDirList::EndOfGroup(int group) const
{
    switch (group)
    {
    case 1:
        return m_endOfGroup1;
    case 2:
        return m_endOfGroup2;
    case 3:
        return m_endOfGroup3;
    default:
        return Count();
    }
}

// The target is not owned. It must stay alive until the last click on the menu, or be replaced by
// null, which makes MenuItemClick do nothing.
void TSpecialDirList::SetMenuTarget(PathEditTarget* target, int targetKind)
{
    m_menuTarget = target;
    m_targetKind = targetKind;
}

void TSpecialDirList::PopulateMenu(TMenuItemModel& parent, int mode, const MenuClickHandler& onClick)
{
    if (mode != 0 && mode != 1)
        return;
    const SpecialDirServices& services = Services();
    // Works on a copy, so the lock is not held while captions are formatted and the services add
    // their own items.
    const std::vector<TSpecialDir> entries = [&]
    {
        const auto lock = foundation::LockPathVariables();
        return m_entries;
    }();
    // Group g, counted from 0, covers the indexes from starts[g] up to but not including starts[g
    // + 1]. The last group, the environment, ends with the list.
    const size_t starts[] = {0, m_endOfGroup1, m_endOfGroup2, m_endOfGroup3, entries.size()};
    // Holds a plain pointer to this list, so items built here must not be clicked after the list
    // is destroyed.
    const MenuClickHandler ownClick = [this](const TMenuItemModel& item) { MenuItemClick(item); };

    const auto addGroups = [&](TMenuItemModel& below, const foundation::ResourceString* const* captions, int tagBase,
                               const MenuClickHandler& handler)
    {
        for (int group = 0; group < 4; ++group)
        {
            // An empty group gets no submenu.
            if (starts[group] >= starts[group + 1])
                continue;
            TMenuItemModel& submenu = below.Add(captions[group]->Str());
            for (size_t index = starts[group]; index < starts[group + 1]; ++index)
            {
                const TSpecialDir& entry = entries[index];
                // The date and user name entries are not folders and are no use in a path menu.
                // Skipping them leaves the index running, so the tags of the others still match
                // the list.
                if (group == 0 && !IsAbsoluteValue(entry.path))
                    continue;
                // Index 1000 would get tag 1100, which already means "make relative to entry 0".
                // The go-to menu starts at 65536 and needs no such limit.
                if (tagBase < kHotlistTagBase && index >= kMaxMenuEntries)
                    break;
                submenu.Add(FormatMenuCaptionWithPath(entry.variableName, entry.path),
                            tagBase + static_cast<int>(index), handler);
            }
        }
    };
    const auto addHotlist = [&](TMenuItemModel& item, int tagBase)
    {
        if (services.populateHotlistMenu)
            services.populateHotlistMenu(item, tagBase, ownClick);
    };

    if (mode == 1)
    {
        // Go-to items report to the caller's handler, not to MenuItemClick, where the same tags
        // would mean hot-list entries.
        addGroups(parent.Add(rsMsgSpecialDirs.Str()), kGoToCaptions, kHotlistTagBase, onClick);
        return;
    }
    addGroups(parent, kUseCaptions, kUseTagBase, ownClick);
    addHotlist(parent.Add(rsMsgUseHotDirPath.Str()), kHotlistTagBase);
    parent.Add("-");
    addGroups(parent, kRelativeCaptions, kRelativeTagBase, ownClick);
    addHotlist(parent.Add(rsMsgMakeRelativeToHotDirPath.Str()), kHotlistRelativeTagBase);
    parent.Add("-");
    parent.Add(rsMsgMakePathAbsolute.Str(), 1, ownClick);
    parent.Add("-");
    parent.Add(rsMsgAddPathFromActiveFrame.Str(), 2, ownClick);
    parent.Add(rsMsgAddPathFromInactiveFrame.Str(), 3, ownClick);
    parent.Add(rsMsgBrowseAndUseSelectedPath.Str(), 4, ownClick);
}

void TSpecialDirList::MenuItemClick(const TMenuItemModel& item)
{
    if (m_menuTarget == nullptr)
        return;
    const SpecialDirServices& services = Services();
    const std::string original = m_menuTarget->GetText();
    std::string text = original;
    std::string fileName;
    // For a file name edit, only the folder part is worked on; the name is set aside here and
    // joined on again at the end.
    if (m_targetKind == kTargetFileName)
    {
        fileName = foundation::ExtractNamePart(text);
        text = foundation::ExtractDirPart(text);
    }

    std::string result = text;
    const int tag = item.tag;
    // Looks the entry up again at click time. A refill may have shortened the list since the menu
    // was built, so an index past the end gives nothing and the folder text stays as it is.
    // Callers check that the tag is not below the base, so the subtraction cannot go negative.
    const auto entry = [&](int base) -> std::optional<TSpecialDir>
    {
        const size_t index = static_cast<size_t>(tag - base);
        const auto lock = foundation::LockPathVariables();
        if (index >= m_entries.size())
            return std::nullopt;
        return m_entries[index];
    };
    const auto hotlistPath = [&](int base) -> std::optional<std::string>
    {
        if (!services.hotlistEntryPath)
            return std::nullopt;
        return services.hotlistEntryPath(static_cast<size_t>(tag - base));
    };

    if (tag == 1)
        result = foundation::ExpandFullPath(text);
    else if (tag == 2 || tag == 3)
    {
        if (services.currentLocation)
            result = services.currentLocation(tag == 2);
    }
    else if (tag == 4)
    {
        // With no text to start from, the dialog opens at the active panel's path.
        if (result.empty() && services.activePath)
            result = services.activePath();
        std::string chosen;
        if (services.selectDirectory &&
            services.selectDirectory(rsSelectDir.Str(), foundation::ExpandFullPath(result), chosen))
            result = chosen;
    }
    else if (tag >= kUseTagBase && tag < kRelativeTagBase)
    {
        // Inserts the variable's name, not its path, so the text still holds when the folder
        // moves. Tag 107 picks entry 7, and "%$FONTS%" becomes "%$FONTS%\" below.
        if (const auto found = entry(kUseTagBase))
            result = found->variableName;
    }
    else if (tag >= kRelativeTagBase && tag < kRelativeTagBase + 1000)
    {
        if (const auto found = entry(kRelativeTagBase))
            result = MakePathRelativeToVariable(text, found->variableName, found->path);
    }
    else if (tag >= kHotlistTagBase && tag < kHotlistRelativeTagBase)
    {
        if (const auto path = hotlistPath(kHotlistTagBase))
            result = *path;
    }
    else if (tag >= kHotlistRelativeTagBase && tag < kHotlistRelativeTagBase + 65536)
    {
        // A hot-list entry has no variable name, so its path serves both as the base and as the
        // visible prefix.
        if (const auto path = hotlistPath(kHotlistRelativeTagBase))
            result = MakePathRelativeToVariable(text, *path, *path);
    }

    result = WithTrailingBackslash(result);
    if (m_targetKind == kTargetFileName)
        result += fileName;
    // A result that differs only in letter case is not written back, which spares the edit a
    // needless change.
    if (!SameTextIgnoringCase(result, original))
        m_menuTarget->SetText(result);
}

TSpecialDirList* gSpecialDirList() noexcept
{
    return GlobalList().get();
}

// The old list is destroyed first, so it unregisters itself before the new one exists. The new one
// is filled before it is registered, so variable expansion never meets it empty. Pointers from
// gSpecialDirList and the menu target do not survive this call.
void CreateSpecialDirList()
{
    GlobalList().reset();
    GlobalList() = std::make_unique<TSpecialDirList>();
    GlobalList()->PopulateSpecialDir();
    foundation::SetPathVariableList(GlobalList().get());
}

void FreeSpecialDirList()
{
    GlobalList().reset();
}

std::string FormatMenuCaptionWithPath(const std::string& name, const std::string& path)
{
    if (!gShowPathInPopup)
        return name;
    std::string shown = path;
    const size_t length = rtl::Utf8Length(shown);
    // Counts characters, not bytes, so the cut cannot split a UTF-8 sequence. For 150 characters
    // the copy starts at character 51 and takes the last 100.
    if (length >= 100)
        shown = "..." + rtl::Utf8Copy(shown, length - 99, 100);
    return name + " - [" + WithTrailingBackslash(shown) + "]";
}

// Drops the folders both paths share, steps up once for each one left in `base`, then goes down
// into the rest of `text`. With text "C:\Data\Docs\a", prefix "%VAR%" and base "C:\Data\Work", one
// folder is shared and the result is "%VAR%\..\Docs\a\". When both are the same folder, only
// "%VAR%\" remains.
std::string MakePathRelativeToVariable(const std::string& text, const std::string& prefix, const std::string& base)
{
    const std::string expanded = WithTrailingBackslash(foundation::ExpandFullPath(text));
    const std::string folder = WithTrailingBackslash(base);
    // No number of steps up leads from one root to another, so the text is returned unexpanded,
    // just as it was typed.
    if (!SameTextIgnoringCase(foundation::GetRootOfPath(expanded), foundation::GetRootOfPath(folder)))
        return text;
    // Both roots are equal but for letter case, so they are as long.
    const size_t rootLength = foundation::GetRootOfPath(expanded).size();
    const std::vector<std::string> from = SplitFolders(std::string_view(folder).substr(rootLength));
    const std::vector<std::string> to = SplitFolders(std::string_view(expanded).substr(rootLength));
    size_t shared = 0;
    while (shared < from.size() && shared < to.size() && SameTextIgnoringCase(from[shared], to[shared]))
        ++shared;
    std::string relative;
    for (size_t i = shared; i < from.size(); ++i)
        relative += "..\\";
    for (size_t i = shared; i < to.size(); ++i)
        relative += to[i] + "\\";
    // If no root was cut off and `base` holds no folders, the loops can rebuild the whole path.
    // Nothing was made relative then, so no prefix is added.
    if (relative == expanded)
        return text;
    return WithTrailingBackslash(prefix) + relative;
}

} // namespace config
