/*
 * Takes tool bar items through the ways they are stored and copied: saved to an XML row and loaded
 * back, cloned, turned into text by the serializer, and imported from INI bars. Loaders hand each
 * finished item over as an owning pointer, to a callback for XML and to a sink or a menu for INI
 * files, and the tests then find its kind with dynamic_cast. Command items and the extended loader
 * point to the fixture's fake commands, which therefore have to outlive both. INI files come from
 * a map in memory through a reader callback, so the import tests touch no disk.
 */
#include "foundation/AppName.h"
#include "main/toolbar/FakeFormCommands.h"
#include "main/toolbar/ToolItems.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace toolbar
{
namespace
{

// The element names below an item's element, in order, each with its text (children shown as "...").
std::vector<std::string> ChildLines(const foundation::TXmlConfig& config, const xml::Element* element)
{
    std::vector<std::string> lines;
    // Nodes that are not elements are passed over. Looking at the first child is enough to tell a
    // nested element, shown as "...", from plain text.
    for (const xml::Node* node = element->FirstChild(); node != nullptr; node = node->NextSibling())
        if (const xml::Element* child = node->AsElement())
            lines.push_back(
                std::string(child->Name()) + "=" +
                (child->FirstChild() && child->FirstChild()->IsElement() ? "..." : config.ReadNodeText(child)));
    return lines;
}

// GoogleTest builds a new fixture for each test, so a test that switches the fake commands to
// German does not affect the next one.
class ToolItemsTest : public ::testing::Test
{
protected:
    // Saves `item` into a row and loads the row back through the extended loader.
    TToolItemPtr RoundTrip(const TLUXToolItem& item, std::vector<std::string>& saved,
                           const std::function<void()>& beforeLoading = {})
    {
        // The item appends its own element below the row, which is why the row's first child is
        // the element whose lines are collected.
        foundation::TXmlConfig config;
        xml::Element* row = config.AppendNode(config.GetRootNode(), "Row");
        item.SaveToParent(config, row);
        saved = ChildLines(config, row->FirstChild()->AsElement());
        // Runs after saving and before loading, so a change made here, such as another language,
        // can show up in the loaded item but not in the saved lines.
        if (beforeLoading)
            beforeLoading();
        // A second document is parsed from the text of the first, so the item has to survive being
        // written out and not just the node tree in memory.
        foundation::TXmlConfig reread;
        reread.LoadFromString(config.SaveToString());
        TToolItemPtr loaded;
        // If the loader recognises nothing, the callback does not run and the result stays null;
        // callers check the cast pointer before using it.
        TLUXToolBarExtendedLoader(&commands).Load(reread, reread.LocateNode(reread.GetRootNode(), "Row", false),
                                                  [&](TToolItemPtr i) { loaded = std::move(i); });
        return loaded;
    }

    test::FakeFormCommands commands;
};

TEST_F(ToolItemsTest, ItemsSaveWhatTheyHoldAndLoadBackTheSame)
{
    std::vector<std::string> saved;

    TLUXNormalItem normal;
    normal.SetID("n1");
    TToolItemPtr loaded = RoundTrip(normal, saved);
    EXPECT_EQ(saved, std::vector<std::string>{"ID=n1"});
    // An ASSERT, because the next line casts without a check and would read through a null pointer
    // if loading had failed.
    ASSERT_NE(dynamic_cast<TLUXNormalItem*>(loaded.get()), nullptr);
    EXPECT_EQ(static_cast<TLUXNormalItem&>(*loaded).GetID(), "n1");

    // A command's own hint is not stored and follows the language; "Param"s keep their order.
    TLUXCommandItem command(&commands);
    command.SetID("c1");
    command.SetCommand("cm_Copy");
    // Equal to the hint the fake gives for cm_Copy, so it counts as the command's own and no Hint
    // line is expected below. "Mine", further down, differs and is stored.
    command.Hint = "cm_Copy hint";
    command.Icon = "copy.png";
    command.Params = {"confirmation=0", "queueid=2"};
    loaded = RoundTrip(command, saved);
    EXPECT_EQ(saved, (std::vector<std::string>{"ID=c1", "Icon=copy.png", "Command=cm_Copy", "Param=confirmation=0",
                                               "Param=queueid=2"}));
    // Saved in English and loaded in German: with no hint in the row, the loaded item has to ask
    // the commands for one and gets the German text.
    loaded = RoundTrip(command, saved, [this] { commands.german = true; });
    auto* loadedCommand = dynamic_cast<TLUXCommandItem*>(loaded.get());
    ASSERT_NE(loadedCommand, nullptr);
    EXPECT_EQ(loadedCommand->Hint, "DE cm_Copy hint");
    EXPECT_EQ(loadedCommand->Command(), "cm_Copy");
    EXPECT_EQ(loadedCommand->Params, (commands::TCommandParams{"confirmation=0", "queueid=2"}));
    EXPECT_EQ(loadedCommand->FormCommands(), &commands);
    command.Hint = "Mine";
    RoundTrip(command, saved);
    // Index 2, since the hint follows ID and Icon in the saved order.
    EXPECT_EQ(saved[2], "Hint=Mine");

    // A program keeps its parameters as one string under Params, unlike a command's list of Param
    // elements. The icon is left empty here and produces no line.
    TLUXProgramItem program;
    program.SetID("p1");
    program.Text = "Edit";
    program.Hint = "Editor";
    program.Command = "notepad.exe";
    program.Params = "%p";
    program.StartPath = "C:\\";
    loaded = RoundTrip(program, saved);
    EXPECT_EQ(saved, (std::vector<std::string>{"ID=p1", "Text=Edit", "Hint=Editor", "Command=notepad.exe", "Params=%p",
                                               "StartPath=C:\\"}));
    auto* loadedProgram = dynamic_cast<TLUXProgramItem*>(loaded.get());
    ASSERT_NE(loadedProgram, nullptr);
    EXPECT_EQ(loadedProgram->Text + loadedProgram->Hint + loadedProgram->Command + loadedProgram->Params +
                  loadedProgram->StartPath,
              "EditEditornotepad.exe%pC:\\");

    // A menu without items writes just its ID, yet its element's name is enough to bring it back
    // as a menu.
    TLUXMenuItem emptyMenu;
    emptyMenu.SetID("m0");
    loaded = RoundTrip(emptyMenu, saved);
    EXPECT_EQ(saved, std::vector<std::string>{"ID=m0"});
    ASSERT_NE(dynamic_cast<TLUXMenuItem*>(loaded.get()), nullptr);
}

TEST_F(ToolItemsTest, SeparatorStylesReadEveryStoredForm)
{
    // The key is the XML inside the separator's element. The words True and False read as 1 and 0,
    // while a missing element or text that is no number falls back to 0.
    const std::map<std::string, int> cases{{"<Style>2</Style>", 2},
                                           {"<Style>True</Style>", 1},
                                           {"<Style>False</Style>", 0},
                                           {"", 0},
                                           {"<Style>x</Style>", 0}};
    for (const auto& [inner, style] : cases)
    {
        // The document is written by hand so that odd texts such as "x" reach the loader exactly
        // as they stand.
        foundation::TXmlConfig config;
        config.LoadFromString("<" + std::string(foundation::GetAppName()) + "><Row><Separator>" + inner +
                              "</Separator></Row></" + std::string(foundation::GetAppName()) + ">");
        TToolItemPtr loaded;
        // The basic loader is enough here: it knows separators and needs no commands.
        TLUXToolBarLoader().Load(config, config.LocateNode(config.GetRootNode(), "Row", false),
                                 [&](TToolItemPtr i) { loaded = std::move(i); });
        auto* separator = dynamic_cast<TLUXSeparatorItem*>(loaded.get());
        ASSERT_NE(separator, nullptr) << inner;
        EXPECT_EQ(separator->Style, style) << inner;
    }
}

// Five menus deep, each with a normal item beside the next menu.
TEST_F(ToolItemsTest, NestedMenusSaveAndLoadToAnyDepth)
{
    TLUXMenuItem top;
    TLUXMenuItem* menu = &top;
    for (int depth = 0; depth < 5; ++depth)
    {
        auto leaf = std::make_unique<TLUXNormalItem>();
        leaf->Text = "leaf" + std::to_string(depth);
        menu->SubItems.Add(std::move(leaf));
        auto inner = std::make_unique<TLUXMenuItem>();
        // The plain pointer is taken before the move, which leaves the unique_ptr empty; the menu
        // itself stays where it is, owned by its parent from then on.
        TLUXMenuItem* next = inner.get();
        menu->SubItems.Add(std::move(inner));
        menu = next;
    }
    std::vector<std::string> saved;
    TToolItemPtr loaded = RoundTrip(top, saved);
    const TLUXMenuItem* walk = dynamic_cast<TLUXMenuItem*>(loaded.get());
    // Each level holds its leaf at index 0 and the next menu at index 1, in the order they were
    // added. After five steps the walk stands on the innermost menu, which was given no items.
    for (int depth = 0; depth < 5; ++depth)
    {
        ASSERT_NE(walk, nullptr) << depth;
        ASSERT_EQ(walk->SubItems.Count(), 2u) << depth;
        EXPECT_EQ(static_cast<TLUXNormalItem&>(walk->SubItems[0]).Text, "leaf" + std::to_string(depth));
        // The cast gives null if the second item is not a menu, and the ASSERT of the next round,
        // or the one after the loop, reports it.
        walk = dynamic_cast<TLUXMenuItem*>(&walk->SubItems[1]);
    }
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->SubItems.Count(), 0u);
}

TEST_F(ToolItemsTest, CloneCopiesFieldsButNotTheID)
{
    TLUXMenuItem menu;
    menu.Text = "T";
    menu.Icon = "I";
    menu.Hint = "H";
    // A command with parameters inside the menu shows whether cloning keeps the kind and fields of
    // sub-items too.
    auto sub = std::make_unique<TLUXCommandItem>(&commands);
    sub->SetCommand("cm_View");
    sub->Params = {"a"};
    menu.SubItems.Add(std::move(sub));
    TToolItemPtr clone = menu.Clone();
    auto* copy = dynamic_cast<TLUXMenuItem*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Text + copy->Icon + copy->Hint, "TIH");
    // No ID was set on this menu, yet it has one; the clone must answer with a different one.
    EXPECT_FALSE(menu.GetID().empty());
    EXPECT_NE(copy->GetID(), menu.GetID());
    ASSERT_EQ(copy->SubItems.Count(), 1u);
    // A cast to a reference throws std::bad_cast if the copy lost its kind, which also fails the
    // test.
    auto& subCopy = dynamic_cast<TLUXCommandItem&>(copy->SubItems[0]);
    EXPECT_EQ(subCopy.Command(), "cm_View");
    EXPECT_EQ(subCopy.Params, commands::TCommandParams{"a"});
    // Different addresses prove that the sub-item was copied and is not shared between the two
    // menus.
    EXPECT_NE(&subCopy, &menu.SubItems[0]);
}

