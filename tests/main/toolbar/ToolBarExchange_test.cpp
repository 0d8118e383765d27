/*
 * Exports tool items to the other manager's bar files and imports such files into the tool bar's
 * XML, with files, icons and clock all held in memory. ExchangeSetup joins these parts to one
 * manager and one exchange. Export tests build items, run the exchange and read single keys of the
 * bars written; import tests supply bars as text and walk the elements that come out. Icon names
 * already given count in later exports of the same exchange, so the order of exports matters to
 * the names expected.
 */
#include "FakeFormCommands.h"
#include "foundation/PathVariables.h"
#include "main/toolbar/ToolBarExchange.h"

#include <gtest/gtest.h>

#include <map>

namespace toolbar
{
namespace
{

// The UTF-8 byte order mark, which the export puts before a hint with characters outside ASCII.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kIni = "C:\\Users\\me\\qz.ini";

// The icon manager as a table: reference to where it found the picture (no entry: nothing loaded).
struct FakeIcons
{
    // Holds one of the kIconSource codes for each reference; the export decides by it whether the
    // icon is converted.
    std::map<std::string, int> sources;
    std::vector<std::string> asked;
    // Size of the latest request only.
    int32_t askedSize = 0;

    // The returned function refers back to this object, which therefore has to stay where it is
    // and outlive the exchange.
    TLoadExchangeIcon Loader()
    {
        return [this](const std::string& reference, int32_t size, TExchangeIcon& icon)
        {
            // Noted before the lookup, so requests that find nothing are on record too.
            asked.push_back(reference);
            askedSize = size;
            const auto found = sources.find(reference);
            if (found == sources.end())
                return false;
            icon.sourceCode = found->second;
            icon.width = icon.height = size;
            // One opaque colour over size * size pixels. The cast comes first, so the product is
            // worked out in size_t.
            icon.pixels.assign(static_cast<size_t>(size) * size, 0xFF3366CCu);
            return true;
        };
    }
};

// Members are destroyed from the last to the first, so the exchange goes before the manager it
// refers to, and both go before the files and icons they use. Moving a member up or down can break
// that.
struct ExchangeSetup
{
    config::TMemoryConfigFiles files;
    config::TForeignManagerServices services;
    FakeIcons icons;
    test::FakeFormCommands commands;
    std::unique_ptr<config::TForeignManager> manager;
    std::unique_ptr<TToolBarExchange> exchange;

    ExchangeSetup()
    {
        // The least the manager gets to work with: its program, its ini file, a default bar and a
        // folder for exported bars.
        files.files["C:\\QZ\\qz.exe"] = "";
        files.files[kIni] = "[Configuration]\r\nLanguage=ENG\r\n[Buttonbar]\r\nButtonheight=37\r\n";
        files.files["C:\\QZ\\DEFAULT.bar"] = "[Buttonbar]\r\nButtoncount=0\r\n";
        files.directories["C:\\Bars"] = true;
        // Any message to the user fails the test, so tests needn't check for errors one by one.
        services.error = [](const std::string& text) { ADD_FAILURE() << text; };
        services.askRetry = [](const std::string&) { return false; };
        // As the other manager never seems to run, no test using this setup's own manager is asked
        // to retry.
        services.isForeignManagerRunning = [] { return false; };
        manager = std::make_unique<config::TForeignManager>(
            files, config::TForeignManagerSettings{"C:\\QZ\\qz.exe", kIni, "C:\\Bars"}, "C:\\RvConfig\\", "D:\\Rv\\",
            services);
        // A fixed clock makes the names of time-stamped sub-bars predictable, down to
        // "2026-12-27@05-04-03".
        exchange = std::make_unique<TToolBarExchange>(*manager, icons.Loader(),
                                                      [] { return TExchangeTime{2026, 12, 27, 5, 4, 3}; });
    }

