/*
 * Shows the percent-variable menu over real controls, closes it by timer and then inspects or
 * clicks its items directly. One menu is shared by all edits: the first show builds it, and each
 * show only changes the target that a click inserts into. FreePercentVariableMenu has to run
 * between tests, since a menu left over would keep its old captions and target.
 */
#include "config/HelpPage.h"
#include "config/PercentVariableMenu.h"
#include "foundation/ResourceStrings.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace config
{
namespace
{

using namespace framework;

// Gives each test a shown form with a plain edit and an edit with a button, and no menu built yet.
class PercentVariableMenuGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // Drops a menu built earlier in the process, so that the next show builds a new one.
        FreePercentVariableMenu();
        m_form = &Application::Instance().Make<Form>();
        m_form->SetClientSize(300, 120);
        m_edit = &m_form->Add<Edit>();
        m_edit->SetBounds(10, 10, 200, 24);
        m_directory = &m_form->Add<EditButton>();
        m_directory->SetBounds(10, 50, 200, 24);
        m_form->Show();
    }
    void TearDown() override
    {
        // The menu goes first, while the controls it may still target exist. The form then takes
        // its edits with it.
        FreePercentVariableMenu();
        Application::Instance().DestroyComponent(*m_form);
        GuiTestFixture::TearDown();
    }
    // Shows the menu for `edit` and closes it at once, as a user who chose nothing.
    static void ShowAndClose(Control& edit)
    {
        // Showing the menu blocks until it closes, so the timer has to be running beforehand. With
        // no window given, SetTimer chooses the identifier itself, and KillTimer needs that
        // returned value.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); });
        ShowPercentVariableMenu(edit);
        ::KillTimer(nullptr, timer);
    }
    // Cuts each caption at " - ", so "%f - Only filename" gives "%f". Without that text find
    // returns npos and substr keeps the whole caption, which leaves a separator as "-".
    static std::vector<std::string> Heads(MenuItem& item)
    {
        std::vector<std::string> heads;
        for (const MenuItem* child : item.Items())
            heads.push_back(child->Caption().substr(0, child->Caption().find(" - ")));
        return heads;
    }
    // The child whose caption begins with `head` and " - " (or is `head` itself).
    static MenuItem& Child(MenuItem& item, const std::string& head)
    {
        // The head must be the whole caption or be followed by " - ", so "%L" does not pick "%LU -
        // ...". The first match wins.
        for (MenuItem* child : item.Items())
            if (child->Caption() == head || child->Caption().starts_with(head + " - "))
                return *child;
        // Records the failure and returns the parent, so callers that chain Child still hold a
        // valid reference.
        ADD_FAILURE() << "no item " << head;
        return item;
    }
    // Made by the application and destroyed in TearDown. The two edits below belong to the form,
    // so these pointers are not to be deleted.
    Form* m_form = nullptr;
    Edit* m_edit = nullptr;
    EditButton* m_directory = nullptr;
};

const std::vector<std::string> kModifierList{"%Ls", "%Lt", "-", "%Ll", "%Lr", "-", "%Lb", "%Lp"};

TEST_F(PercentVariableMenuGui, MenuIsBuiltOnceWithEveryVariableModifierAndFormat)
{
    ShowAndClose(*m_edit);
    TPercentVariablePopupMenu* menu = PercentVariableMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Target(), m_edit);
    ShowAndClose(*m_directory);
    EXPECT_EQ(PercentVariableMenu(), menu) << "the second show reuses the menu";
    EXPECT_EQ(menu->Target(), m_directory);

    MenuItem& top = menu->Items();
    EXPECT_EQ(Heads(top), (std::vector<std::string>{"%f", "%d", "%z", "%p", "%o", "%e", "%v", "-", "%D", "%Z", "-",
                                                    "%L", "%F", "%R", "-", "Other example of what's possible", "-",
                                                    "Help with \"%\" variables"}));
    EXPECT_EQ(Child(top, "%f").Caption(), "%f - Only filename");
    MenuItem& list = Child(top, "%L");
    EXPECT_EQ(Heads(list), (std::vector<std::string>{"%L", "-", "%Ls", "%Lt", "-", "%Ll", "%Lr", "-", "%Lb", "%Lp", "-",
                                                     "%LU", "%LW", "%LUQ", "%LWQ"}));
    EXPECT_EQ(Child(list, "%Lt").Caption(), "%Lt - ...Inactive panel (target)");
    MenuItem& utf8 = Child(list, "%LU");
    EXPECT_EQ(utf8.Caption(), "%LU - ...Filenames in list in UTF-8...");
    EXPECT_EQ(Heads(utf8),
              (std::vector<std::string>{"%LU", "-", "%LUs", "%LUt", "-", "%LUl", "%LUr", "-", "%LUb", "%LUp"}));
    EXPECT_EQ(Heads(Child(top, "%f")),
              (std::vector<std::string>{"%f", "-", "%fs", "%ft", "-", "%fl", "%fr", "-", "%fb", "%fp"}));
    // The same 15 entries as under "%L", separators counted: the plain variable, a separator,
    // eight modifier entries, a separator and four list formats. "%D" has only the first ten.
    EXPECT_EQ(Child(top, "%F").Count(), 15u);
    EXPECT_EQ(Child(top, "%D").Count(), 10u) << "no list formats";
    MenuItem& examples = Child(top, "Other example of what's possible");
    EXPECT_EQ(examples.Items().front()->Caption(), "%? - Show command prior execute");
    // The head ends in a space of its own, which is why two spaces stand before the dash.
    EXPECT_EQ(Child(examples, "%f{[}{]} ").Caption(), "%f{[}{]}  - Enclose each name in brackets or what you want");
}