TEST_F(ToolItemsTest, LoadersSkipKindsTheyDoNotKnow)
{
    const std::string root(foundation::GetAppName());
    foundation::TXmlConfig config;
    // Label is a kind neither loader knows, Command is known to the extended one alone, and
    // Unknown is a stray element inside a known item, which must not cost that item.
    config.LoadFromString("<" + root +
                          "><Row><Label><ID>x</ID></Label><Command><ID>c</ID><Command>cm_Copy</Command>"
                          "<Unknown>1</Unknown></Command><Normal><ID>n</ID></Normal></Row></" +
                          root + ">");
    const xml::Element* row = config.LocateNode(config.GetRootNode(), "Row", false);
    std::vector<std::string> basic;
    TLUXToolBarLoader().Load(config, row,
                             [&](TToolItemPtr i) { basic.push_back(static_cast<TLUXNormalItem&>(*i).GetID()); });
    // The normal item comes last in the row, so getting it shows that a skipped element does not
    // end the loading.
    EXPECT_EQ(basic, std::vector<std::string>{"n"});
    std::vector<std::string> extended;
    TLUXToolBarExtendedLoader(&commands).Load(
        config, row, [&](TToolItemPtr i) { extended.push_back(static_cast<TLUXNormalItem&>(*i).GetID()); });
    EXPECT_EQ(extended, (std::vector<std::string>{"c", "n"}));
}

