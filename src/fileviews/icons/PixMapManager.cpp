/*
 * Keeps the icon pictures of the file views and decides which one a file gets. Callers handle
 * plain indices: below SystemIconIndexStart a position in m_pixmapList, from there on an image of
 * the system list, and -1 for no index. Load fills the standard indices and the extension table;
 * GetIconByFile answers from these where it can and otherwise asks the shell. LoadIconBitmap loads
 * pictures by reference, LoadIconThemeBitmap takes them from the theme and caches them.
 * m_pixmapsLock guards the tables and is recursive because the loading methods call each other
 * while holding it.
 */
#include "fileviews/icons/PixMapManager.h"

#include "config/ConfigKeys.h"
#include "config/FileAssociations.h"
#include "filesources/FileProperty.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/DebugLog.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Thread.h"
#include "platform/rtl/Utf8.h"
#include "viewer/images/VectorImage.h"

#include <objbase.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

namespace fileviews::icons
{

TPixMapManager* PixMapManager = nullptr;

namespace
{

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr uint32_t kAttrReadOnly = 0x1;
constexpr uint32_t kAttrSystem = 0x4;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrNormal = 0x80;
constexpr uint32_t kAttrEncrypted = 0x4000;
// Virtual and offline: the virtual root's places.
constexpr uint32_t kAttrVirtualOffline = 0x11000;
constexpr uint32_t kStockZipFile = 105;
// The theme's pictures at every size the program shows take a few hundred kilobytes.
constexpr size_t kMaxThemePictureBytes = 32u << 20;

// The table's data pointer carries the index itself, not an address; nothing is allocated or has
// to be freed, and AsIndex turns it back.
void* AsData(intptr_t index) noexcept
{
    return reinterpret_cast<void*>(index);
}

intptr_t AsIndex(void* data) noexcept
{
    return reinterpret_cast<intptr_t>(data);
}

// The theme's picture of each type of drive.
const char* DriveIconName(foundation::TDriveType type) noexcept
{
    switch (type)
    {
    case foundation::dtFlash:
        return "media-flash";
    case foundation::dtFloppy:
        return "media-floppy";
    case foundation::dtHardDisk:
        return "drive-harddisk";
    case foundation::dtNetwork:
        return "network-wired";
    case foundation::dtOptical:
        return "media-optical";
    case foundation::dtRemovable:
        return "drive-removable-media";
    case foundation::dtRemovableUsb:
        return "drive-removable-media-usb";
    case foundation::dtVirtual:
        return "drive-virtual";
    default:
        return nullptr;
    }
}

// One picture a name and size: the first size asked must not be what every other size gets.
std::string SizedKey(const std::string& name, int32_t size)
{
    std::string key = name;
    // The NUL keeps name and number apart: without it "icon1" at size 6 and "icon" at size 16
    // would share the key "icon16".
    key += '\0';
    key += std::to_string(size);
    return key;
}

// A colon anywhere or a leading slash makes a reference absolute: "C:\a.ico" and "\\server\a.ico"
// are, "folder" and "sub\a.png" are not.
bool IsAbsoluteReference(const std::string& name)
{
    return name.find(':') != std::string::npos || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

bool OwnIconPerFile(const std::string& ext)
{
    return ext == "exe" || ext == "ico" || ext == "ani" || ext == "cur" || ext == "lnk" || ext == "url";
}

std::string LowerExtension(const TFile* file)
{
    return rtl::AsciiLowerCase(file->GetExtension());
}

} // namespace

std::array<int32_t, 4>& IconSizes()
{
    static std::array<int32_t, 4> sizes{16, 24, 32, 48};
    return sizes;
}

// 16 pixels at 96 ppi on a screen of 144 become 16 * 144 / 96 = 24, rounded down where it does not
// come out even. A `ppi` of 0 or less returns the size as it is, which also avoids a division by
// zero.
int32_t AdjustIconSize(int32_t size, int32_t ppi, int32_t screenPpi)
{
    if (ppi == screenPpi || ppi <= 0)
        return size;
    return static_cast<int32_t>(static_cast<int64_t>(size) * screenPpi / ppi);
}

TPixMapManager::TPixMapManager(TPixMapManagerSettings settings, IIconShell& shell, const IIconThemeFiles& files)
    : m_settings(std::move(settings))
    , m_shell(shell)
    , m_files(files)
{
    m_iconTheme = std::make_unique<TRVIconTheme>(m_files, m_settings.theme, m_settings.themeBaseDirs, "rvtheme");
    static std::once_flag rescaled;
    // Done once for the process, since the sizes are shared: a second pass at 144 ppi would take
    // 16 from 24 on to 36.
    std::call_once(rescaled,
                   [&]
                   {
                       for (auto& size : IconSizes())
                           size = AdjustIconSize(size, 96, m_settings.screenPpi);
                   });
    const int32_t s = m_settings.iconSize;
    // With unscaled sizes, 16 picks the small list, 24 and 32 the large one and 48 the extra large
    // one; the comparison uses the sizes just rescaled.
    m_sysImgList = m_shell.SystemImageList(s <= IconSizes()[0] ? 1 : s <= IconSizes()[2] ? 0 : 2);
}

TPixMapManager::~TPixMapManager() = default;

int32_t TPixMapManager::OverlaySize() const noexcept
{
    return m_settings.iconSize == 24 ? 16 : m_settings.iconSize / 2;
}

// Rounds to the nearest pixel, so 15 at a scale of 1.5 (22.5) gives 23.
int32_t TPixMapManager::ScaledSize(int32_t size) const noexcept
{
    return static_cast<int32_t>(std::lround(size * m_settings.monitorScale));
}

// The order matters: the theme is read first because the calls after it look pictures up in it.
// The extension table is filled from the configured file types and then from the pixmaps file;
// both skip an extension already listed, so the configuration wins. A showMode of 2 or more lets
// the shell supply the icons for folders, archives, programs and "url" files; below that the theme
// supplies them.
void TPixMapManager::Load()
{
    m_iconTheme->Load();

    const bool associated = m_settings.showMode >= 2;
    m_dirLinkIconID = AddThemeIcon("emblem-symbolic-link", OverlaySize());
    m_dirLinkBrokenIconID = AddThemeIcon("emblem-unreadable", OverlaySize());
    m_defaultIconID = AddThemeIcon("unknown");
    // The name is made up; with the attributes given, the shell answers for a plain folder.
    // ShellIcon compares with this number to tell plain folders from customised ones.
    const intptr_t sysDir = m_shell.FileIconIndex("nil", kAttrDirectory, true);
    m_sysDirIconID = sysDir >= 0 ? SystemIconIndexStart + sysDir : -1;

    if (associated)
        m_urlIconID = ShellIconOfName("a.url", kAttrNormal);
    if (m_urlIconID < 0)
        m_urlIconID = AddThemeIcon("text-html");
    if (associated && !(m_settings.customIcons & kCustomFolderIcons) && m_sysDirIconID >= 0)
        m_dirIconID = m_sysDirIconID;
    else
        m_dirIconID = AddThemeIcon("folder");
    m_upDirIconID = AddThemeIcon("go-up");
    if (associated && !(m_settings.customIcons & kCustomArchiveIcons))
    {
        const int stock = m_shell.StockIconIndex(kStockZipFile);
        m_arcIconID = stock >= 0 ? SystemIconIndexStart + stock : -1;
    }
    if (m_arcIconID < 0)
        m_arcIconID = AddThemeIcon("package-x-generic");
    if (associated)
        m_exeIconID = ShellIconOfName("a.exe", kAttrNormal);
    if (m_exeIconID < 0)
        m_exeIconID = AddThemeIcon("application-x-executable");
    m_sortAscID = AddThemeIcon("view-sort-ascending");
    m_sortDescID = AddThemeIcon("view-sort-descending");
    m_hashIconID = AddThemeIcon("text-x-hash");

    if (m_settings.fileTypes)
        for (size_t i = 0; i < m_settings.fileTypes->Count(); ++i)
        {
            const config::TExtAction& type = m_settings.fileTypes->GetItem(i);
            intptr_t index = type.iconFile.empty() ? -1 : GetIconByName(type.iconFile, m_settings.iconSize);
            if (index < 0)
                index = m_defaultIconID;
            else
            {
                Lock lock(m_pixmapsLock);
                for (const auto& ext : type.extensions)
                {
                    const std::string lower = rtl::AsciiLowerCase(ext);
                    // The first file type that names an extension keeps it, and a type without a
                    // usable icon leaves its extensions open for the steps after it.
                    if (m_extList.IndexOf(lower) < 0)
                        m_extList.Add(lower, AsData(index));
                }
            }
        }

    if (m_settings.showMode == 1)
        LoadPixmapsFile();

    static const char* const hashExtensions[] = {
        "blake2s", "blake2sp", "blake2b",   "blake2bp",  "blake3", "checksum32", "crc32",  "haval",
        "md4",     "md5",      "ripemd128", "ripemd160", "sfv",    "sha",        "sha224", "sha256",
        "sha384",  "sha512",   "sha3",      "sha3",      "sha3",   "sha3",       "tiger",  "xxh128"};
    Lock lock(m_pixmapsLock);
    for (const char* ext : hashExtensions)
        m_extList.Add(ext, AsData(m_hashIconID));
    // Packer plug-ins and external archivers add their extensions here once they exist.
}

// Each line maps an extension to an icon: "txt=text.png" stores the theme icon "text" at the
// configured size under "txt", while "C:\a.png" keeps its path and ending. Lines without "=", or
// whose icon cannot be loaded, are passed over, and a missing file changes nothing.
void TPixMapManager::LoadPixmapsFile()
{
    std::string content;
    if (m_settings.pixmapsFile.empty() || !m_files.ReadFile(m_settings.pixmapsFile, content))
        return;
    size_t start = 0;
    while (start < content.size())
    {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        // Trims blanks and the carriage return of Windows line ends. The cast keeps UTF-8 bytes
        // from 0x80 up from counting as negative and being trimmed too.
        while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ')
            line.pop_back();
        while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ')
            line.erase(0, 1);
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string ext = line.substr(0, equals);
        std::string icon = line.substr(equals + 1);
        const bool isPath = icon.find_first_of("\\/:") != std::string::npos;
        if (!isPath && icon.size() > 4 && icon.compare(icon.size() - 4, 4, ".png") == 0)
            icon.resize(icon.size() - 4);
        const intptr_t index = GetIconByName(icon, 0);
        if (index < 0)
            continue;
        Lock lock(m_pixmapsLock);
        if (m_extList.IndexOf(ext) < 0)
            m_extList.Add(ext, AsData(index));
    }
}

// Decoded when first drawn, not at the start: the shell's pictures of the drives are shown unless the
// configuration asks for these.
std::unique_ptr<Bitmap> TPixMapManager::BuiltInDrivePicture(foundation::TDriveType type, int32_t size)
{
    std::unique_ptr<Bitmap> picture;
    if (const char* name = DriveIconName(type))
        picture = LoadIconThemeBitmap(name, size, true);
    if (!picture && type != foundation::dtHardDisk)
        picture = LoadIconThemeBitmap(DriveIconName(foundation::dtHardDisk), size, true);
    return picture;
}

// The caller holds m_pixmapsLock. An index is the position in the list, so entries must not be
// removed or moved: the extension table, the name tables and the displayed files all keep indices.
intptr_t TPixMapManager::AppendPicture(std::unique_ptr<Bitmap> picture)
{
    m_pixmapList.push_back(std::move(picture));
    return static_cast<intptr_t>(m_pixmapList.size()) - 1;
}

// The lock is held from the look-up to the append, so two threads asking for the same name cannot
// add it twice. A failure gives -1 and adds no entry.
intptr_t TPixMapManager::CheckAddThemePixmap(const std::string& name, int32_t size)
{
    Lock lock(m_pixmapsLock);
    const std::string key = SizedKey(name, size);
    const int found = m_themePixmapsFileNames.IndexOf(key);
    if (found >= 0)
        return AsIndex(m_themePixmapsFileNames.Items(found).data);
    auto picture = LoadIconThemeBitmap(name, size, true);
    if (!picture)
        return -1;
    const intptr_t index = AppendPicture(std::move(picture));
    m_themePixmapsFileNames.Add(key, AsData(index));
    return index;
}

intptr_t TPixMapManager::AddThemeIcon(const std::string& name, int32_t size)
{
    return CheckAddThemePixmap(name, size == 0 ? m_settings.iconSize : size);
}

intptr_t TPixMapManager::CheckAddPixmap(const std::string& name, int32_t size)
{
    if (name.empty())
        return -1;
    if (!IsAbsoluteReference(name))
        return CheckAddThemePixmap(name, size);
    Lock lock(m_pixmapsLock);
    const std::string key = SizedKey(name, size);
    const int found = m_pixmapsFileNames.IndexOf(key);
    if (found >= 0)
        return AsIndex(m_pixmapsFileNames.Items(found).data);
    // Only the file's own picture is remembered under its path: a file that cannot be read now is
    // asked again next time instead of showing the stand-in for good.
    int source = 0;
    auto picture = LoadIconBitmap(name, size, true, &source);
    if (!picture || source == 6)
        return -1;
    const intptr_t index = AppendPicture(std::move(picture));
    m_pixmapsFileNames.Add(key, AsData(index));
    return index;
}

intptr_t TPixMapManager::GetIconByName(const std::string& name, int32_t size)
{
    return CheckAddPixmap(name, size == 0 ? m_settings.iconSize : size);
}

std::unique_ptr<Bitmap> TPixMapManager::DecodeThemeIcon(const TIconSource& source, int32_t size)
{
    std::unique_ptr<Bitmap> picture;
    // A scalable icon is drawn at the size asked, not stretched from another.
    if (viewer::IsVectorImageFile(source.FileName))
    {
        if (source.FromArchive)
            return source.ZipItem
                       ? viewer::TVectorImage::CreateBitmapFromStream(
                             {static_cast<const std::uint8_t*>(source.ZipItem->Data), source.ZipItem->Size}, size, size)
                       : nullptr;
        return viewer::TVectorImage::CreateBitmap(source.FileName, size, size);
    }
    if (source.FromArchive)
    {
        if (!source.ZipItem)
            return nullptr;
        picture = DecodePicture(source.ZipItem->Data, source.ZipItem->Size);
    }
    else
    {
        picture = LoadPictureFile(source.FileName);
        if (!picture)
            foundation::LogDebug("Error: Cannot load pixmap [", source.FileName, "] : not a picture");
    }
    return StretchBitmap(std::move(picture), size);
}

std::unique_ptr<Bitmap> TPixMapManager::LoadIconThemeBitmap(const std::string& name, int32_t size, bool scaled)
{
    // 16 at a monitor scale of 1.5 is looked up, decoded and cached as 24; without `scaled`,
    // `size` is already in pixels.
    const int32_t wanted = scaled ? ScaledSize(size) : size;
    Lock lock(m_pixmapsLock);
    // The tool bars, menus and drive buttons ask for the same pictures again and again, and each
    // decoding cost more than all the rest of a picture's way to the screen.
    const std::string key = SizedKey(name, wanted);
    // A null entry is a remembered miss: until the cache is cleared, the theme is not searched
    // again for a name it lacks.
    if (const auto known = m_themePictures.find(key); known != m_themePictures.end())
        return known->second ? CopyBitmap(*known->second) : nullptr;
    const TIconSource source = m_iconTheme->LocateIcon(name, wanted);
    std::unique_ptr<Bitmap> picture = source.FileName.empty() ? nullptr : DecodeThemeIcon(source, wanted);
    const size_t bytes = picture ? static_cast<size_t>(picture->Width()) * picture->Height() * 4 : 0;
    // Asked for ever new sizes the cache would grow without end; starting over keeps it small.
    if (m_themePictureBytes + bytes > kMaxThemePictureBytes)
    {
        // The limit of 32 MiB holds about 3640 pictures of 48 by 48, at 9216 bytes each. Dropping
        // them breaks no index, because m_pixmapList holds its own copies.
        m_themePictures.clear();
        m_themePictureBytes = 0;
    }
    m_themePictureBytes += bytes;
    auto& kept = m_themePictures[key];
    kept = std::move(picture);
    // Hands out a copy, because callers change their pictures, for example to dim a drive's icon.
    return kept ? CopyBitmap(*kept) : nullptr;
}

std::unique_ptr<Bitmap> TPixMapManager::GetThemeIcon(const std::string& name, int32_t size)
{
    auto picture = LoadIconThemeBitmap(name, size, true);
    const int32_t s = ScaledSize(size);
    if (picture && (picture->Width() > s || picture->Height() > s))
        picture = StretchBitmap(std::move(picture), s);
    return picture;
}

std::unique_ptr<Bitmap> TPixMapManager::LoadIconBitmap(const std::string& reference, int32_t size, bool stretch,
                                                       int* sourceCode)
{
    int source = 0;
    std::unique_ptr<Bitmap> picture;
    if (IsAbsoluteReference(reference) || reference.find_first_of("\\/") != std::string::npos)
    {
        std::string file = reference;
        int number = 0;
        if (const size_t comma = reference.find(','); comma != std::string::npos)
        {
            const std::string digits = reference.substr(comma + 1);
            // "C:\a.dll,15" means icon 15 of C:\a.dll. A tail that is not purely digits stays part
            // of the file name, and so does one of nine digits or more, so std::stoi cannot
            // overflow.
            if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 9)
            {
                file = reference.substr(0, comma);
                number = std::stoi(digits);
            }
        }
        std::string head;
        if (FILE* stream = _wfopen(rtl::Utf8ToWide(file).c_str(), L"rb"))
        {
            char bytes[2] = {};
            // The first two bytes decide: "MZ" marks a Windows executable or library. A file that
            // is empty or cannot be opened leaves `head` empty and is left to the fallbacks below.
            head.assign(bytes, fread(bytes, 1, 2, stream));
            fclose(stream);
        }
        if (head == "MZ")
        {
            HICON large = nullptr, small = nullptr;
            if (m_shell.ExtractIcons(file, number, large, small))
            {
                const bool useLarge = m_shell.SmallIconSize() < size;
                picture = std::make_unique<Bitmap>(Bitmap::FromIcon(
                    useLarge ? large : small, useLarge ? m_shell.LargeIconSize() : m_shell.SmallIconSize()));
                DestroyIcon(large);
                DestroyIcon(small);
                source = 2;
            }
        }
        else if (!head.empty())
        {
            picture = LoadPictureFile(file, ScaledSize(size));
            source = picture ? 3 : 0;
            if (!picture)
                foundation::LogDebugFmt("Error: Cannot load icon [%s] : %s", reference, "not a picture");
        }
    }
    else
    {
        picture = LoadIconThemeBitmap(reference, size, true);
        source = picture ? 1 : 0;
    }

