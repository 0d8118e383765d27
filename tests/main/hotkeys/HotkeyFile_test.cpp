#include "TestData.h"
#include "foundation/XmlConfig.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/hotkeys/MemoryHotkeyFiles.h"
#include "platform/xml/XmlReader.h"

#include <gtest/gtest.h>

namespace hotkeys
{
namespace
{

constexpr const char* kFile = "C:\\cfg\\shortcuts.scf";

class HotkeyFileTest : public ::testing::Test
{
protected:
    void LoadFixture(const std::string& name)
    {
        files.files[kFile] = testing_support::ReadTestData("main/hotkeys/" + name);
        manager.Load(kFile);
    }

    const THotkeys& FormKeys(std::string_view form) const { return manager.Forms().Find(form)->Hotkeys; }
    const THotkeys& ControlKeys(std::string_view form, std::string_view control) const
    {
        return manager.Forms().Find(form)->Controls.Find(control)->Hotkeys;
    }

    test::MemoryHotkeyFiles files;
    THotKeyManager manager{files, "1.2.3"};
};

TEST_F(HotkeyFileTest, CurrentFileLoadsInCanonicalFormAndSavesStably)
{
    LoadFixture("shortcuts-v71.scf");
    EXPECT_EQ(manager.Version(), 71);
    ASSERT_EQ(manager.Forms().Count(), 2u); // a form without a name is dropped
    const THotkeys& main = FormKeys("Main");
    ASSERT_EQ(main.Count(), 3u); // no keys, no command: dropped
    EXPECT_TRUE(main[0].SameShortcuts({"Ctrl+Shift+F5"}));
    EXPECT_TRUE(main[0].SameParams({"confirmation=0", "queueid=1"}));
    EXPECT_TRUE(main[1].SameShortcuts({"Ctrl+K", "Ctrl+C"}));
    EXPECT_EQ(ControlKeys("Main", "Files Panel").Count(), 2u);
    EXPECT_EQ(ControlKeys("Main", "Quick Search").Count(), 1u);
    EXPECT_TRUE(FormKeys("Viewer")[0].SameShortcuts({"`"}));

    ASSERT_TRUE(manager.Save(kFile));
    const std::string saved = files.files[kFile];
    foundation::TXmlConfig config;
    config.LoadFromString(saved);
    EXPECT_EQ(config.ReadAttr(config.GetRootNode(), "RVVersion", ""), "1.2.3");
    EXPECT_EQ(config.ReadString(config.GetRootNode(), "Other", ""), "kept");
    // The control key shared by two controls is one element; the form's own Ctrl+Z stays the form's.
    const xml::Element* form = config.LocateNode(config.GetRootNode(), "Hotkeys/Form", false);
    std::vector<std::string> controls;
    for (const xml::Node* node = form->FirstChild(); node != nullptr; node = node->NextSibling())
    {
        std::string names;
        for (const xml::Node* child = node->AsElement()->FirstChild(); child != nullptr; child = child->NextSibling())
            if (child->AsElement() != nullptr && child->AsElement()->Name() == "Control")
                names += child->TextContent() + ";";
        controls.push_back(names);
    }
    EXPECT_EQ(controls, (std::vector<std::string>{"", "", "", "Files Panel;Quick Search;", "Files Panel;"}));

    THotKeyManager again(files, "1.2.3");
    again.Load(kFile);
    EXPECT_EQ(again.Forms().Find("Main")->Hotkeys.Count(), 3u);
    ASSERT_TRUE(again.Save(kFile));
    EXPECT_EQ(files.files[kFile], saved);
}

TEST_F(HotkeyFileTest, OlderVersionsAreRead)
{
    LoadFixture("shortcuts-v1.scf");
    EXPECT_EQ(manager.Version(), 1);
    const THotkeys& v1 = FormKeys("Main");
    ASSERT_EQ(v1.Count(), 2u);
    EXPECT_EQ(v1[0].Command, "cm_View");
    EXPECT_TRUE(v1[0].SameShortcuts({"Shift+F3"}));
    EXPECT_TRUE(v1[0].SameParams({"cursor=1"}));
    EXPECT_TRUE(v1[1].SameShortcuts({"F4", "F4"})); // the attribute first, then the children
    EXPECT_TRUE(v1[1].SameParams({"mode=1"}));

    // Up to version 3 the editing keys belonged to the panels; up to 14 the tab commands had old names.
    LoadFixture("shortcuts-v3.scf");
    const THotkeys& panel = ControlKeys("Main", "Files Panel");
    ASSERT_EQ(panel.Count(), 2u); // the second Del conflicts there
    EXPECT_EQ(panel[0].Command, "cm_CopyToClipboard");
    EXPECT_TRUE(panel[0].SameParams({"mode=files"}));
    EXPECT_EQ(panel[1].Command, "cm_Delete");
    ASSERT_EQ(FormKeys("Main").Count(), 2u);
    EXPECT_EQ(FormKeys("Main")[1].Command, "cm_CloseTab");

    LoadFixture("shortcuts-v12.scf");
    EXPECT_EQ(FormKeys("Main")[0].Command, "cm_CloseTab");
    EXPECT_EQ(FormKeys("Main")[1].Command, "cm_CloseAllTabs");
    EXPECT_EQ(FormKeys("Viewer")[0].Command, "cm_RemoveTab");
    // Loading replaces: nothing of the earlier file is left.
    EXPECT_EQ(ControlKeys("Main", "Files Panel").Count(), 0u);
}

// Version 8 is the last with a "Params" text, 9 the last with a "Key" attribute; from 10 on keys
// are "Shortcut" children only. A hot key without a command or without a shortcut is no hot key, in
// a control as in the form.
TEST_F(HotkeyFileTest, TheParamsAndKeyLimitsOfVersions8To10)
{
    struct Case
    {
        const char* fixture;
        int32_t version;
        std::vector<std::string> shortcuts;
        std::vector<std::string> params;
        bool makeDir;
    };
    for (const Case& c :
         {Case{"shortcuts-v8.scf", 8, {"Ctrl+Shift+F8", "F8"}, {"trashcan=setting", "confirmation=0"}, true},
          Case{"shortcuts-v9.scf", 9, {"Ctrl+Shift+F8", "F8"}, {"confirmation=0"}, true},
          Case{"shortcuts-v10.scf", 10, {"F8"}, {"confirmation=0"}, false}})
    {
        SCOPED_TRACE(c.fixture);
        LoadFixture(c.fixture);
        EXPECT_EQ(manager.Version(), c.version);
        const THotkeys& main = FormKeys("Main");
        ASSERT_EQ(main.Count(), c.makeDir ? 2u : 1u);
        EXPECT_EQ(main[0].Command, "cm_Delete");
        EXPECT_TRUE(main[0].SameShortcuts(c.shortcuts));
        EXPECT_TRUE(main[0].SameParams(c.params));
        if (c.makeDir)
        {
            EXPECT_EQ(main[1].Command, "cm_MakeDir");
            EXPECT_TRUE(main[1].SameShortcuts({"F7"}));
        }
        const THMControl* panel = manager.Forms().Find("Main")->Controls.Find("Files Panel");
        EXPECT_TRUE(panel == nullptr || panel->Hotkeys.Count() == 0u);
    }

    // Without a version the file is of the current layout: the "Key" attribute is no key.
    std::string unversioned = testing_support::ReadTestData("main/hotkeys/shortcuts-v9.scf");
    unversioned.erase(unversioned.find(" Version=\"9\""), 12);
    files.files[kFile] = unversioned;
    manager.Load(kFile);
    EXPECT_EQ(manager.Version(), 71);
    ASSERT_EQ(FormKeys("Main").Count(), 1u);
    EXPECT_TRUE(FormKeys("Main")[0].SameShortcuts({"F8"}));
    EXPECT_TRUE(FormKeys("Main")[0].SameParams({"confirmation=0"}));

    // An empty file is no hot-key file; the caller reports it.
    files.files[kFile] = "";
    EXPECT_THROW(manager.Load(kFile), foundation::EXmlConfigEmpty);
}

// Version 14 is the last whose tab commands had the old names.
TEST_F(HotkeyFileTest, TabCommandsAreRenamedUpToVersion14)
{
    const std::string v12 = testing_support::ReadTestData("main/hotkeys/shortcuts-v12.scf");
    for (const auto& [version, command] : {std::pair{"14", "cm_CloseTab"}, {"15", "cm_RemoveTab"}})
    {
        std::string text = v12;
        text.replace(text.find("Version=\"12\""), 12, std::string("Version=\"") + version + "\"");
        files.files[kFile] = text;
        manager.Load(kFile);
        EXPECT_EQ(FormKeys("Main")[0].Command, command) << version;
        EXPECT_EQ(FormKeys("Viewer")[0].Command, "cm_RemoveTab") << version;
    }
}

// The INI import: a section whose name is no shortcut and an entry without a form are dropped; a form
// named only "Frm" is no form; an object that is the form in another case is the form itself.
TEST_F(HotkeyFileTest, LegacyIniEdges)
{
    LoadFixture("shortcuts-legacy-edges.scf");
    ASSERT_EQ(manager.Forms().Count(), 1u);
    const THMForm* main = manager.Forms().Find("Main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->Hotkeys.Count(), 1u);
    EXPECT_EQ(main->Hotkeys[0].Command, "cm_RenameOnly");
    EXPECT_TRUE(main->Hotkeys[0].SameShortcuts({"F2"}));
    EXPECT_EQ(main->Controls.Count(), 0u);
}

TEST_F(HotkeyFileTest, LegacyIniIsConvertedOnceAndKeptAside)
{
    const std::string legacy = testing_support::ReadTestData("main/hotkeys/shortcuts-legacy.scf");
    LoadFixture("shortcuts-legacy.scf");
    const std::string obsolete = std::string(kFile) + ".ini.obsolete";
    ASSERT_TRUE(files.files.contains(obsolete));
    EXPECT_EQ(files.files[obsolete], legacy);
    ASSERT_TRUE(files.files.contains(kFile));

    THotKeyManager converted(files, "1.2.3");
    converted.Load(kFile);
    EXPECT_EQ(converted.Version(), 71);
    const THMForm* main = converted.Forms().Find("Main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->Hotkeys.Count(), 1u);
    EXPECT_TRUE(main->Hotkeys[0].SameShortcuts({"Ctrl+Shift+F5"}));
    EXPECT_TRUE(main->Hotkeys[0].SameParams({"confirmation=0"}));
    EXPECT_EQ(main->Controls.Find("Files Panel")->Hotkeys[0].Command, "cm_CopyToClipboard");
    const THotkeys& commandLine = main->Controls.Find("Command Line")->Hotkeys;
    ASSERT_EQ(commandLine.Count(), 1u); // numbering stops at the first gap
    EXPECT_TRUE(commandLine[0].Params.empty());
    EXPECT_EQ(converted.Forms().Find("Viewer")->Hotkeys[0].Command, "cm_View");
}

TEST_F(HotkeyFileTest, FailuresLeaveFilesAndHotkeysAlone)
{
    manager.Forms().FindOrCreate("Main").Hotkeys.Add({"F1"}, {}, "cm_HelpIndex");
    EXPECT_THROW(manager.Load(kFile), foundation::EXmlConfigNotFound);
    files.files[kFile] = "<?xml version=\"1.0\"?>\r\n<Other><Hotkeys/></Other>\r\n";
    EXPECT_THROW(manager.Load(kFile), xml::EXMLReadError);
    EXPECT_FALSE(files.files.contains(std::string(kFile) + ".ini.obsolete"));
    EXPECT_EQ(manager.Forms().Find("Main")->Hotkeys.Count(), 1u);

    // An INI file that cannot be moved aside is imported, but nothing is written over it.
    const std::string legacy = testing_support::ReadTestData("main/hotkeys/shortcuts-legacy.scf");
    files.files[kFile] = legacy;
    files.files[std::string(kFile) + ".ini.obsolete"] = "older";
    manager.Load(kFile);
    EXPECT_EQ(files.files[kFile], legacy);
    EXPECT_EQ(manager.Forms().Find("Main")->Hotkeys.Count(), 1u);
    EXPECT_EQ(manager.Forms().Find("Main")->Hotkeys[0].Command, "cm_Copy");

    files.failWrites = true;
    EXPECT_FALSE(manager.Save(kFile));
    files.failWrites = false;
    files.unreadable = true;
    EXPECT_THROW(manager.Load(kFile), rtl::EFOpenError);
}

} // namespace
} // namespace hotkeys

namespace hotkeys
{
namespace
{

// Folding identical control hot keys into one element must not reorder what loading rebuilds: the
// first fitting hot key runs, so a control's order is its behaviour.
TEST_F(HotkeyFileTest, SavingKeepsEveryControlsOrderAndTheControlsOrder)
{
    THMForm& form = manager.Forms().FindOrCreate("Main");
    const auto add = [&form](std::string_view control, TStringArray keys, const std::string& command)
    { form.Controls.FindOrCreate(control).Hotkeys.Add(keys, {}, command); };
    add("Command Line", {"Ctrl+K"}, "cm_Shared");
    add("Files Panel", {"F2"}, "cm_Rename");
    add("Quick Search", {"Ctrl+K", "Ctrl+C"}, "cm_Sequence"); // ahead of its copy of the shared key
    add("Quick Search", {"Ctrl+K"}, "cm_Shared");
    add("Quick Search", {"Ctrl+K"}, "cm_Shared"); // a duplicate is kept as well
    add("Tree", {"Ctrl+K"}, "cm_Shared");         // folds: nothing of its own comes first

    ASSERT_TRUE(manager.Save(kFile));
    const std::string first = files.files[kFile];
    THotKeyManager again(files, "1.2.3");
    again.Load(kFile);
    const THMControls& controls = again.Forms().Find("Main")->Controls;
    ASSERT_EQ(controls.Count(), 4u);
    EXPECT_EQ(controls[1].Name, "Files Panel");
    EXPECT_EQ(controls[2].Name, "Quick Search");
    const THotkeys& quickSearch = controls[2].Hotkeys;
    ASSERT_EQ(quickSearch.Count(), 3u);
    EXPECT_EQ(quickSearch[0].Command, "cm_Sequence");
    EXPECT_EQ(quickSearch[2].Command, "cm_Shared");
    ASSERT_TRUE(again.Save(kFile));
    EXPECT_EQ(files.files[kFile], first);

    // Only the copy that comes next in both controls is folded: one element names Quick Search and Tree.
    foundation::TXmlConfig config;
    config.LoadFromString(first);
    const xml::Element* formElement = config.LocateNode(config.GetRootNode(), "Hotkeys/Form", false);
    ASSERT_NE(formElement, nullptr);
    std::vector<std::string> elements;
    for (const xml::Node* node = formElement->FirstChild(); node != nullptr; node = node->NextSibling())
    {
        const xml::Element* hotkey = node->AsElement();
        if (hotkey == nullptr)
            continue;
        std::string names;
        for (const xml::Node* child = hotkey->FirstChild(); child != nullptr; child = child->NextSibling())
            if (const xml::Element* element = child->AsElement(); element != nullptr && element->Name() == "Control")
                names += (names.empty() ? "" : ",") + config.ReadNodeText(element);
        elements.push_back(names);
    }
    EXPECT_EQ(elements, (std::vector<std::string>{"Command Line", "Files Panel", "Quick Search", "Quick Search,Tree",
                                                  "Quick Search"}));
}

} // namespace
} // namespace hotkeys
