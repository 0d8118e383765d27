// The windows of the main window's layer under a complete marked translation: the main window, the
// tree-view menu and the splash.
#include "config/ConfigKeys.h"
#include "controls/MarkedTranslation.h"
#include "filesources/OperationsManager.h"
#include "foundation/AppName.h"
#include "main/startup/Splash.h"
#include "main/window/MainWindow.h"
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

void CollectMenu(const MenuItem& item, const std::string& path, std::string& unmarked)
{
    for (const MenuItem* child : item.Items())
    {
        if (!child->Visible())
            continue;
        const std::string where = path + "." + (child->Name().empty() ? std::string("?") : child->Name());
        if (child->Caption() != "-")
            AddUnmarked(where, child->Caption(), unmarked);
        CollectMenu(*child, where, unmarked);
    }
}

// The main window without file views: its caption, labels and buttons, the panels' tool buttons' hints
// and the menu bar's items. The program's name in the caption is no text to translate. The key bar is
// left out: the window keeps its captions from before its texts pass through the translator and
// writes those back.
TEST_F(TranslatedMainWindowsGui, TheMainWindow)
{
    config::TMainSettings settings;
    filesources::TOperationsManager operations;
    TMainWindowEnvironment environment;
    environment.settings = &settings;
    environment.operations = &operations;
    SetCreateFileViewFunction([](Control&, const filesources::IFileSourceRef&,
                                 std::string_view) -> fileviews::TFileView* { return nullptr; });
    auto window = std::make_unique<TfrmMain>(std::move(environment));
    window->Show();
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(window->Handle()) != FALSE; }));
    std::string caption = window->Caption();
    if (caption.rfind(foundation::kAppName, 0) == 0)
        caption.erase(0, foundation::kAppName.size());
    std::string unmarked;
    AddUnmarked("TfrmMain", caption, unmarked);
    std::vector<std::string> controls;
    for (Control* child : window->Controls())
        CollectVisibleTexts(*child, "TfrmMain", controls);
    for (const std::string& line : controls)
        unmarked += line + "\n";
    for (SpeedButton* button :
         {window->btnLeftDrive, window->btnLeftHome, window->btnLeftUp, window->btnLeftRoot,
          window->btnLeftDirectoryHotlist, window->btnLeftEqualRight, window->btnRightDrive, window->btnRightHome,
          window->btnRightUp, window->btnRightRoot, window->btnRightDirectoryHotlist, window->btnRightEqualLeft})
        AddUnmarked(button->Name() + ".Hint", button->Hint(), unmarked);
    if (window->mnuMain)
        CollectMenu(window->mnuMain->Items(), "mnuMain", unmarked);
    window.reset();
    SetCreateFileViewFunction({});
    EXPECT_EQ(unmarked, "");
}

} // namespace
} // namespace mainwindow