    // The item keeps a pointer to the setup's command table, so it must not outlive the setup.
    std::unique_ptr<TLUXCommandItem> Command(std::string command, std::string icon, std::string hint = {})
    {
        auto item = std::make_unique<TLUXCommandItem>(&commands);
        item->SetCommand(command);
        item->Icon = std::move(icon);
        item->Hint = std::move(hint);
        return item;
    }
    std::string Read(const std::string& file, const std::string& key)
    {
        return manager->OpenIni(file)->ReadString("Buttonbar", key, "<none>");
    }
};

TEST(ToolBarExport, WritesEachKindOfItemAsAButton)
{
    ExchangeSetup setup;
    TLUXToolBarItems items;
    items.Add(setup.Command("cm_BriefView", "cm_briefview", "Brief"));
    auto mark = setup.Command("cm_MarkPlus", "cm_markplus");
    // The other manager has no place for these parameters, so the test looks for param2 to be
    // missing.
    mark->Params = {"attr=d+"};
    items.Add(std::move(mark));
    // Has no counterpart over there, and a hint that isn't plain ASCII.
    items.Add(setup.Command("cm_OwnOnly", "cm_ownonly", "Caf\xC3\xA9"));
    items.Add(std::make_unique<TLUXSeparatorItem>());
    auto program = std::make_unique<TLUXProgramItem>();
    // The path comes out shortened to C:\Apps\run.exe.
    program->Command = "C:\\Tools\\..\\Apps\\run.exe";
    program->StartPath = "%NAVIGATOR_PATH%\\work";
    program->Params = "-v %p";
    program->Hint = "Run";
    program->Icon = "C:\\Apps\\run.exe,1";
    items.Add(std::move(program));
    items.Add(std::make_unique<TLUXNormalItem>()); // no kind the other manager knows: its number stays empty
    // References not listed fail to load: cm_ownonly, for one, stays as it is in button3.
    setup.icons.sources = {{"cm_markplus", kIconSourceTheme}, {"C:\\Apps\\run.exe,1", kIconSourceModule}};

    // These folders are global to the process. They make %NAVIGATOR_PATH%\work come out as
    // D:\Rv\work and are emptied again after the export, so that other tests aren't affected.
    foundation::SetPathVariableFolders("D:\\Rv\\", "C:\\RvConfig\\");
    ASSERT_TRUE(setup.exchange->ExportToForeignManager(items, "C:\\Bars\\mine.bar", true, false));
    foundation::SetPathVariableFolders("", "");

    const std::string bar = "C:\\Bars\\mine.bar";
    EXPECT_EQ(setup.Read(bar, "cmd1"), "cm_SrcShort");
    // A known command gets the other manager's own icon as well, so its picture is never
    // converted.
    EXPECT_EQ(setup.Read(bar, "button1"), "xplicons.dll,3");
    EXPECT_EQ(setup.Read(bar, "menu1"), "<none>") << "a known command takes the other manager's hint";
    EXPECT_EQ(setup.Read(bar, "cmd2"), "cm_SpreadSelection");
    EXPECT_EQ(setup.Read(bar, "param2"), "<none>") << "a command's own parameters stay behind";
    // A theme icon exists only inside the icon manager; it is written out as a file named after
    // the reference.
    EXPECT_EQ(setup.Read(bar, "button2"), "C:\\Bars\\cm_markplus.ico");
    EXPECT_EQ(setup.Read(bar, "cmd3"), "cm_OwnOnly");
    EXPECT_EQ(setup.Read(bar, "menu3"), kBom + "Caf\xC3\xA9");
    EXPECT_EQ(setup.Read(bar, "button3"), "cm_ownonly") << "nothing loaded, nothing converted";
    // A separator is a button whose icon is present but empty, unlike button6, where the key is
    // missing altogether.
    EXPECT_EQ(setup.Read(bar, "button4"), "");
    EXPECT_EQ(setup.Read(bar, "iconic4"), "0");
    EXPECT_EQ(setup.Read(bar, "cmd5"), "C:\\Apps\\run.exe");
    EXPECT_EQ(setup.Read(bar, "path5"), "D:\\Rv\\work");
    EXPECT_EQ(setup.Read(bar, "param5"), "-v %p");
    EXPECT_EQ(setup.Read(bar, "menu5"), "Run");
    // An icon within a program file can be read by the other manager too, so the reference stays.
    EXPECT_EQ(setup.Read(bar, "button5"), "C:\\Apps\\run.exe,1");
    EXPECT_EQ(setup.Read(bar, "button6"), "<none>");
    // The last item wrote no keys but still counts, so the count equals the number of items, not
    // of buttons filled.
    EXPECT_EQ(setup.Read(bar, "Buttoncount"), "6");
    EXPECT_EQ(setup.icons.askedSize, 32);
    EXPECT_EQ(setup.Read(kIni, "Buttonbar"), "<none>") << "not made the default";
}

TEST(ToolBarExport, WritesAMenuAsATimeStampedSubBar)
{
    ExchangeSetup setup;
    TLUXToolBarItems items;
    auto menu = std::make_unique<TLUXMenuItem>();
    menu->Hint = "Tools";
    // Comes out as C:\tools.ico, with the ".." resolved. The reference isn't in the icon table, so
    // nothing is converted.
    menu->Icon = "C:\\Icons\\..\\tools.ico";
    menu->SubItems.Add(setup.Command("cm_Copy", "cm_copy"));
    auto inner = std::make_unique<TLUXMenuItem>();
    // A menu within a menu, to see that each level gets a file of its own.
    inner->SubItems.Add(std::make_unique<TLUXSeparatorItem>());
    menu->SubItems.Add(std::move(inner));
    items.Add(std::move(menu));
    ASSERT_TRUE(setup.exchange->ExportToolbarToBarFile(items, "C:\\Bars\\mine.bar", true, false));

    // The number goes up with each sub-bar of the export, 01 for the outer menu and 02 for the one
    // inside it; the time is the fixed one of the setup.
    const std::string sub = "C:\\Bars\\Exported_from_RV_SubBar01_2026-12-27@05-04-03.BAR";
    const std::string inner2 = "C:\\Bars\\Exported_from_RV_SubBar02_2026-12-27@05-04-03.BAR";
    EXPECT_EQ(setup.Read("C:\\Bars\\mine.bar", "cmd1"), sub);
    EXPECT_EQ(setup.Read("C:\\Bars\\mine.bar", "button1"), "C:\\tools.ico");
    EXPECT_EQ(setup.Read("C:\\Bars\\mine.bar", "menu1"), "Tools");
    // Set to 1 for a button that opens a bar, against 0 for a separator.
    EXPECT_EQ(setup.Read("C:\\Bars\\mine.bar", "iconic1"), "1");
    EXPECT_EQ(setup.Read("C:\\Bars\\mine.bar", "Buttoncount"), "1");
    EXPECT_EQ(setup.Read(sub, "cmd1"), "cm_Copy");
    // The inner menu is an ordinary button of the first sub-bar, with the second file as its
    // command.
    EXPECT_EQ(setup.Read(sub, "cmd2"), inner2);
    EXPECT_EQ(setup.Read(sub, "iconic2"), "1");
    EXPECT_EQ(setup.Read(sub, "Buttoncount"), "2");
    EXPECT_EQ(setup.Read(inner2, "button1"), "");
    // Its single item is the separator: one button with an empty icon.
    EXPECT_EQ(setup.Read(inner2, "Buttoncount"), "1");
}

TEST(ToolBarExport, AppendsAfterTheButtonsThereAndMakesTheBarTheDefault)
{
    ExchangeSetup setup;
    // The count and the last button agree on five, so the two new ones must become 6 and 7.
    setup.files.files["C:\\Bars\\old.bar"] = "[Buttonbar]\r\nButtoncount=5\r\nbutton5=x.ico\r\ncmd5=notepad.exe\r\n";
    TLUXToolBarItems items;
    items.Add(std::make_unique<TLUXSeparatorItem>());
    items.Add(setup.Command("cm_Copy", "cm_copy"));
    // False keeps the buttons already in the bar and goes on counting after them; true also enters
    // the bar's path in the ini.
    ASSERT_TRUE(setup.exchange->ExportToolbarToBarFile(items, "C:\\Bars\\old.bar", false, true));
    EXPECT_EQ(setup.Read("C:\\Bars\\old.bar", "cmd5"), "notepad.exe");
    EXPECT_EQ(setup.Read("C:\\Bars\\old.bar", "button6"), "");
    EXPECT_EQ(setup.Read("C:\\Bars\\old.bar", "cmd7"), "cm_Copy");
    EXPECT_EQ(setup.Read("C:\\Bars\\old.bar", "Buttoncount"), "7");

    const auto ini = setup.manager->OpenIni(kIni);
    EXPECT_EQ(ini->ReadString("Buttonbar", "Buttonbar", ""), "C:\\Bars\\old.bar");
    // Only the one key is added: neighbours in the same section and other sections keep their
    // values.
    EXPECT_EQ(ini->ReadString("Buttonbar", "Buttonheight", ""), "37");
    EXPECT_EQ(ini->ReadString("Configuration", "Language", ""), "ENG");
}

TEST(ToolBarExport, ConvertsOnlyIconsTheOtherManagerCannotShow)
{
    ExchangeSetup setup;
    // One reference for each way an icon can be found. The last case of the table below is left
    // out here, so it can't be loaded.
    setup.icons.sources = {{"C:\\a\\name.png", kIconSourcePicture},  {"D:\\b\\name.png", kIconSourcePicture},
                           {"C:\\p\\photo.bmp", kIconSourcePicture}, {"C:\\w\\app.exe,2", kIconSourceModule},
                           {"C:\\d\\doc.txt", kIconSourceShell},     {"", kIconSourceFallback},
                           {"C:\\x\\a:b.ico", kIconSourceFallback}};
    // Bitmaps and icons in modules stay as they are; PNG files, shell icons and fallback pictures
    // are converted. The new name is the file name without folder and ending, "empty" for an empty
    // reference, and for a:b.ico only the part after the colon, since a file name can't contain
    // one.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\a\\name.png", "C:\\Bars\\name.ico"}, {"D:\\b\\name.png", "C:\\Bars\\name1.ico"},
        {"C:\\p\\photo.bmp", "C:\\p\\photo.bmp"},  {"C:\\w\\app.exe,2", "C:\\w\\app.exe,2"},
        {"C:\\d\\doc.txt", "C:\\Bars\\doc.ico"},   {"", "C:\\Bars\\empty.ico"},
        {"C:\\x\\a:b.ico", "C:\\Bars\\b.ico"},     {"unloadable", "unloadable"},
    };
    // All cases go through one exchange in this order. The second name.png becomes name1.ico only
    // because the first has taken name.ico.
    for (const auto& [icon, expected] : cases)
        EXPECT_EQ(setup.exchange->ExportIconFile(icon), expected) << icon;
    for (const std::string name : {"C:\\Bars\\name.ico", "C:\\Bars\\name1.ico", "C:\\Bars\\doc.ico"})
    {
        const std::string& bytes = setup.files.files[name];
        // An icon file of 4286 bytes: 6 for the header and 16 for its single entry make 22, then
        // 40 for the bitmap header, 32 * 32 * 4 = 4096 for the pixels and 32 mask rows of 4 bytes
        // each.
        ASSERT_EQ(bytes.size(), 22u + 40 + 32 * 32 * 4 + 32 * 4) << name;
        // Three little-endian words: 0, type 1 for an icon, one image. The explicit length is
        // needed because the text would otherwise end at its first NUL.
        EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    }
}

TEST(ToolBarExport, CancelWhileTheOtherManagerRunsWritesNothing)
{
    ExchangeSetup setup;
    int asked = 0;
    setup.services.isForeignManagerRunning = [] { return true; };
    // Says yes to the first question and no from the second on, so the export has to ask again
    // after a retry and then give up.
    setup.services.askRetry = [&](const std::string&) { return ++asked > 1 ? false : true; };
    // The setup's own manager was built with the earlier answers, hence a second one over the same
    // files.
    config::TForeignManager manager(setup.files, {"C:\\QZ\\qz.exe", kIni, "C:\\Bars"}, "C:\\RvConfig\\", "D:\\Rv\\",
                                    setup.services);
    TToolBarExchange exchange(manager, setup.icons.Loader());
    TLUXToolBarItems items;
    items.Add(setup.Command("cm_Copy", "cm_copy"));
    EXPECT_FALSE(exchange.ExportToForeignManager(items, "C:\\Bars\\mine.bar", true, true));
    EXPECT_EQ(asked, 2);
    // The check for the running program comes before any write, so even the bar file itself isn't
    // begun.
    EXPECT_TRUE(setup.files.changes.empty());
    foundation::TXmlConfig document;
    // The counter is past one by now, so the import is refused at its first question.
    EXPECT_FALSE(exchange.ImportFromForeignManager("C:\\QZ\\DEFAULT.bar", document));
    // The false argument looks without creating; null shows that the import hasn't touched the
    // document.
    EXPECT_EQ(document.LocateNode(document.GetRootNode(), "Toolbars", false), nullptr);
}

TEST(ToolBarImport, ReadsTheButtonsIntoTheMainToolbar)
{
    ExchangeSetup setup;
    // Covers one case a button: 1 a known command with an ANSI hint, 2 a separator, 3 a program
    // with variables and quotes, 4 an unknown command, 5 a sub-bar, 6 an icon without a command, 7
    // the same sub-bar in capitals, 8 a bar that doesn't exist, and 9 only counted, with no keys.
    setup.files.files["C:\\Bars\\main.bar"] = "[Buttonbar]\r\n"
                                              "Buttoncount=9\r\n"
                                              "button1=xplicons.dll,70\r\ncmd1=cm_SelectFiles\r\nmenu1=Caf\xE9\r\n"
                                              "button2=\r\n"
                                              "button3=%NAVIGATOR_PATH%tool.ico\r\n"
                                              "cmd3=\"%NAVIGATOR_PATH%tool.exe\"\r\n"
                                              "param3=-x %NAVIGATOR_DRIVE%\r\npath3=\"%NAVIGATOR_PATH%\"\r\n"
                                              "button4=odd.ico\r\ncmd4=CM_NOSUCHTHING\r\nmenu4=Odd\r\n"
                                              "button5=sub.ico\r\ncmd5=%NAVIGATOR_PATH%sub.bar\r\n"
                                              "button6=x.ico\r\n"
                                              "button7=again.ico\r\ncmd7=C:\\QZ\\SUB.BAR\r\n"
                                              "button8=missing.ico\r\ncmd8=C:\\QZ\\missing.bar\r\nmenu8=Gone\r\n";
    // Two of its three buttons lead back, one to the top bar and one to itself. Following them
    // would never end. The top bar is spelt in other capitals here, so paths have to be compared
    // without regard to case.
    setup.files.files["C:\\QZ\\sub.bar"] = "[Buttonbar]\r\n"
                                           "button1=xplicons.dll,3\r\ncmd1=cm_SrcShort\r\n"
                                           "button2=up.ico\r\ncmd2=C:\\Bars\\MAIN.bar\r\n"
                                           "button3=self.ico\r\ncmd3=C:\\QZ\\sub.bar\r\n";
    foundation::TXmlConfig document;
    // A row from before the import, which has to be replaced rather than added to.
    xml::Element* old = document.LocateNode(document.GetRootNode(), "Toolbars/MainToolbar/Row", true);
    document.AppendNode(old, "Separator");
    ASSERT_TRUE(setup.exchange->ImportFromForeignManager("C:\\Bars\\main.bar", document));

    const xml::Element* toolbar = document.LocateNode(document.GetRootNode(), "Toolbars/MainToolbar", false);
    ASSERT_NE(toolbar, nullptr);
    std::vector<const xml::Element*> rows;
    for (const xml::Node* n = toolbar->FirstChild(); n != nullptr; n = n->NextSibling())
        rows.push_back(n->AsElement());
    ASSERT_EQ(rows.size(), 1u) << "the old rows go";
    std::vector<const xml::Element*> buttons;
    for (const xml::Node* n = rows[0]->FirstChild(); n != nullptr; n = n->NextSibling())
        buttons.push_back(n->AsElement());
    // Of the nine counted, button 7 repeats a bar already read and button 9 has nothing in it,
    // which leaves seven.
    ASSERT_EQ(buttons.size(), 7u);
    const auto value = [&](size_t index, std::string_view name)
    { return document.ReadString(buttons[index], std::string(name), "<none>"); };

    EXPECT_EQ(buttons[0]->Name(), "Command");
    EXPECT_EQ(value(0, "Command"), "cm_MarkPlus");
    EXPECT_EQ(value(0, "Icon"), "cm_markplus");
    // A single command over there can be a command plus a parameter here: cm_SelectFiles becomes
    // cm_MarkPlus with "attr=d-".
    EXPECT_EQ(value(0, "Param"), "attr=d-");
    EXPECT_EQ(value(0, "Hint"), "Caf\xC3\xA9");
    // A GUID in braces: 32 digits, 4 hyphens and 2 braces.
    EXPECT_EQ(value(0, "ID").size(), 38u);
    EXPECT_NE(value(0, "ID"), value(2, "ID"));
    EXPECT_EQ(buttons[1]->Name(), "Separator");
    EXPECT_EQ(buttons[2]->Name(), "Program");
    // In an imported bar the variable means the folder of qz.exe, C:\QZ\, with its closing
    // backslash. The quotes around command and path are removed.
    EXPECT_EQ(value(2, "Icon"), "C:\\QZ\\tool.ico");
    EXPECT_EQ(value(2, "Command"), "C:\\QZ\\tool.exe");
    EXPECT_EQ(value(2, "Params"), "-x C:\\");
    EXPECT_EQ(value(2, "StartPath"), "C:\\QZ\\");
    // The bar gives no hint for this button, so a default is filled in, as "Sub menu" is for
    // button 5.
    EXPECT_EQ(value(2, "Hint"), "Program");
    EXPECT_EQ(buttons[3]->Name(), "Program");
    EXPECT_EQ(value(3, "Icon"), "???: odd.ico");
    // An unknown command isn't lost: it becomes a program whose command still shows the old name.
    // The message also takes the place of the hint "Odd".
    EXPECT_EQ(value(3, "Command"), "No internal equivalent command - CM_NOSUCHTHING");
    EXPECT_EQ(value(3, "Hint"), "No internal equivalent command");
    EXPECT_EQ(buttons[4]->Name(), "Menu");
    EXPECT_EQ(value(4, "Hint"), "Sub menu");
    EXPECT_EQ(value(4, "Icon"), "sub.ico");
    EXPECT_EQ(buttons[5]->Name(), "Program");
    // Button 6 has an icon but no command, and gets this fixed one.
    EXPECT_EQ(value(5, "Command"), "cmd_notimplement");
    EXPECT_EQ(buttons[6]->Name(), "Menu") << "a missing sub-bar is still a menu, with nothing in it";
    EXPECT_EQ(value(6, "Hint"), "Gone");

    // The sub-bar is read once: its way back to the top bar and to itself are skipped, as is the
    // second reference to it from the top.
    const xml::Element* subItems = document.LocateNode(buttons[4], "MenuItems", false);
    ASSERT_NE(subItems, nullptr);
    size_t subCount = 0;
    for (const xml::Node* n = subItems->FirstChild(); n != nullptr; n = n->NextSibling())
        ++subCount;
    EXPECT_EQ(subCount, 1u);
    EXPECT_EQ(document.ReadString(subItems, "Command/Command", ""), "cm_BriefView");

    // What was imported loads as the tool bar's own items.
    std::vector<TToolItemPtr> loaded;
    // The loader hands over each item it makes, and the vector owns them from then on. The items
    // use the setup's command table, which outlives the vector.
    TLUXToolBarExtendedLoader(&setup.commands)
        .Load(document, rows[0], [&](TToolItemPtr item) { loaded.push_back(std::move(item)); });
    ASSERT_EQ(loaded.size(), 7u);
    const auto* command = dynamic_cast<const TLUXCommandItem*>(loaded[0].get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Command(), "cm_MarkPlus");
    EXPECT_EQ(command->Params, commands::TCommandParams{"attr=d-"});
    const auto* menu = dynamic_cast<const TLUXMenuItem*>(loaded[4].get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->SubItems.Count(), 1u);
}

TEST(ToolBarImport, StopsAtABoundedDepthOfSubBars)
{
    ExchangeSetup setup;
    // Each bar has one button that opens the next, and the chain is ten longer than the limit, so
    // only the limit can stop the import. The bars have no Buttoncount; their button is found
    // without it.
    for (int i = 0; i < kMaxImportedSubBarDepth + 10; ++i)
        setup.files.files["C:\\d\\" + std::to_string(i) + ".bar"] =
            "[Buttonbar]\r\nbutton1=x\r\ncmd1=C:\\d\\" + std::to_string(i + 1) + ".bar\r\n";
    foundation::TXmlConfig document;
    setup.exchange->ImportBarFileAsMainToolbar("C:\\d\\0.bar", document);
    int depth = 0;
    // The first menu is looked for below this row, the next ones below the MenuItems of the one
    // before.
    const xml::Element* node = document.LocateNode(document.GetRootNode(), "Toolbars/MainToolbar/Row", false);
    // Goes down one menu a turn. The false argument matters: if missing nodes were created, the
    // loop would never reach null.
    while ((node = document.LocateNode(node, "Menu/MenuItems", false)) != nullptr)
        ++depth;
    EXPECT_EQ(depth, kMaxImportedSubBarDepth);
    EXPECT_NO_THROW(document.LoadFromString(document.SaveToString())) << "the tool bar's XML stays readable";
}

} // namespace
} // namespace toolbar