TEST_F(PercentVariableMenuGui, ChoosingInsertsAtTheCaretOfTheTarget)
{
    ShowAndClose(*m_edit);
    TPercentVariablePopupMenu& menu = *PercentVariableMenu();
    MenuItem& top = menu.Items();
    m_edit->SetText("run XYZ now");
    // The arguments are start and length: 4 and 3 select "XYZ", which the click replaces.
    m_edit->SetSelection(4, 3);
    Child(Child(Child(top, "%L"), "%LUQ"), "%LUQt").Click();
    EXPECT_EQ(m_edit->Text(), "run %LUQt now") << "the selection is replaced";

    // Items that only open submenus insert nothing.
    m_edit->SetSelection(0, 0);
    Child(top, "%L").Click();
    Child(Child(top, "%L"), "%LUQ").Click();
    Child(top, "Other example of what's possible").Click();
    EXPECT_EQ(m_edit->Text(), "run %LUQt now");

    ShowAndClose(*m_directory);
    m_directory->SetText("C:\\dir");
    // Position 3 is just behind "C:\", so the text is inserted before "dir". The caret belongs to
    // the inner field and not to the button control around it.
    m_directory->Field().SetSelection(3, 0);
    Child(Child(top, "%D"), "%Dt").Click();
    EXPECT_EQ(m_directory->Text(), "C:\\%Dtdir") << "into the field at its caret";
    EXPECT_EQ(m_edit->Text(), "run %LUQt now") << "the old target is left alone";

    std::vector<std::string> pages;
    // The hook records the page instead of opening it. It holds a reference to the local vector,
    // so it has to be cleared before the test ends.
    SetShowHelpPageHook([&](const std::string& page) { pages.push_back(page); });
    Child(top, "Help with \"%\" variables").Click();
    SetShowHelpPageHook(nullptr);
    EXPECT_EQ(pages, std::vector<std::string>{"/variables.html"});
    EXPECT_EQ(m_directory->Text(), "C:\\%Dtdir");
}

TEST_F(PercentVariableMenuGui, CaptionsFollowTheLanguageLoadedBeforeTheFirstShow)
{
    foundation::ResourceString* only = foundation::FindResourceString("ulng.rsVarOnlyFilename");
    foundation::ResourceString* target = foundation::FindResourceString("ulng.rsVarTargetPanel");
    ASSERT_NE(only, nullptr);
    ASSERT_NE(target, nullptr);
    only->SetTranslation("Nur Dateiname");
    target->SetTranslation("Inaktives Feld (Ziel)");
    ShowAndClose(*m_edit);
    // The strings go back to English before the captions are read, which shows that the menu holds
    // its own text. The reset also keeps the German words out of later tests.
    only->ResetToEnglish();
    target->ResetToEnglish();
    MenuItem& f = Child(PercentVariableMenu()->Items(), "%f");
    EXPECT_EQ(f.Caption(), "%f - Nur Dateiname");
    EXPECT_EQ(Child(f, "%ft").Caption(), "%ft - ...Inaktives Feld (Ziel)");
    ShowAndClose(*m_edit);
    EXPECT_EQ(f.Caption(), "%f - Nur Dateiname") << "built once: a later language shows at the next start";
}

// Destroying the target while the menu still exists must clear the menu's pointer to it. The click
// afterwards then has nowhere to insert and must do nothing.
TEST_F(PercentVariableMenuGui, TargetThatGoesIsForgotten)
{
    Edit& passing = m_form->Add<Edit>();
    ShowAndClose(passing);
    m_form->DestroyComponent(passing);
    EXPECT_EQ(PercentVariableMenu()->Target(), nullptr);
    Child(PercentVariableMenu()->Items(), "%f").Items().front()->Click();
}

} // namespace
} // namespace config
