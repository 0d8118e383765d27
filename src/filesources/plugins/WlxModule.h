// Lister plug-ins: libraries that show a file in a child window of their own inside the viewer. The
// program subclasses both the plug-in's window and its parent, so that keys the plug-in ignores reach
// the viewer and commands the plug-in sends its parent reach the viewer's control; closing restores
// both. The viewer (main thread) and the thumbnail builder (its own thread) use a module at once, so
// detect tests, loading, unloading and previews take the module's lock, and every call into a library
// that of the library, which two modules of the same file share.
#pragma once

#include "filesources/archives/PluginInstall.h"
#include "filesources/plugins/DetectStr.h"
#include "filesources/plugins/PluginListUtil.h"
#include "filesources/plugins/WlxApi.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace config
{
struct ConfigChainHooks;
}
namespace foundation
{
class TXmlConfig;
}
namespace xml
{
class Element;
}

namespace filesources
{

class TWlxModule
{
public:
    TWlxModule();
    ~TWlxModule();
    TWlxModule(const TWlxModule&) = delete;
    TWlxModule& operator=(const TWlxModule&) = delete;

    std::string Name;
    std::string FileName; // may hold %-variables
    bool Enabled = true;

    // True when the library is loaded (already or now).
    bool LoadModule();
    void UnloadModule();
    bool IsLoaded() const;

    // The plug-in's window (null: none) with both windows subclassed.
    TWlxWindow CallListLoad(TWlxWindow parentWin, const std::string& fileName, int32_t showFlags);
    // 1 (failure) when the export is missing.
    int32_t CallListLoadNext(TWlxWindow parentWin, const std::string& fileName, int32_t showFlags);
    // Restores both window procedures, closes or destroys the window, and makes the program's folder
    // current again, whatever fails on the way.
    void CallListCloseWindow();
    // Characters below 33 trimmed at both ends; empty without the export.
    std::string CallListGetDetectString();
    int32_t CallListSearchText(const std::string& text, int32_t parameter);
    int32_t CallListSearchDialog(int32_t findNext);
    int32_t CallListSendCommand(int32_t command, int32_t parameter);
    int32_t CallListPrint(const std::string& fileName, const std::string& defPrinter, int32_t flags,
                          const TWlxRect& margins);
    // A bitmap handle; null without the export. `content` is the file's first bytes.
    void* CallListGetPreviewBitmap(const std::string& fileName, int32_t width, int32_t height,
                                   const std::string& content);

    void SetFocus();
    void ResizeWindow(const TWlxRect& rect);
    bool CanPrint() const;
    bool CanSearch() const;
    bool CanPreview() const;
    bool CanCommand() const;
    TWlxWindow PluginWindow() const noexcept { return m_pluginWindow; }
    TWlxWindow ParentWindow() const noexcept { return m_parentWindow; }

    std::string GetDetectStr() const;
    void SetDetectStr(std::string_view detectString);
    // False for a disabled module; raises the parser's not-found error for a missing file.
    bool FileMatchesDetectString(const std::string& fileName, bool force);

private:
    struct Exports
    {
        TListLoad listLoad = nullptr;
        TListLoadNext listLoadNext = nullptr;
        TListCloseWindow listCloseWindow = nullptr;
        TListGetDetectString listGetDetectString = nullptr;
        TListSearchText listSearchText = nullptr;
        TListSearchDialog listSearchDialog = nullptr;
        TListSendCommand listSendCommand = nullptr;
        TListPrint listPrint = nullptr;
        TListNotificationReceived listNotificationReceived = nullptr;
        TListSetDefaultParams listSetDefaultParams = nullptr;
        TListGetPreviewBitmap listGetPreviewBitmap = nullptr;
        TListLoadW listLoadW = nullptr;
        TListLoadNextW listLoadNextW = nullptr;
        TListSearchTextW listSearchTextW = nullptr;
        TListPrintW listPrintW = nullptr;
        TListGetPreviewBitmapW listGetPreviewBitmapW = nullptr;
    };
    void CallListSetDefaultParams();

    mutable std::recursive_mutex m_lock;
    Exports m_exports;
    void* m_library = nullptr;
    std::string m_libraryPath;
    TParserControl m_parser;
    TWlxWindow m_parentWindow = nullptr;
    TWlxWindow m_pluginWindow = nullptr;
};

class TWLXModuleList : public IWlxPluginRegistry
{
public:
    TWLXModuleList() = default;
    ~TWLXModuleList() override = default;
    TWLXModuleList(const TWLXModuleList&) = delete;
    TWLXModuleList& operator=(const TWLXModuleList&) = delete;

    // Given the "Plugins" element.
    void Load(const foundation::TXmlConfig& config, const xml::Element* node);
    void Save(foundation::TXmlConfig& config, xml::Element* node) const;

    int32_t Add(const std::string& name, const std::string& fileName, const std::string& detectString);
    // Named after the file up to its first '.'; the detect string the plug-in proposes, when it loads.
    int32_t AddFromFile(const std::string& fileName) override;
    void SetFileName(int32_t index, const std::string& path) override;
    void Assign(const TWLXModuleList& other);
    void DeleteItem(int32_t index);
    void Move(int32_t from, int32_t to);
    void Clear() noexcept { m_modules.Clear(); }
    int32_t Count() const noexcept { return m_modules.Count(); }

    // Names compare without regard to case; -1.
    int32_t IndexOfName(std::string_view name) const;
    // Null for an index out of range.
    TWlxModule* GetWlxModule(int32_t index) const noexcept;
    bool LoadModuleByIndex(int32_t index);

    uint32_t ComputeSignature(uint32_t seed) const;

private:
    TNamedModules<TWlxModule> m_modules;
};

// The program's list, from the configuration load to the end of the run.
TWLXModuleList& ConfiguredListerPlugins();
// The list loads and saves with the main configuration, below "Plugins", and takes the lister
// plug-ins installed from archives.
void InstallListerPlugins(config::ConfigChainHooks& hooks);
bool ListerPluginsInstalled();

} // namespace filesources
