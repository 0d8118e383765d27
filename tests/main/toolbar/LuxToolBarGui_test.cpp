// The tool-bar control in a real window: executors by class, drop-down menus, item searches, moving
// buttons between bars, saving, and bars that show a list they don't own.
#include "foundation/AppName.h"
#include "main/toolbar/FakeFormCommands.h"
#include "main/toolbar/LuxToolBar.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

namespace toolbar
{
namespace
{

using framework::testing_support::GuiTestFixture;

class LuxToolBarGui : public GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        form.SetClientSize(400, 120);
        bar = &form.Add<TLUXToolBar>();
        bar->SetAlign(framework::Align::Top);
        other = &form.Add<TLUXToolBar>();
        other->SetAlign(framework::Align::Top);
        form.Show();
    }

    TLUXNormalItem& AddNormal(TLUXToolBar& target, const std::string& id)
    {
        auto item = std::make_unique<TLUXNormalItem>();
        item->SetID(id);
        TLUXNormalItem& added = *item;
        target.AddButton(std::move(item));
        return added;
    }

    // A left click posted to the button's window and routed by the loop, as the user's.
    void ClickWithMouse(TLUXToolButton& button)
    {
        ::PostMessageW(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        ::PostMessageW(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        framework::Application::Instance().ProcessMessages();
    }

    framework::Form form;
    TLUXToolBar* bar = nullptr;
    TLUXToolBar* other = nullptr;
};

TEST_F(LuxToolBarGui, TheMostDerivedExecutorRunsOnceAClickAndTheActionNever)
{
    test::FakeFormCommands commands;
    framework::Action& action = form.Make<framework::Action>();
    int actionRuns = 0;
    action.onExecute = [&](framework::Action&) { ++actionRuns; };
    commands.action = &action;
    std::vector<std::string> ran;
    bar->AddToolItemExecutor<TLUXNormalItem>([&](TLUXNormalItem&) { ran.push_back("normal"); });
    bar->AddToolItemExecutor<TLUXCommandItem>(
        [&](TLUXCommandItem& item)
        {
            ran.push_back("command");
            ExecuteCommandItem(item);
        });

    auto command = std::make_unique<TLUXCommandItem>(&commands);
    command->SetCommand("cm_Copy");
    TLUXToolButton* commandButton = bar->AddButton(std::move(command));
    TLUXToolButton* programButton = bar->AddButton(std::make_unique<TLUXProgramItem>());
    ASSERT_TRUE(commandButton->HandleAllocated());
    EXPECT_EQ(commandButton->GetAction(), &action);

    ClickWithMouse(*commandButton);
    EXPECT_EQ(ran, std::vector<std::string>{"command"});
    EXPECT_EQ(commands.ran, std::vector<std::string>{"cm_Copy"});
    EXPECT_EQ(actionRuns, 0);
    ClickWithMouse(*programButton);
    EXPECT_EQ(ran, (std::vector<std::string>{"command", "normal"}));
}

TEST_F(LuxToolBarGui, AMenuButtonWithoutExecutorDropsItsMenuBelowItself)
{
    auto menu = std::make_unique<TLUXMenuItem>();
    auto first = std::make_unique<TLUXNormalItem>();
    first->Text = "First\r\nline";
    menu->SubItems.Add(std::move(first));
    menu->SubItems.Add(std::make_unique<TLUXSeparatorItem>());
    auto inner = std::make_unique<TLUXMenuItem>();
    inner->Hint = "Inner | ----";
    inner->SubItems.Add(std::make_unique<TLUXNormalItem>());
    menu->SubItems.Add(std::move(inner));
    AddNormal(*bar, "before");
    TLUXToolButton* button = bar->AddButton(std::move(menu));
    form.RunLayout();

    RECT shown{};
    bool found = false;
    framework::Timer& timer = form.Make<framework::Timer>();
    timer.SetInterval(300);
    timer.onTimer = [&](framework::Timer& t)
    {
        if (HWND popup = ::FindWindowW(L"#32768", nullptr); popup && ::IsWindowVisible(popup))
        {
            found = true;
            ::GetWindowRect(popup, &shown);
        }
        ::EndMenu();
        t.SetEnabled(false);
    };
    timer.SetEnabled(true);
    button->Click();

    ASSERT_TRUE(found);
    const framework::Point corner = button->ClientToScreen({0, button->Height()});
    EXPECT_EQ(shown.left, corner.x);
    EXPECT_EQ(shown.top, corner.y);
    ASSERT_NE(bar->DropDownMenu(), nullptr);
    framework::MenuItem& items = bar->DropDownMenu()->Items();
    ASSERT_EQ(items.Count(), 3u);
    EXPECT_EQ(items.Items()[0]->Caption(), "First | line");
    EXPECT_TRUE(items.Items()[1]->IsSeparator());
    EXPECT_EQ(items.Items()[2]->Caption(), "Inner");
    EXPECT_EQ(items.Items()[2]->Count(), 1u);
}

TEST_F(LuxToolBarGui, ClickItemFindsButtonsAndSubItems)
{
    std::vector<std::string> ran;
    bar->AddToolItemExecutor<TLUXNormalItem>([&](TLUXNormalItem& item) { ran.push_back(item.GetID()); });
    bar->AddButton(std::make_unique<TLUXSeparatorItem>());
    AddNormal(*bar, "top");
    auto menu = std::make_unique<TLUXMenuItem>();
    menu->SetID("menu");
    auto sub = std::make_unique<TLUXNormalItem>();
    sub->SetID("sub");
    menu->SubItems.Add(std::move(sub));
    bar->AddButton(std::move(menu));

    bar->ClickItem("sub");
    bar->ClickItem("top");
    bar->ClickItem("none");
    EXPECT_EQ(ran, (std::vector<std::string>{"sub", "top"}));
}

TEST_F(LuxToolBarGui, ButtonsInsertMoveAndSave)
{
    AddNormal(*bar, "a");
    TLUXToolButton* foreign = other->AddButton(std::make_unique<TLUXNormalItem>());
    TLUXToolButton* b = bar->InsertButtonBefore(foreign, std::make_unique<TLUXNormalItem>());
    EXPECT_EQ(bar->GetButton(1), b) << "another bar's button appends";
    EXPECT_EQ(b->Tag(), 1);
    bar->MoveButton(1, 0);
    EXPECT_EQ(bar->GetButton(0), b);
    EXPECT_EQ(b->Tag(), 0);
    EXPECT_EQ(&bar->Items()[0], b->ToolItem());

    bar->MoveButtonToToolBar(bar->GetButton(1), *other, foreign);
    ASSERT_EQ(other->ButtonCount(), 2);
    EXPECT_EQ(static_cast<TLUXNormalItem*>(other->GetButton(0)->ToolItem())->GetID(), "a");
    EXPECT_EQ(bar->ButtonCount(), 1);
    EXPECT_EQ(bar->Items().Count(), 1u);
    framework::Application::Instance().ProcessMessages();

    foundation::TXmlConfig config;
    xml::Element* element = config.LocateNode(config.GetRootNode(), "Toolbars/Empty", true);
    TLUXToolBar& empty = form.Add<TLUXToolBar>();
    empty.SaveConfiguration(config, element);
    EXPECT_EQ(element->FirstChild(), nullptr) << "no buttons, no Row";
    other->SaveConfiguration(config, element);
    empty.LoadConfiguration(config, element, TLUXToolBarLoader(), false);
    EXPECT_EQ(empty.ButtonCount(), 2);
    xml::Element* rowless = config.LocateNode(config.GetRootNode(), "Toolbars/None", true);
    empty.LoadConfiguration(config, rowless, TLUXToolBarLoader(), true);
    EXPECT_EQ(empty.ButtonCount(), 2);
    empty.LoadConfiguration(config, rowless, TLUXToolBarLoader(), false);
    EXPECT_EQ(empty.ButtonCount(), 0);
}

// Switching a bar from one borrowed list to another, or clearing it, leaves the lists whole.
TEST_F(LuxToolBarGui, ABorrowedListKeepsItsItems)
{
    TLUXToolBarItems first;
    first.Add(std::make_unique<TLUXNormalItem>());
    first.Add(std::make_unique<TLUXSeparatorItem>());
    TLUXToolBarItems second;
    second.Add(std::make_unique<TLUXNormalItem>());

    bar->UseItems(first);
    EXPECT_EQ(bar->ButtonCount(), 2);
    EXPECT_EQ(first[0].ToolOwner(), nullptr);
    bar->UseItems(second);
    EXPECT_EQ(first.Count(), 2u);
    EXPECT_EQ(bar->ButtonCount(), 1);
    EXPECT_EQ(bar->GetButton(0)->ToolItem(), &second[0]);
    bar->Clear();
    EXPECT_EQ(second.Count(), 1u);
    EXPECT_EQ(bar->ButtonCount(), 0);
    AddNormal(*bar, "own");
    EXPECT_EQ(second.Count(), 1u) << "the bar has let the list go";
    EXPECT_TRUE(bar->OwnsItems());
}

} // namespace
} // namespace toolbar
