// The icon manager: the one place that turns "which icon has this file, drive, command or name" into
// an icon index that can be drawn, shared by the GUI thread and the views' workers. Own pictures (from
// the icon theme and picture files) are indexes into its list, shell icons are numbers of the system
// image list above SystemIconIndexStart. Pictures are cached by name and size, shell answers by file
// extension, and no shell call runs under the lock.
#pragma once

#include "filesources/FileSource.h"
#include "fileviews/FileSorting.h"
#include "fileviews/icons/IconPictures.h"
#include "fileviews/icons/IconShell.h"
#include "fileviews/icons/IconThemeFiles.h"
#include "fileviews/icons/RVIconTheme.h"
#include "foundation/DriveRecord.h"
#include "foundation/StringHashListUtf8.h"
#include "platform/framework/Canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace config
{
class TExts;
struct TMainSettings;
} // namespace config

namespace fileviews::icons
{

constexpr intptr_t SystemIconIndexStart = 0x3FFFFFFFFFFFFFFF;
constexpr uint32_t kStockNetworkDriveIcon = 9;

// The four icon sizes offered to the user, rescaled for the screen when the manager is made.
std::array<int32_t, 4>& IconSizes();
// `size` at `screenPpi` when it was meant for `ppi`.
int32_t AdjustIconSize(int32_t size, int32_t ppi, int32_t screenPpi);

// Bits of "CustomIcons".
enum : int32_t
{
    kCustomDriveIcons = 1,
    kCustomFolderIcons = 2,
    kCustomArchiveIcons = 4,
};

// An icon a plug-in hands over: an icon handle (kind 0), a key that is itself an icon name or file
// (kind 1), or encoded picture bytes (kind 2) that `Release` frees.
struct TPluginIcon
{
    const void* Data = nullptr;
    size_t Size = 0;
    intptr_t Kind = 0;
    void (*Release)(const void* data) = nullptr;
};

struct TPixMapManagerSettings
{
    std::string theme = "rvtheme";
    int32_t showMode = 3;
    bool showOverlays = false;
    int32_t iconSize = 32;
    int32_t diskAlpha = 50;
    int32_t customIcons = 0;
    // Base folders of the themes in order: the user's "pixmaps" (not when portable), the program's.
    std::vector<std::string> themeBaseDirs;
    std::string pixmapsFile; // "pixmaps.txt" of the configuration folder
    int32_t bitsPerPixel = 32;
    int32_t windowsMajor = 10;
    int32_t screenPpi = 96;
    double monitorScale = 1.0;
    const config::TExts* fileTypes = nullptr; // their icons name the extensions' pictures
};

class TPixMapManager
{
public:
    TPixMapManager(TPixMapManagerSettings settings, IIconShell& shell = SystemIconShell(),
                   const IIconThemeFiles& files = SystemIconThemeFiles());
    ~TPixMapManager();
    TPixMapManager(const TPixMapManager&) = delete;
    TPixMapManager& operator=(const TPixMapManager&) = delete;

    // Once, after construction and before any worker uses the manager.
    void Load();

    // Any thread. Size 0: the default icon size.
    intptr_t GetIconByName(const std::string& name, int32_t size = 0);
    // Any thread; never asks the shell while holding the lock.
    intptr_t GetIconByFile(const TFile* file, bool directAccess, bool mayAskShell, int32_t iconMode);
    // A source with its own icons (plug-ins) answers at its root; a picture it hands over becomes the
    // display file's IconBitmap and the result is -1.
    intptr_t GetIconByDisplayFile(filesources::IFileSource* source, TDisplayFile* file, bool directAccess,
                                  bool mayAskShell, int32_t iconMode);
    // 0 no overlay, -1 not asked (no direct access); otherwise the shell's overlay image. Cloud
    // states join once the system services list the synchronised roots.
    intptr_t GetIconOverlayByFile(const TFile* file, bool directAccess);
    intptr_t GetIconBySortingDirection(TSortDirection direction) const noexcept;
    intptr_t GetDefaultIcon(const TFile* file) const;
    std::unique_ptr<Bitmap> GetBitmap(intptr_t index);
    // `sourceCode` tells where the picture came from: 1 theme, 2 executable, 3 picture file, 5 the
    // shell's icon of the file or folder, 6 the unknown picture standing in.
    std::unique_ptr<Bitmap> LoadIconBitmap(const std::string& reference, int32_t size, bool stretch,
                                           int* sourceCode = nullptr);
    std::unique_ptr<Bitmap> LoadIconThemeBitmap(const std::string& name, int32_t size, bool scaled);
    std::unique_ptr<Bitmap> GetThemeIcon(const std::string& name, int32_t size);
    void ClearSystemCache();
    // Any thread (the file-system plug-in host). With `freeIcon` the icon's data is released here,
    // also when the key is known already. The new picture, if one was made, is copied to `picture`.
    intptr_t CheckAddPluginIcon(const std::string& key, int32_t size, bool freeIcon, const TPluginIcon& icon,
                                std::unique_ptr<Bitmap>* picture = nullptr);

