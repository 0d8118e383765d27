// The windows of the main window's layer under a complete marked translation: the tree-view menu and
// the splash.
#include "controls/MarkedTranslation.h"
#include "main/startup/Splash.h"
#include "main/window/TreeViewMenu.h"
#include "platform/framework/Menus.h"
#include "platform/framework/ToolBar.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using namespace controls::translation_testing;

class TranslatedMainWindowsGui : public MarkedTranslationFixture
{
protected:
    void TearDown() override
    {
        TreeViewMenuShownHook() = nullptr;
        MarkedTranslationFixture::TearDown();
    }
};

void AddUnmarked(const std::string& where, const std::string& text, std::string& unmarked)
{
    if (!IsMarkedOrHasNoWords(text))
        unmarked += where + ": \"" + text + "\"\n";
}

// The tree-view menu with its search label, the hints of its tool buttons and the items of their menus.
TEST_F(TranslatedMainWindowsGui, TheTreeViewMenu)
{
    std::string unmarked = "not shown";
    TreeViewMenuShownHook() = [&](TfrmTreeViewMenu& form)
    {
        unmarked = UnmarkedTexts(form);
        for (ToolButton* button :
             {form.tbCaseSensitive, form.tbShowWholeBranchOrNot, form.tbIgnoreAccents, form.tbFullExpandOrNot,
              form.tbCancelAndQuit, form.tbConfigurationTreeViewMenus, form.tbConfigurationTreeViewMenusColors})
            AddUnmarked(button->Name() + ".Hint", button->Hint(), unmarked);
        for (MenuItem* item : {form.pmiNotCaseSensitive, form.pmiCaseSensitive, form.pmiShowWholeBranchIfMatch,
                               form.pmiNotShowWholeBranchIfMatch, form.pmiIgnoreAccents, form.pmiNotIgnoreAccents,
                               form.pmiFullExpand, form.pmiFullCollapse})
            AddUnmarked(item->Name(), item->Caption(), unmarked);
        form.SetModalResult(mrCancel);
    };
    rtl::TStringList strings;
    strings.Add("1");
    EXPECT_EQ(GetUserChoiceFromStrings(strings, tvmCommandLineHistory), "");
    EXPECT_EQ(unmarked, "");
}

// The splash: the program's name is no text to translate, and the build details after each label's
// own text are data.
TEST_F(TranslatedMainWindowsGui, TheSplash)
{
    startup::ShowStartingSplash();
    ASSERT_NE(startup::StartingSplash, nullptr);
    startup::TfrmStartingSplash& splash = *startup::StartingSplash;
    std::string unmarked;
    for (Label* label : {splash.lblVersion, splash.lblRevision, splash.lblCommit, splash.lblBuild, splash.lblToolkit,
                         splash.lblCompiler})
    {
        const std::string text = label->Caption();
        if (text.rfind(kMarkOpen, 0) != 0 || text.find(kMarkClose) == std::string::npos)
            unmarked += "\"" + text + "\"\n";
    }
    startup::HideStartingSplash();
    EXPECT_EQ(unmarked, "");
}

} // namespace
} // namespace mainwindow
