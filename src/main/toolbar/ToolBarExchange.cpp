/*
 * Writes a tool bar into an ini-style bar file with numbered keys, and reads such a file back as
 * XML elements. An export begins with StartExport, which resets what one run shares: the time
 * stamp, the sub-bar counter, the icon names taken and the failure flag. WriteButtons and
 * ExportToolbarItem then call each other for nested menus, so a sub-bar's file is saved before the
 * bar that refers to it. A failed write doesn't stop the run; it is remembered and reported at the
 * end. The import walks the buttons in ImportItems, which calls itself for sub-bars.
 */
#include "main/toolbar/ToolBarExchange.h"

#include "config/FavoriteTabs.h"
#include "config/ForeignCommands.h"
#include "config/TextHelpers.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/Quoting.h"
#include "foundation/TextUtils.h"
#include "platform/framework/IconFile.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Utf8Case.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace toolbar
{
namespace
{

constexpr std::string_view kBarSection = "Buttonbar";

// A button's fields are keys ending in its number: "cmd" and 3 give "cmd3".
std::string Numbered(std::string_view key, int32_t number)
{
    return std::string(key) + std::to_string(number);
}

std::string WithTrailingDelimiter(std::string folder)
{
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/'))
        folder += '\\';
    return folder;
}

std::string NewId()
{
    foundation::Guid guid{};
    foundation::NewGuid(guid);
    return config::GuidToString(guid);
}

// Names are upper-cased before they go into m_iconFiles or m_seenSubBars, so that spellings
// differing only in case count as one file.
std::string UpperCase(std::string_view text)
{
    return rtl::Utf8UpperCase(text);
}

} // namespace

TExchangeTime LocalExchangeTime()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// The manager is held by reference and has to outlive this object. An empty loadIcon is allowed,
// since ExportIconFile tests it; the clock is called untested, and an empty one would throw
// std::bad_function_call.
TToolBarExchange::TToolBarExchange(config::TForeignManager& manager, TLoadExchangeIcon loadIcon,
                                   std::function<TExchangeTime()> clock)
    : m_manager(manager)
    , m_loadIcon(std::move(loadIcon))
    , m_clock(std::move(clock))
{
}

bool TToolBarExchange::ExportToForeignManager(const TLUXToolBarItems& items, const std::string& fileName, bool replace,
                                              bool makeDefault)
{
    return m_manager.CheckForeignManagerReady() && ExportToolbarToBarFile(items, fileName, replace, makeDefault);
}

bool TToolBarExchange::ImportFromForeignManager(const std::string& fileName, foundation::TXmlConfig& document)
{
    if (!m_manager.CheckForeignManagerReady())
        return false;
    ImportBarFileAsMainToolbar(fileName, document);
    return true;
}

void TToolBarExchange::StartExport()
{
    const TExchangeTime time = m_clock();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d-%2.2d-%2.2d@%2.2d-%2.2d-%2.2d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    m_timeStamp = stamp;
    m_subBarCounter = 1;
    m_subBarBaseName = WithTrailingDelimiter(m_manager.ToolbarPath()) + rsFilenameExportedBar.Str();
    m_iconFiles.clear();
    m_writeFailed = false;
}

// The flag is only ever set here, so one bad sub-bar makes the whole export report false even when
// later files are written.
void TToolBarExchange::Save(const rtl::TMemIniFile& ini)
{
    if (!m_manager.SaveIni(ini))
        m_writeFailed = true;
}

// `first` is the number of buttons the file already has. With 5 and three items, the new ones get
// 6, 7 and 8, and Buttoncount becomes 8.
void TToolBarExchange::WriteButtons(const TLUXToolBarItems& items, rtl::TMemIniFile& ini, int32_t first)
{
    int32_t count = first;
    for (size_t index = 0; index < items.Count(); ++index)
        ExportToolbarItem(items[index], ini, ++count);
    ini.WriteInteger(kBarSection, "Buttoncount", count);
}

bool TToolBarExchange::ExportToolbarToBarFile(const TLUXToolBarItems& items, const std::string& fileName, bool replace,
                                              bool makeDefault)
{
    StartExport();
    const auto ini = m_manager.OpenIni(fileName);
    int32_t count = 0;
    // Erasing the section matters when the new bar is shorter: old buttons with higher numbers
    // would stay, and ImportItems, which doesn't look at Buttoncount, would read them.
    if (replace)
        ini->EraseSection(kBarSection);
    else
        count = std::max(ini->ReadInteger(kBarSection, "Buttoncount", 0), 0);
    WriteButtons(items, *ini, count);
    Save(*ini);
    // The configuration is switched over only when the bar, its sub-bars and its icons were all
    // written, so it doesn't point at an incomplete bar.
    if (makeDefault && !m_writeFailed)
    {
        const auto configIni = m_manager.OpenIni(m_manager.ConfigFile());
        configIni->WriteString(kBarSection, "Buttonbar", config::EncodeForeignIniText(fileName));
        Save(*configIni);
    }
    return !m_writeFailed;
}

void TToolBarExchange::ExportToolbarItem(const TLUXToolItem& item, rtl::TMemIniFile& ini, int32_t number)
{
    const auto write = [&](std::string_view key, std::string_view value)
    { ini.WriteString(kBarSection, Numbered(key, number), config::EncodeForeignIniText(value)); };

    if (dynamic_cast<const TLUXSeparatorItem*>(&item) != nullptr)
    {
        // The empty value marks the separator for ImportItems. The key has to be there, because
        // the import stops at the first number without one.
        write("button", "");
        ini.WriteInteger(kBarSection, Numbered("iconic", number), 0);
    }
    else if (const auto* command = dynamic_cast<const TLUXCommandItem*>(&item))
    {
        const config::ForeignCommandMatch match = config::OwnToForeignCommand(command->Command());
        write("cmd", match.command);
        write("button", ForeignIconReference(command->Icon, match.row));
        if (!command->Hint.empty() && match.row < 0)
            write("menu", command->Hint);
    }
    else if (const auto* program = dynamic_cast<const TLUXProgramItem*>(&item))
    {
        write("button", ExportIconFile(program->Icon));
        write("cmd", foundation::ExpandFullPath(program->Command));
        write("path", foundation::ExpandFullPath(program->StartPath));
        write("menu", program->Hint);
        write("param", program->Params);
    }
    else if (const auto* menu = dynamic_cast<const TLUXMenuItem*>(&item))
    {
        // The number is taken before the sub-items are written, so a menu nested in sub-bar 01
        // gets 02. Two digits are the minimum: the hundredth is "100".
        char counter[16];
        std::snprintf(counter, sizeof counter, "%2.2d", m_subBarCounter++);
        const std::string subBar = m_subBarBaseName + "_SubBar" + counter + "_" + m_timeStamp + ".BAR";
        write("cmd", subBar);
        write("button", foundation::ExpandFullPath(menu->Icon));
        write("menu", menu->Hint);
        ini.WriteInteger(kBarSection, Numbered("iconic", number), 1);

        // A sub-bar starts from an empty ini and gets its file name through Rename, since Save
        // passes on nothing but the ini.
        rtl::TMemIniFile subIni;
        subIni.Rename(subBar, false);
        WriteButtons(menu->SubItems, subIni, 0);
        Save(subIni);
    }
}

// For icon index 12 the result is "xplicons.dll,12"; a negative index falls back to the item's own
// icon.
std::string TToolBarExchange::ForeignIconReference(const std::string& icon, int32_t row)
{
    const int32_t index = config::ForeignCommandIcon(row);
    if (index >= 0)
        return "xplicons.dll," + std::to_string(index);
    return ExportIconFile(icon);
}

std::string TToolBarExchange::ExportIconFile(const std::string& icon)
{
    TExchangeIcon picture;
    // The pixel count has to match the size, because EncodeIconFile gets a bare pointer and can't
    // tell a short vector. The cast keeps the product from overflowing int.
    const bool loaded = m_loadIcon && m_loadIcon(icon, m_manager.ExportIconSize(), picture) &&
                        picture.sourceCode != kIconSourceNone && picture.width > 0 && picture.height > 0 &&
                        picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height;
    if (!loaded)
        return icon;
    // Icons from a module or a picture file keep their reference. PNG files are the exception and
    // become .ico files, as theme, shell and fallback icons do.
    const bool png = config::SameTextAscii(foundation::ExtractExtWithoutDot(icon), "png");
    if (!png && (picture.sourceCode == kIconSourceModule || picture.sourceCode == kIconSourcePicture))
        return icon;

    // Only the name of the reference is taken, so that the file stays in the tool-bar folder.
    std::string baseName =
        foundation::StripInvalidFileNameChars(foundation::ExtractNameWithoutExt(foundation::ExtractNamePart(icon)));
    if (baseName.empty())
        baseName = "empty";
    const std::string folder = WithTrailingDelimiter(m_manager.ToolbarPath());
    std::string fileName = folder + baseName + ".ico";
    // Different references can share a name: after a\copy.png has become copy.ico, b\copy.png
    // becomes copy1.ico. Only names of this export are looked up, not the files on disk.
    for (int suffix = 1; m_iconFiles.count(UpperCase(fileName)) != 0; ++suffix)
        fileName = folder + baseName + std::to_string(suffix) + ".ico";

    const std::string bytes = framework::EncodeIconFile(picture.width, picture.height, picture.pixels.data());
    if (bytes.empty() || !m_manager.Files().WriteFile(fileName, bytes))
    {
        m_writeFailed = true;
        return icon;
    }
    // Entered only after the write succeeded, so ExportedIconFiles doesn't list a file that
    // failed.
    m_iconFiles.insert(UpperCase(fileName));
    return fileName;
}

void TToolBarExchange::ImportBarFileAsMainToolbar(const std::string& fileName, foundation::TXmlConfig& document)
{
    xml::Element* toolbar = document.LocateNode(document.GetRootNode(), "Toolbars/MainToolbar", true);
    document.EmptyNode(toolbar);
    xml::Element* row = document.AppendNode(toolbar, "Row");
    // The top bar counts as seen, so that a sub-bar pointing back at it doesn't bring it in again.
    m_seenSubBars = {UpperCase(fileName)};
    ImportItems(fileName, document, row, 0);
}

void TToolBarExchange::ImportBarFileItems(const std::string& fileName, foundation::TXmlConfig& document,
                                          xml::Element* node)
{
    ImportItems(fileName, document, node, 0);
}

// `depth` is 0 for the top file and one more for each sub-bar level. A missing file adds nothing,
// so a menu whose sub-bar is missing keeps an empty MenuItems.
void TToolBarExchange::ImportItems(const std::string& fileName, foundation::TXmlConfig& document, xml::Element* node,
                                   int depth)
{
    if (!m_manager.Files().FileExists(fileName))
        return;
    const auto ini = m_manager.OpenIni(fileName);
    const auto read = [&](std::string_view key, int32_t number, std::string_view fallback = {})
    { return config::ReadForeignIniText(ini->ReadString(kBarSection, Numbered(key, number), fallback)); };
    const auto replace = [&](const std::string& text) { return m_manager.ReplaceForeignPathVariables(text); };

    // The keys decide how many buttons there are: with button1, button2 and button4 the loop ends
    // after 2.
    for (int32_t number = 1; ini->ValueExists(kBarSection, Numbered("button", number)); ++number)
    {
        const std::string button = read("button", number);
        if (button.empty())
        {
            document.AppendNode(node, "Separator");
            continue;
        }
        const std::string icon = replace(button);
        // The quotes have to go before the extension is looked at below, or a quoted sub-bar name
        // would end in a quote and not match. The parameters keep theirs. The fallback doesn't
        // start with "cm_", so a button without a command becomes a program.
        const std::string command = foundation::StripQuotes(replace(read("cmd", number, "cmd_notimplement")));
        const std::string params = replace(read("param", number));
        const std::string startPath = foundation::StripQuotes(replace(read("path", number)));
        const std::string hint = read("menu", number);

        if (config::StartsWithAscii(command, "cm_"))
        {
            std::vector<std::string> parameters;
            const config::ForeignCommandMatch own = config::ForeignToOwnCommand(command, parameters);
            if (own.row > 0)
            {
                xml::Element* element = document.AppendNode(node, "Command");
                document.AppendValue(element, "ID", NewId());
                // The lower-cased command name serves as the icon, and the icon from the file
                // isn't used.
                document.AppendValue(element, "Icon", config::AsciiLowerCase(own.command));
                document.AppendValue(element, "Command", own.command);
                for (const std::string& parameter : parameters)
                    document.AppendValue(element, "Param", parameter);
                document.AppendValue(element, "Hint", hint);
            }
            else
            {
                // A command without a match keeps its place in the row as a program whose Command
                // shows the message and the foreign name.
                xml::Element* element = document.AppendNode(node, "Program");
                document.AppendValue(element, "ID", NewId());
                document.AppendValue(element, "Icon", "???: " + icon);
                document.AppendValue(element, "Command", rsNoEquivalentInternalCommand.Str() + " - " + command);
                document.AppendValue(element, "Params", "");
                document.AppendValue(element, "StartPath", "");
                document.AppendValue(element, "Hint", rsNoEquivalentInternalCommand.Str());
            }
        }
        else if (!config::SameTextAscii(foundation::ExtractExtWithoutDot(command), "bar"))
        {
            xml::Element* element = document.AppendNode(node, "Program");
            document.AppendValue(element, "ID", NewId());
            document.AppendValue(element, "Icon", icon);
            document.AppendValue(element, "Command", command);
            document.AppendValue(element, "Params", params);
            document.AppendValue(element, "StartPath", startPath);
            document.AppendValue(element, "Hint", hint.empty() ? rsImportedProgram.Str() : hint);
        }
        else if (depth < kMaxImportedSubBarDepth && m_seenSubBars.insert(UpperCase(command)).second)
        {
            // The insert above refuses a name already seen, which ends circles such as A to B to
            // A; a repeated reference adds no element. The depth is tested first, so a sub-bar
            // turned away for its depth isn't marked as seen and can still come in at a higher
            // level.
            xml::Element* element = document.AppendNode(node, "Menu");
            document.AppendValue(element, "ID", NewId());
            document.AppendValue(element, "Hint", hint.empty() ? rsImportedSubMenu.Str() : hint);
            document.AppendValue(element, "Icon", icon);
            ImportItems(command, document, document.AppendNode(element, "MenuItems"), depth + 1);
        }
    }
}

} // namespace toolbar