TEST_F(ToolItemsTest, SerializerRoundTripsOneItemAndRefusesOtherDocuments)
{
    TLUXProgramItem program;
    program.SetID("p");
    program.Command = "x.exe";
    const std::string text = TLUXToolBarSerializer::Serialize(program);
    TToolItemPtr back = TLUXToolBarSerializer::Deserialize(text, TLUXToolBarExtendedLoader(&commands));
    auto* loaded = dynamic_cast<TLUXProgramItem*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetID(), "p");
    EXPECT_EQ(loaded->Command, "x.exe");
    // Serializing the loaded item has to give the same text again, so nothing was lost or added on
    // the way.
    EXPECT_EQ(TLUXToolBarSerializer::Serialize(*loaded), text);
    // A well-formed document under a foreign root and a document cut off before its closing tags
    // both yield null instead of an item or an exception.
    EXPECT_EQ(TLUXToolBarSerializer::Deserialize("<Other><Program><ID>p</ID></Program></Other>",
                                                 TLUXToolBarExtendedLoader(&commands)),
              nullptr);
    EXPECT_EQ(TLUXToolBarSerializer::Deserialize("<" + std::string(foundation::GetAppName()) + "><Program>",
                                                 TLUXToolBarExtendedLoader(&commands)),
              nullptr);
}

