// Tool bars exchanged with the other file manager: one of ours written as its ".BAR" file (sub-menus
// as sub-bar files, icons as references it can show), and its ".BAR" file read as our main tool bar.
#pragma once

#include "config/ForeignManager.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlConfig.h"
#include "main/toolbar/ToolItems.h"
#include "platform/rtl/IniFile.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace toolbar
{

inline const foundation::ResourceString rsNoEquivalentInternalCommand{"ulng.rsnoequivalentinternalcommand",
                                                                      "No internal equivalent command"};
inline const foundation::ResourceString rsImportedProgram{"ulng.rsimportedprogram", "Program"};
inline const foundation::ResourceString rsImportedSubMenu{"ulng.rsimportedsubmenu", "Sub menu"};
inline const foundation::ResourceString rsFilenameExportedBar{"ulng.rsfilenameexportedbar", "Exported_from_RV"};

// Where the icon manager found a picture.
enum : int
{
    kIconSourceNone = 0,
    kIconSourceTheme = 1,
    kIconSourceModule = 2, // an executable or library with an index
    kIconSourcePicture = 3,
    kIconSourceShell = 5,
    kIconSourceFallback = 6,
};

// A picture the icon manager made of an icon reference: top-down 0xAARRGGBB, premultiplied.
struct TExchangeIcon
{
    int sourceCode = kIconSourceNone;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
// Loads `reference` at `size` pixels; false when nothing could be loaded.
using TLoadExchangeIcon = std::function<bool(const std::string& reference, int32_t size, TExchangeIcon& icon)>;
// The icon manager's loader (Windows).
TLoadExchangeIcon PixMapExchangeIconLoader();

struct TExchangeTime
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// The local time now.
TExchangeTime LocalExchangeTime();

// Sub-bars nested deeper than this are not imported: each level takes two levels of the tool bar's
// XML, whose reader takes 256.
constexpr int kMaxImportedSubBarDepth = 48;

class TToolBarExchange
{
public:
    TToolBarExchange(config::TForeignManager& manager, TLoadExchangeIcon loadIcon,
                     std::function<TExchangeTime()> clock = &LocalExchangeTime);

    // The readiness check, then the export or the import; false when the check failed or a file
    // could not be written.
    bool ExportToForeignManager(const TLUXToolBarItems& items, const std::string& fileName, bool replace,
                                bool makeDefault);
    bool ImportFromForeignManager(const std::string& fileName, foundation::TXmlConfig& document);

    // Writes the items into the ".BAR" file, appending to its buttons unless `replace`; with
    // `makeDefault` the file becomes the other manager's main bar. False when a file can't be written.
    bool ExportToolbarToBarFile(const TLUXToolBarItems& items, const std::string& fileName, bool replace,
                                bool makeDefault);
    void ExportToolbarItem(const TLUXToolItem& item, rtl::TMemIniFile& ini, int32_t number);
    std::string ForeignIconReference(const std::string& icon, int32_t row);
    std::string ExportIconFile(const std::string& icon);

    // Replaces "Toolbars/MainToolbar" of the document by one row of the file's buttons.
    void ImportBarFileAsMainToolbar(const std::string& fileName, foundation::TXmlConfig& document);
    // Appends the file's buttons below `node` in the tool bar's element form.
    void ImportBarFileItems(const std::string& fileName, foundation::TXmlConfig& document, xml::Element* node);

    // The icon files this export wrote, upper-cased full names.
    const std::set<std::string>& ExportedIconFiles() const noexcept { return m_iconFiles; }
    bool WriteFailed() const noexcept { return m_writeFailed; }

private:
    void StartExport();
    void ImportItems(const std::string& fileName, foundation::TXmlConfig& document, xml::Element* node, int depth);
    void WriteButtons(const TLUXToolBarItems& items, rtl::TMemIniFile& ini, int32_t first);
    void Save(const rtl::TMemIniFile& ini);

    config::TForeignManager& m_manager;
    TLoadExchangeIcon m_loadIcon;
    std::function<TExchangeTime()> m_clock;

    std::string m_timeStamp;
    int m_subBarCounter = 1;
    std::string m_subBarBaseName;
    std::set<std::string> m_iconFiles;
    std::set<std::string> m_seenSubBars;
    bool m_writeFailed = false;
};

} // namespace toolbar
