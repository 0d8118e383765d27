/*
 * Fills toolbars with default buttons or from an older bar file, stores them in the configuration,
 * and builds the texts for dropped files and shortcuts. The bar's node in the document is the
 * switch: once it exists, even empty, FillDefaultToolbar and ImportMainToolbar both decline. An
 * import runs through one TBarFileImport, whose ItemLoaded callback follows buttons into further
 * bar files and calls itself for their items. The files read on the way are collected, and they
 * are renamed only after the new bar has been saved.
 */
#include "main/window/ToolbarsLogic.h"

#include "foundation/PathUtils.h"
#include "foundation/Quoting.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/toolbar/ToolBarClipboard.h"

#include <algorithm>
#include <cctype>

namespace mainwindow
{

using toolbar::TToolItemPtr;

std::string ToolbarNodePath(std::string_view barName)
{
    return "Toolbars/" + std::string(barName);
}

std::span<const TDefaultToolButton> DefaultMainToolbarButtons()
{
    // An entry without a command stands for a separator. The array is static, so the returned span
    // stays valid after the call.
    static constexpr TDefaultToolButton kButtons[] = {
        {"cm_Refresh"},
        {"cm_RunTerm"},
        {"cm_Options"},
        {},
        {"cm_BriefView"},
        {"cm_ColumnsView"},
        {"cm_ThumbnailsView"},
        {},
        {"cm_FlatView"},
        {},
        {"cm_ViewHistoryPrev"},
        {"cm_ViewHistoryNext"},
        {},
        {"cm_MarkPlus"},
        {"cm_MarkMinus"},
        {"cm_MarkInvert"},
        {},
        {"cm_PackFiles"},
        {"cm_ExtractFiles"},
        {},
        {"cm_NetworkConnect"},
        {"cm_Search"},
        {"cm_MultiRename"},
        {"cm_SyncDirs"},
        {"cm_CopyFullNamesToClip"},
    };
    return kButtons;
}

std::span<const TDefaultToolButton> DefaultMiddleToolbarButtons()
{
    // The fifth entry is a separator of style 1; the main bar's separators take the default style.
    static constexpr TDefaultToolButton kButtons[] = {
        {"cm_View"}, {"cm_Edit"}, {"cm_Copy"}, {"cm_Rename"}, {{}, 1}, {"cm_PackFiles"}, {"cm_MakeDir"},
    };
    return kButtons;
}

TToolItemPtr MakeDefaultCommandItem(commands::IFormCommands* formCommands, std::string_view command)
{
    auto item = std::make_unique<toolbar::TLUXCommandItem>(formCommands);
    item->SetCommand(command);
    item->Icon = std::string(command);
    // The icon's name is the command in lower case: "cm_Refresh" gives "cm_refresh". The lambda
    // takes unsigned char because tolower is undefined for negative char values.
    std::transform(item->Icon.begin(), item->Icon.end(), item->Icon.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return item;
}

TToolItemPtr MakeDefaultSeparatorItem(int style)
{
    auto item = std::make_unique<toolbar::TLUXSeparatorItem>();
    item->Style = style;
    return item;
}

void AppendDefaultButtons(toolbar::IToolButtonSink& bar, std::span<const TDefaultToolButton> buttons,
                          commands::IFormCommands* formCommands)
{
    for (const TDefaultToolButton& button : buttons)
        bar.AppendItem(button.command.empty() ? MakeDefaultSeparatorItem(button.separatorStyle)
                                              : MakeDefaultCommandItem(formCommands, button.command));
}

void SaveToolbarItems(foundation::TXmlConfig& config, std::string_view barName, const toolbar::TLUXToolBarItems& items)
{
    xml::Element* node = config.LocateNode(config.GetRootNode(), ToolbarNodePath(barName), true);
    // Emptied before the count is tested, so a bar without items leaves an empty node behind. That
    // node keeps FillDefaultToolbar from bringing the default buttons back.
    config.EmptyNode(node);
    if (items.Count() == 0)
        return;
    xml::Element* row = config.AppendNode(node, "Row");
    for (size_t i = 0; i < items.Count(); ++i)
        items[i].SaveToParent(config, row);
}

bool FillDefaultToolbar(foundation::TXmlConfig& config, std::string_view barName, toolbar::IToolButtonSink& bar,
                        const toolbar::TLUXToolBarItems& items, std::span<const TDefaultToolButton> buttons,
                        commands::IFormCommands* formCommands)
{
    if (items.Count() != 0 || config.LocateNode(config.GetRootNode(), ToolbarNodePath(barName), false))
        return false;
    AppendDefaultButtons(bar, buttons, formCommands);
    // `items` must be the list that `bar` appends to: it is read only now, and a separate list
    // would store the bar without its new buttons.
    SaveToolbarItems(config, barName, items);
    return true;
}

// --- The import of an older bar file ---

namespace
{

std::string FoldCase(std::string_view text)
{
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return folded;
}

} // namespace

TBarFileImport::TBarFileImport(IBarFiles& files, std::string configDir, commands::IFormCommands* formCommands,
                               hotkeys::THotkeys* mainHotkeys)
    : m_files(files)
    , m_configDir(std::move(configDir))
    , m_formCommands(formCommands)
    , m_mainHotkeys(mainHotkeys)
{
}

bool TBarFileImport::Claim(const std::string& fileName)
{
    // One file spelled in two ways must give one key: C:\x\a.bar and c:\X\y\..\A.BAR both become
    // C:\X\A.BAR. Refusing a key already present also ends the recursion when bar files open each
    // other.
    if (!m_claimed.insert(FoldCase(foundation::ResolveDotSegments(fileName))).second)
        return false;
    // Keeps the name as given, not the folded key, for the renaming later.
    m_filesRead.push_back(fileName);
    return true;
}

bool TBarFileImport::Import(const std::string& fileName, toolbar::IToolButtonSink& bar)
{
    // Existence is tested first, so a missing file is neither claimed nor listed for renaming.
    if (!m_files.FileExists(fileName) || !Claim(fileName))
        return false;
    toolbar::TLUXToolBarIniLoader loader(m_formCommands,
                                         [this](const std::string& name) { return m_files.ReadFile(name); });
    loader.Load(fileName, &bar, nullptr,
                [this](toolbar::TLUXToolBarIniLoader& nested, TToolItemPtr& item, const std::string& misk)
                { ItemLoaded(nested, item, misk); });
    return true;
}

std::string TBarFileImport::SubBarFileName(const std::string& name) const
{
    // A name with a backslash is used unchanged. A bare one is joined without adding a separator,
    // so the folder must bring its own: "C:\cfg\" and "a.bar" give "C:\cfg\a.bar".
    if (name.find('\\') != std::string::npos)
        return name;
    return m_configDir + name;
}

void TBarFileImport::RebindHotkey(toolbar::TLUXCommandItem& item, const std::string& shortcut)
{
    if (!m_mainHotkeys || shortcut.empty())
        return;
    hotkeys::THotkey wanted;
    wanted.Shortcuts = {shortcut};
    wanted.Command = "cm_Int_RunCommandFromBarFile";
    wanted.Params = item.Params;
    // Shortcut, command and parameters together identify the old hotkey. It is changed in place to
    // start the item by its ID, so the shortcut itself stays the same.
    if (hotkeys::THotkey* found = m_mainHotkeys->FindByContents(wanted))
    {
        found->Command = "cm_ExecuteToolbarItem";
        found->Params = {"ToolItemID=" + item.GetID()};
        m_mainHotkeys->UpdateHotkey(*found);
    }
}

void TBarFileImport::ItemLoaded(toolbar::TLUXToolBarIniLoader& loader, TToolItemPtr& item, const std::string& misk)
{
    auto* command = dynamic_cast<toolbar::TLUXCommandItem*>(item.get());
    if (!command)
        return;
    // Done before the item may turn into a menu, while the parameters the old hotkey is matched by
    // are at hand.
    RebindHotkey(*command, misk);
    if ((command->Command() != "cm_OpenBar" && command->Command() != "cm_ShowButtonMenu") || command->Params.empty())
        return;
    const std::string fileName = SubBarFileName(command->Params.front());
    // When the file is missing or was claimed before, the item stays the plain command it was.
    if (!m_files.FileExists(fileName) || !Claim(fileName))
        return;
    auto menu = std::make_unique<toolbar::TLUXMenuItem>();
    menu->Assign(*command);
    // The hotkey rebound above names the command's ID, so the menu has to carry the same one or
    // the shortcut would no longer find it.
    menu->SetID(command->GetID());
    // The items go into the menu this time instead of a bar, and the same callback lets menus nest
    // further.
    loader.Load(fileName, nullptr, menu.get(),
                [this](toolbar::TLUXToolBarIniLoader& nested, TToolItemPtr& subItem, const std::string& subMisk)
                { ItemLoaded(nested, subItem, subMisk); });
    // Replaces the item through the caller's reference; the old command is destroyed here, so
    // `command` must not be used afterwards.
    item = std::move(menu);
}

void TBarFileImport::MarkFilesObsolete()
{
    for (const std::string& fileName : m_filesRead)
    {
        const std::string resolved = foundation::ResolveDotSegments(fileName);
        // Only files below the configuration folder are renamed. The resolved name is tested
        // because C:\cfg\..\a.bar starts like a file in C:\cfg but lies outside it. An empty
        // folder name renames nothing.
        if (!m_configDir.empty() && foundation::IsPathWithin(m_configDir, resolved, foundation::PathDepth::Any,
                                                             foundation::PathEquality::Excluded))
            m_files.RenameFile(fileName, fileName + std::string(kObsoleteSuffix));
    }
    m_filesRead.clear();
}

bool ImportMainToolbar(IBarFiles& files, const foundation::TXmlConfig& config, const std::string& configDir,
                       const std::string& fileName, toolbar::IToolButtonSink& bar,
                       commands::IFormCommands* formCommands, hotkeys::THotkeys* mainHotkeys,
                       const std::function<void()>& save)
{
    if (config.LocateNode(config.GetRootNode(), ToolbarNodePath(kMainToolbarName), false))
        return false;
    TBarFileImport import(files, configDir, formCommands, mainHotkeys);
    if (!import.Import(fileName, bar))
        return false;
    // Must come before the renaming: if saving throws, the old files still have their names.
    if (save)
        save();
    import.MarkFilesObsolete();
    return true;
}

std::string DroppedFilesParameters(const std::vector<std::string>& fullPaths, bool listOfFiles,
                                   std::string_view currentAddress)
{
    std::string text;
    for (const std::string& path : fullPaths)
    {
        if (!text.empty())
            text += ' ';
        // The address is put in front before quoting, so that each file ends up as one quoted
        // parameter.
        text += foundation::QuoteText(listOfFiles ? path : std::string(currentAddress) + path);
    }
    return text;
}

std::string ToolItemShortcutsText(const hotkeys::THotkeys& hotkeys, std::string_view pageClass, std::string_view itemId)
{
    const std::string itemParam = "ToolItemID=" + std::string(itemId);
    std::string text;
    for (size_t i = 0; i < hotkeys.Count(); ++i)
    {
        const hotkeys::THotkey& hotkey = hotkeys[i];
        if (hotkey.Command != "cm_ExecuteToolbarItem")
            continue;
        bool forItem = false;
        // A hotkey that names no bar belongs to this page class. Both facts are gathered over all
        // parameters before the test, so their order does not matter.
        std::string_view bar = "TfrmOptionsToolbar";
        for (const std::string& param : hotkey.Params)
        {
            forItem = forItem || param == itemParam;
            // The prefix is 10 characters long, so the rest is the bar's name.
            if (param.starts_with("ToolBarID="))
                bar = std::string_view(param).substr(10);
        }
        if (!forItem || bar != pageClass)
            continue;
        for (const std::string& shortcut : hotkey.Shortcuts)
        {
            if (!text.empty())
                text += ' ';
            text += shortcut;
        }
    }
    return text;
}

bool IsShortToolbarLineForm(std::string_view text)
{
    // Trailing NULs after the last line break would otherwise count as one more line.
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    if (text.starts_with(toolbar::kToolBarXmlMarker) || !toolbar::ClipboardHasToolBarData(text))
        return false;
    // Lines as the paste splits them: CR LF, CR or LF end one; a break at the end opens none.
    int lines = 0;
    // Stops at the sixth line, which already settles the answer: up to five lines are short. "a",
    // CR LF, "b", CR LF counts as 2, since the pair is skipped as one break.
    for (size_t at = 0; at < text.size() && lines < 6; ++lines)
    {
        const size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            at = text.size();
        else
            at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return lines < 6;
}

} // namespace mainwindow