// An INI bar whose entries name further bar files: the callback imports them as sub-menus.
class IniBars final : public IToolButtonSink
{
public:
    // Takes ownership and keeps the order of arrival, so the tests can address buttons by
    // position.
    void AppendItem(TToolItemPtr item) override { buttons.push_back(std::move(item)); }
    std::vector<TToolItemPtr> buttons;
};

TEST_F(ToolItemsTest, IniBarsImportRowsByKindAndStopAtTenNestedFiles)
{
    std::map<std::string, std::string> files;
    // Five entries, one for each rule: a command whose parameter itself contains "=", the bare
    // prefix "cm_" that counts as a program, a real program, a "-" caption that makes a separator
    // although a command is given, and a command without parameters.
    files["main.bar"] = "[Buttonbar]\nButtoncount=5\ncmd1=cm_Copy\nmenu1=Copy\nbutton1=copy.ico\nparam1=x=1\n"
                        "cmd2=cm_\nmenu2=Three\ncmd3=C:\\tools\\t.exe\nmenu3=Tool\nparam3=-a\npath3=C:\\tools\n"
                        "cmd4=cm_Copy\nmenu4=-\ncmd5=cm_View\nmenu5=View\n";
    // The reader looks the name up at the time of the call, so files added to the map later are
    // found by the same loader. An unknown name gives nullopt.
    TLUXToolBarIniLoader loader(&commands,
                                [&](const std::string& name) -> std::optional<std::string>
                                { return files.contains(name) ? std::optional(files[name]) : std::nullopt; });
    IniBars bar;
    // Items go either to the sink in the second argument or to the menu in the third; the tests
    // pass null for the other one.
    loader.Load("main.bar", &bar, nullptr, {});
    ASSERT_EQ(bar.buttons.size(), 5u);
    auto* copy = dynamic_cast<TLUXCommandItem*>(bar.buttons[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Command() + "|" + copy->Hint + "|" + copy->Icon, "cm_Copy|Copy|copy.ico");
    EXPECT_EQ(copy->Params, commands::TCommandParams{"x=1"});
    auto* three = dynamic_cast<TLUXProgramItem*>(bar.buttons[1].get());
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Command, "cm_");
    auto* tool = dynamic_cast<TLUXProgramItem*>(bar.buttons[2].get());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Command + "|" + tool->Hint + "|" + tool->Params + "|" + tool->StartPath,
              "C:\\tools\\t.exe|Tool|-a|C:\\tools");
    EXPECT_NE(dynamic_cast<TLUXSeparatorItem*>(bar.buttons[3].get()), nullptr);
    // A missing param key must leave the list empty, not holding one empty string.
    EXPECT_TRUE(dynamic_cast<TLUXCommandItem&>(*bar.buttons[4]).Params.empty());

    // A damaged count makes no buttons beyond those the file describes.
    files["huge.bar"] = "[Buttonbar]\nButtoncount=2000000000\ncmd1=cm_Copy\nmenu1=Copy\n";
    IniBars huge;
    loader.Load("huge.bar", &huge, nullptr, {});
    EXPECT_EQ(huge.buttons.size(), 1u);

    // The numbers walked are those the keys name: a count of a hundred million with one key far out
    // gives that one button, as the file that numbers it 1 does, and the numbers between cost nothing.
    // Numbers past the count stay unread.
    files["far.bar"] = "[Buttonbar]\nButtoncount=99999999\nparam99999999=x\n";
    files["near.bar"] = "[Buttonbar]\nButtoncount=1\nparam1=x\n";
    // The keys are out of order on purpose: the buttons still come as 1 and 2, and the separator
    // numbered 3 lies past the count of 2.
    files["beyond.bar"] = "[Buttonbar]\nButtoncount=2\nmenu3=-\nmenu2=Two\ncmd1=cm_View\n";
    IniBars far;
    IniBars near;
    IniBars beyond;
    loader.Load("far.bar", &far, nullptr, {});
    loader.Load("near.bar", &near, nullptr, {});
    loader.Load("beyond.bar", &beyond, nullptr, {});
    ASSERT_EQ(far.buttons.size(), 1u);
    ASSERT_EQ(near.buttons.size(), 1u);
    auto* farProgram = dynamic_cast<TLUXProgramItem*>(far.buttons[0].get());
    auto* nearProgram = dynamic_cast<TLUXProgramItem*>(near.buttons[0].get());
    ASSERT_NE(farProgram, nullptr);
    ASSERT_NE(nearProgram, nullptr);
    // A param key alone is enough to make a button, and without a command it becomes a program
    // item.
    EXPECT_EQ(farProgram->Params, "x");
    EXPECT_EQ(farProgram->Command + "|" + farProgram->Hint + "|" + farProgram->Icon + "|" + farProgram->StartPath,
              nearProgram->Command + "|" + nearProgram->Hint + "|" + nearProgram->Icon + "|" + nearProgram->StartPath);
    ASSERT_EQ(beyond.buttons.size(), 2u);
    EXPECT_EQ(dynamic_cast<TLUXCommandItem&>(*beyond.buttons[0]).Command(), "cm_View");
    EXPECT_EQ(dynamic_cast<TLUXProgramItem&>(*beyond.buttons[1]).Hint, "Two");

    // Each file opens the next as a menu; the eleventh is never read.
    for (int i = 1; i <= 11; ++i)
        files["f" + std::to_string(i) + ".bar"] =
            "[Buttonbar]\nButtoncount=1\ncmd1=f" + std::to_string(i + 1) + ".bar\nmenu1=Next\n";
    // The function hands itself on to the nested load by reference, so it has to stay alive until
    // the outermost load has returned.
    const TOnLoadIniItem openNested = [&](TLUXToolBarIniLoader& nested, TToolItemPtr& item, const std::string&)
    {
        auto* program = dynamic_cast<TLUXProgramItem*>(item.get());
        // Returning here leaves the item as the loader made it.
        if (!program || !program->Command.ends_with(".bar"))
            return;
        auto menu = std::make_unique<TLUXMenuItem>();
        // The menu is filled before the item is replaced, because the assignment destroys the
        // program whose Command names the file being read.
        nested.Load(program->Command, nullptr, menu.get(), openNested);
        item = std::move(menu);
    };
    IniBars chain;
    loader.Load("f1.bar", &chain, nullptr, openNested);
    ASSERT_EQ(chain.buttons.size(), 1u);
    // Counts the menus along the chain, which stand for f2 to f11. The last is empty; had f11 been
    // read, it would hold a menu for f12 and the count would be 11.
    int filesLoaded = 0;
    const TLUXToolItem* walk = chain.buttons[0].get();
    while (const auto* menu = dynamic_cast<const TLUXMenuItem*>(walk))
    {
        ++filesLoaded;
        walk = menu->SubItems.Count() ? &menu->SubItems[0] : nullptr;
    }
    // f1 holds a menu of f2 ... f10 holds a menu that f11 was never read into.
    EXPECT_EQ(filesLoaded, 10);
    // Null means that the chain ended in an empty menu and not in an item of another kind.
    EXPECT_EQ(walk, nullptr);
}

} // namespace
} // namespace toolbar