    // GUI thread: drawing and the pictures of drives, folders and archives.
    bool DrawBitmap(intptr_t index, framework::Canvas& canvas, int x, int y, int width = 0, int height = 0);
    bool DrawBitmap(const TDisplayFile* file, framework::Canvas& canvas, int x, int y, int width = 0, int height = 0);
    bool DrawBitmapAlpha(const TDisplayFile* file, framework::Canvas& canvas, int x, int y);
    bool DrawBitmapOverlay(const TDisplayFile* file, bool directAccess, framework::Canvas& canvas, int x, int y);
    std::unique_ptr<Bitmap> GetDriveIcon(const foundation::TDrive* drive, int32_t size, bool mayAskShell = true);
    std::unique_ptr<Bitmap> GetBuiltInDriveIcon(const foundation::TDrive* drive, int32_t size);
    std::unique_ptr<Bitmap> GetDefaultDriveIcon(int32_t size);
    std::unique_ptr<Bitmap> GetFolderIcon(int32_t size);
    std::unique_ptr<Bitmap> GetArchiveIcon(int32_t size);

    const TPixMapManagerSettings& Settings() const noexcept { return m_settings; }
    int32_t DefaultIconSize() const noexcept { return m_settings.iconSize; }
    int32_t OverlaySize() const noexcept;
    intptr_t DirIconID() const noexcept { return m_dirIconID; }
    intptr_t UpDirIconID() const noexcept { return m_upDirIconID; }
    intptr_t DefaultIconID() const noexcept { return m_defaultIconID; }
    intptr_t ExeIconID() const noexcept { return m_exeIconID; }
    intptr_t ArcIconID() const noexcept { return m_arcIconID; }
    intptr_t DirLinkIconID() const noexcept { return m_dirLinkIconID; }
    intptr_t DirLinkBrokenIconID() const noexcept { return m_dirLinkBrokenIconID; }
    int PictureCount();
    TRVIconTheme& Theme() noexcept { return *m_iconTheme; }

private:
    intptr_t CheckAddPixmap(const std::string& name, int32_t size);
    intptr_t CheckAddThemePixmap(const std::string& name, int32_t size);
    intptr_t AddThemeIcon(const std::string& name, int32_t size = 0);
    intptr_t AppendPicture(std::unique_ptr<Bitmap> picture);
    intptr_t ShellIconOfName(const std::string& name, uint32_t attributes);
    intptr_t ShellIcon(const TFile* file, bool directAccess, bool mayAskShell, const std::string& ext);
    std::unique_ptr<Bitmap> DecodeThemeIcon(const TIconSource& source, int32_t size);
    // The theme's picture of the drive type at 16, 24 or 32 pixels (scaled), the hard disk's when the
    // theme has none of the type.
    std::unique_ptr<Bitmap> BuiltInDrivePicture(foundation::TDriveType type, int32_t size);
    std::unique_ptr<Bitmap> DimmedDriveIcon(std::unique_ptr<Bitmap> picture, const foundation::TDrive* drive);
    void LoadPixmapsFile();
    int32_t ScaledSize(int32_t size) const noexcept;

    TPixMapManagerSettings m_settings;
    IIconShell& m_shell;
    const IIconThemeFiles& m_files;

    foundation::TStringHashListUtf8 m_extList{true};
    foundation::TStringHashListUtf8 m_pixmapsFileNames{true};
    std::vector<std::unique_ptr<Bitmap>> m_pixmapList;
    std::recursive_mutex m_pixmapsLock;
    intptr_t m_dirIconID = -1;
    intptr_t m_dirLinkIconID = -1;
    intptr_t m_dirLinkBrokenIconID = -1;
    intptr_t m_upDirIconID = -1;
    intptr_t m_defaultIconID = -1;
    intptr_t m_exeIconID = -1;
    intptr_t m_arcIconID = -1;
    intptr_t m_sortAscID = -1;
    intptr_t m_sortDescID = -1;
    intptr_t m_hashIconID = -1;
    HIMAGELIST m_sysImgList = nullptr;
    intptr_t m_sysDirIconID = -1;
    intptr_t m_urlIconID = -1;
    foundation::TStringHashListUtf8 m_themePixmapsFileNames{true};
    // The theme's decoded pictures by name and size, null for a name the theme lacks.
    std::unordered_map<std::string, std::unique_ptr<Bitmap>> m_themePictures;
    size_t m_themePictureBytes = 0;
    std::unique_ptr<TRVIconTheme> m_iconTheme;
};

// The settings of the "Icons" node, with the themes' base folders: the user's data folder's "pixmaps"
// (left out when the configuration is portable) and the program's own, and "pixmaps.txt" of the
// configuration folder. Start-up passes what it made of them to CreatePixMapManager.
TPixMapManagerSettings PixMapManagerSettingsFrom(const config::TMainSettings& settings,
                                                 const std::string& programFolder, const std::string& userDataFolder,
                                                 bool portable, const std::string& configFolder);

// The program's one manager; null until CreatePixMapManager and after DestroyPixMapManager.
extern TPixMapManager* PixMapManager;
void CreatePixMapManager(TPixMapManagerSettings settings);
void DestroyPixMapManager();

// Starts making the shell's share of the icons on a thread of its own: the system image lists and the
// shell icons the manager's load asks for (folders, links, programs, archives), which the shell keeps
// once made. A start waits tens of milliseconds for them under Wine; made beside the configuration's
// load, the manager's own calls find them made, or wait inside the shell until they are. Start-up
// calls it once, before anything else of the icons.
void PrepareShellIcons();

// What the file-list builder asks for each file it lists (worker thread): the icon of the file in the
// configured mode, -1 until the manager exists or when the shell must be asked for this one file.
intptr_t IconOfListedFile(const TFile* file, bool directAccess, bool mayAskShell);

// Points the file views' icon hooks at the one manager (answering -1 while there is none). Start-up
// calls it once.
void InstallFileViewIcons();

} // namespace fileviews::icons