    if (!picture && IsAbsoluteReference(reference))
    {
        // Any other existing file or folder shows what the shell shows for it.
        const DWORD attributes = GetFileAttributesW(rtl::Utf8ToWide(reference).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
        {
            TFile file{std::string_view(reference)};
            file.SetAttributesProperty(filesources::TFileAttributesProperty::CreateOSAttributes(attributes));
            // Mode 3 with direct access allows the shell's own answer for the file. `directAccess`
            // also skips the link-target branch of GetIconByFile, which would lead back here.
            const intptr_t index = GetIconByFile(&file, true, true, 3);
            if (index >= 0 && (picture = GetBitmap(index)))
                source = 5;
        }
    }
    if (!picture)
    {
        source = 6;
        if (size == m_settings.iconSize && m_defaultIconID >= 0)
            picture = GetBitmap(m_defaultIconID);
        else
            picture = LoadIconThemeBitmap("unknown", size, true);
    }
    if (stretch && picture)
        picture = StretchBitmap(std::move(picture), ScaledSize(size));
    if (sourceCode)
        *sourceCode = source;
    return picture;
}

intptr_t TPixMapManager::ShellIconOfName(const std::string& name, uint32_t attributes)
{
    const int number = m_shell.FileIconIndex(name, attributes | kAttrNormal, true);
    return number >= 0 ? SystemIconIndexStart + number : -1;
}

// Asks the shell by full path when the file is directly reachable, else by name alone as for an
// ordinary file. When the shell may not be asked, a directly reachable file gets -1 and nothing is
// stored; when the shell has no answer, the folder or unknown picture is used.
intptr_t TPixMapManager::ShellIcon(const TFile* file, bool directAccess, bool mayAskShell, const std::string& ext)
{
    const bool directory = file->IsDirectory() || file->IsLinkToDirectory();
    int number;
    if (directAccess)
    {
        if (!mayAskShell)
            return -1;
        number = m_shell.FileIconIndex(file->GetFullPath(), 0, false);
    }
    else
        number = m_shell.FileIconIndex(file->GetName(), kAttrNormal, true);
    if (number < 0)
        return directory ? m_dirIconID : m_defaultIconID;
    const intptr_t result = SystemIconIndexStart + number;
    // With custom folder icons on, the plain system folder becomes the theme's, while a folder
    // with an icon of its own keeps the shell's.
    if (directory)
        return (m_settings.customIcons & kCustomFolderIcons) && result == m_sysDirIconID ? m_dirIconID : result;
    if (!OwnIconPerFile(ext))
    {
        Lock lock(m_pixmapsLock);
        // The shell was asked without this lock, so another thread may have added the extension
        // meanwhile; hence the look before adding. From then on GetIconByFile can answer for that
        // type from the table.
        if (m_extList.IndexOf(ext) < 0)
            m_extList.Add(ext, AsData(result));
    }
    return result;
}

// `iconMode` sets how much may come from the shell: up to 1 the known extensions have to do, 2
// adds icons by file type, and 3 adds those of single files such as programs. Apart from encrypted
// files, cheap answers come first: up entry, folder, missing extension, fixed kinds, extension
// table. A null file gives -1, and so can a question that needs the shell while `mayAskShell` is
// false.
intptr_t TPixMapManager::GetIconByFile(const TFile* file, bool directAccess, bool mayAskShell, int32_t iconMode)
{
    if (!file)
        return -1;
    if (!file->IsNameValid())
        return m_upDirIconID;
    const uint32_t attributes = file->GetAttributesProperty() ? file->GetAttributes() : 0;
    // A place of the virtual root names its picture in its link target ("shell32.dll,15").
    if (!directAccess && attributes == kAttrVirtualOffline)
    {
        const filesources::TFileLinkProperty* link = file->GetLinkProperty();
        if (link && !link->GetLinkTo().empty())
        {
            if (!mayAskShell)
                return -1;
            const intptr_t index = GetIconByName(link->GetLinkTo(), 0);
            return index >= 0 ? index : m_dirIconID;
        }
    }
    if (file->IsDirectory() || file->IsLinkToDirectory())
    {
        // Windows shows a customised folder icon only for folders marked read-only or system, so
        // other folders take the ready index without a shell call.
        if (iconMode == 3 && directAccess && (attributes & (kAttrReadOnly | kAttrSystem)) &&
            m_settings.bitsPerPixel >= 16)
            return ShellIcon(file, directAccess, mayAskShell, {});
        return m_dirIconID;
    }
    if (file->GetExtension().empty())
        return m_defaultIconID;
    const std::string ext = LowerExtension(file);

    if (iconMode >= 2 && m_settings.windowsMajor >= 10 && (attributes & kAttrEncrypted))
    {
        const bool ownKind = ext == "ico" || ext == "ani" || ext == "cur";
        if (!(iconMode == 3 && (ownKind || ext == "exe")))
        {
            // With the encrypted attribute the shell may give a different image, so the result is
            // not put into the extension table, where unencrypted files of that type would get it
            // too. In mode 2 an "ico", "ani" or "cur" file is asked for as "aaa", a name without
            // an extension.
            const intptr_t result = ShellIconOfName(iconMode == 2 && ownKind ? "aaa" : file->GetName(), attributes);
            if (result >= 0)
                return result;
        }
    }
    if (iconMode <= 2)
    {
        if (ext == "exe")
            return m_exeIconID;
        if (ext == "lnk")
            return m_defaultIconID;
        if (ext == "url")
            return m_urlIconID;
    }
    {
        // The block frees the lock before the shell is asked, which may take long.
        Lock lock(m_pixmapsLock);
        const int found = m_extList.IndexOf(ext);
        if (found >= 0)
            return AsIndex(m_extList.Items(found).data);
    }
    if (iconMode <= 1 || (iconMode == 2 && (ext == "ico" || ext == "ani" || ext == "cur")))
        return m_defaultIconID;
    return ShellIcon(file, directAccess, mayAskShell, ext);
}

// A result of -1 need not mean failure: a file that already carries a picture needs no index, and
// an icon handle from the source is attached to the file as a picture, which the drawing code
// prefers to an index. Sources with own icons are asked only for entries in their root; the rest
// goes to GetIconByFile.
intptr_t TPixMapManager::GetIconByDisplayFile(filesources::IFileSource* source, TDisplayFile* file, bool directAccess,
                                              bool mayAskShell, int32_t iconMode)
{
    if (!file || file->IconBitmap())
        return -1;
    const TFile* fsFile = file->FSFile();
    if (source && fsFile && source->GetProperties().Contains(filesources::fspOwnIcons) &&
        source->IsPathAtRoot(fsFile->GetPath()))
    {
        if (fsFile->GetName() == "..")
            return m_upDirIconID;
        uintptr_t handle = 0;
        const intptr_t index = source->GetCustomIcon(*fsFile, m_settings.iconSize, handle);
        if (index >= 0)
        {
            if (handle)
                DestroyIcon(reinterpret_cast<HICON>(handle));
            return index;
        }
        if (handle)
        {
            // The handle is the source's gift: ours to free once it is a picture.
            auto picture =
                std::make_unique<Bitmap>(Bitmap::FromIcon(reinterpret_cast<HICON>(handle), m_settings.iconSize));
            DestroyIcon(reinterpret_cast<HICON>(handle));
            file->SetIconBitmap(std::make_unique<TBitmapPicture>(std::move(picture)));
            return -1;
        }
    }
    return GetIconByFile(fsFile, directAccess, mayAskShell, iconMode);
}

intptr_t TPixMapManager::GetIconOverlayByFile(const TFile* file, bool directAccess)
{
    if (!directAccess || !file)
        return -1;
    const int overlay = m_shell.OverlayIconIndex(file->GetFullPath());
    // 0 records that the shell was asked and has no overlay, -1 that it was not asked; the drawing
    // code skips both.
    return overlay >= 0 ? SystemIconIndexStart + overlay : 0;
}

intptr_t TPixMapManager::GetIconBySortingDirection(TSortDirection direction) const noexcept
{
    return direction == sdAscending ? m_sortAscID : direction == sdDescending ? m_sortDescID : -1;
}

intptr_t TPixMapManager::GetDefaultIcon(const TFile* file) const
{
    if (file->IsDirectory())
        return m_dirIconID;
    return LowerExtension(file) == "exe" ? m_exeIconID : m_defaultIconID;
}

// Returns a picture of the caller's own, a copy or one made from the system icon, so it can be
// changed or stretched freely; null for an index that names nothing.
std::unique_ptr<Bitmap> TPixMapManager::GetBitmap(intptr_t index)
{
    if (index >= 0 && index < SystemIconIndexStart)
    {
        Lock lock(m_pixmapsLock);
        if (index < static_cast<intptr_t>(m_pixmapList.size()))
            return CopyBitmap(*m_pixmapList[static_cast<size_t>(index)]);
        return nullptr;
    }
    if (index >= SystemIconIndexStart && m_sysImgList)
    {
        HICON icon = ImageList_GetIcon(m_sysImgList, static_cast<int>(index - SystemIconIndexStart), ILD_NORMAL);
        if (!icon)
            return nullptr;
        int cx = m_settings.iconSize, cy = m_settings.iconSize;
        ImageList_GetIconSize(m_sysImgList, &cx, &cy);
        auto picture = std::make_unique<Bitmap>(Bitmap::FromIcon(icon, cx));
        DestroyIcon(icon);
        return picture;
    }
    return nullptr;
}

int TPixMapManager::PictureCount()
{
    Lock lock(m_pixmapsLock);
    return static_cast<int>(m_pixmapList.size());
}

void TPixMapManager::ClearSystemCache()
{
    Lock lock(m_pixmapsLock);
    // Goes backwards, so that a deletion does not shift the entries still to be visited. Own
    // pictures and the archive icon stay; other system numbers are asked for again when next
    // needed.
    for (int i = m_extList.Count() - 1; i >= 0; --i)
    {
        const intptr_t index = AsIndex(m_extList.Items(i).data);
        if (index >= SystemIconIndexStart && index != m_arcIconID)
            m_extList.Delete(i);
    }
}

// `icon.Kind` selects the form: 0 an icon handle, 1 a name given in `key`, 2 a picture in memory.
// With a key, the picture is stored once and later calls return its index; with an empty key, each
// call that yields a picture adds a new one. `picture` gets a copy only when one is made here.
intptr_t TPixMapManager::CheckAddPluginIcon(const std::string& key, int32_t size, bool freeIcon,
                                            const TPluginIcon& icon, std::unique_ptr<Bitmap>* picture)
{
    auto release = [&]
    {
        if (!freeIcon)
            return;
        if (icon.Kind == 0 && icon.Data)
            DestroyIcon(static_cast<HICON>(const_cast<void*>(icon.Data)));
        else if (icon.Kind == 2 && icon.Release)
            icon.Release(icon.Data);
    };
    if (!key.empty())
    {
        Lock lock(m_pixmapsLock);
        const int found = m_pixmapsFileNames.IndexOf(key);
        if (found >= 0)
        {
            // A known key makes the new icon superfluous, but with `freeIcon` it still has to be
            // given back.
            release();
            return AsIndex(m_pixmapsFileNames.Items(found).data);
        }
    }
    std::unique_ptr<Bitmap> made;
    switch (icon.Kind)
    {
    case 0:
        if (icon.Data)
            made = std::make_unique<Bitmap>(
                Bitmap::FromIcon(static_cast<HICON>(const_cast<void*>(icon.Data)), ScaledSize(size)));
        break;
    case 1:
        return GetIconByName(key, size);
    case 2:
        // The plug-in's size is outside input: the decoder reads no more than it says.
        made = DecodePicture(icon.Data, icon.Size, ScaledSize(size));
        break;
    default:
        break;
    }
    // Not before this point: FromIcon and the decoder read the icon's data above.
    release();
    if (!made)
        return -1;
    if (picture)
        *picture = CopyBitmap(*made);
    Lock lock(m_pixmapsLock);
    const intptr_t index = AppendPicture(std::move(made));
    if (!key.empty())
        m_pixmapsFileNames.Add(key, AsData(index));
    return index;
}

TPixMapManagerSettings PixMapManagerSettingsFrom(const config::TMainSettings& settings,
                                                 const std::string& programFolder, const std::string& userDataFolder,
                                                 bool portable, const std::string& configFolder)
{
    TPixMapManagerSettings result;
    result.theme = settings.iconsTheme;
    result.showMode = settings.iconsShowMode;
    result.showOverlays = settings.iconsShowOverlays;
    result.iconSize = settings.iconsSize;
    result.diskAlpha = settings.iconsDiskAlpha;
    result.customIcons = settings.iconsCustomIcons;
    // The order is the precedence: the user's pixmaps folder overrides the program's, and a
    // portable setup uses the program's alone.
    if (!portable && !userDataFolder.empty())
        result.themeBaseDirs.push_back(userDataFolder + "\\pixmaps");
    result.themeBaseDirs.push_back(programFolder + "\\pixmaps");
    result.pixmapsFile = configFolder + "\\pixmaps.txt";
    HDC screen = GetDC(nullptr);
    result.bitsPerPixel = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    result.screenPpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    result.monitorScale = result.screenPpi / 96.0;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    // RtlGetVersion reports the real version, while GetVersionEx depends on the program's
    // manifest. If it cannot be found or fails, windowsMajor keeps its default.
    if (auto get = reinterpret_cast<RtlGetVersion>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion"))))
        if (get(&version) == 0)
            result.windowsMajor = static_cast<int32_t>(version.dwMajorVersion);
    return result;
}

void CreatePixMapManager(TPixMapManagerSettings settings)
{
    foundation::LogDebug("Creating PixmapManager");
    const auto start = std::chrono::steady_clock::now();
    PixMapManager = new TPixMapManager(std::move(settings));
    PixMapManager->Load();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    foundation::LogDebug("Creating PixmapManager done ", std::to_string(elapsed));
}

// Asks on a thread of its own for much of what the manager asks for when it loads. The answers are
// dropped; what counts is that the shell has its image lists ready before the manager needs them.
void PrepareShellIcons()
{
    try
    {
        rtl::StartFreeThread(
            []
            {
                // The shell answers some names through COM.
                const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
                IIconShell& shell = SystemIconShell();
                for (const int which : {1, 0})
                    shell.SystemImageList(which);
                shell.FileIconIndex("nil", kAttrDirectory, true);
                shell.FileIconIndex("a.url", kAttrNormal, true);
                shell.StockIconIndex(kStockZipFile);
                shell.FileIconIndex("a.exe", kAttrNormal, true);
                // CoUninitialize must match a successful CoInitializeEx; after a failed one there
                // is nothing to undo.
                if (SUCCEEDED(com))
                    ::CoUninitialize();
            });
    }
    catch (const rtl::EThread&)
    {
        // No thread: the manager's load makes them itself.
    }
}

void DestroyPixMapManager()
{
    if (!PixMapManager)
        return;
    foundation::LogDebug("Shutting down PixmapManager");
    delete PixMapManager;
    PixMapManager = nullptr;
}

intptr_t IconOfListedFile(const TFile* file, bool directAccess, bool mayAskShell)
{
    TPixMapManager* manager = PixMapManager;
    if (!manager)
        return -1;
    return manager->GetIconByFile(file, directAccess, mayAskShell, manager->Settings().showMode);
}

// The hooks read PixMapManager at each call, so they can be installed before it exists and answer
// -1 once it is gone.
void InstallFileViewIcons()
{
    TFileViewIconHooks hooks;
    hooks.getIconByDisplayFile = [](filesources::IFileSource& source, TDisplayFile& file, bool directAccess,
                                    bool loadIcon, int32_t iconsMode) -> intptr_t
    {
        TPixMapManager* manager = PixMapManager;
        return manager ? manager->GetIconByDisplayFile(&source, &file, directAccess, loadIcon, iconsMode) : -1;
    };
    hooks.getIconOverlayByFile = [](const TFile& file, bool directAccess) -> intptr_t
    {
        TPixMapManager* manager = PixMapManager;
        return manager ? manager->GetIconOverlayByFile(&file, directAccess) : -1;
    };
    SetFileViewIconHooks(std::move(hooks));
}

} // namespace fileviews::icons
