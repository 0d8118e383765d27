// The viewer, editor and differ pages in the real window: the enabling of the outside program's
// controls, the editor's option bits and tab width, and what OK stores.
#include "config/ConfigPaths.h"
#include "editor/window/EditorWindow.h"
#include "foundation/PathVariables.h"
#include "options/pages/OptionsExternalTools.h"
#include "options/pages/OptionsPageFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

// Each test seeds the settings of a started configuration, opens one page by its class name, works
// its controls and presses OK, then compares the settings with what the controls held. Seeding has
// to come before the page opens, because the controls show the values found at that moment. The
// editor's tab width is also followed beyond the settings, into an editor window that is already
// open.
class OptionsExternalToolsGui : public OptionsPageFixture
{
};

TEST_F(OptionsExternalToolsGui, TheOutsideProgramsControlsFollowItsBoxAndABrowsedPathKeepsItsVariable)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.externalTools[config::etViewer] = {true, "old.exe", "-x", false, true};
    TfrmOptions& window = Open("TfrmOptionsViewer");
    auto& page = PageOf<TfrmOptionsViewer>(window);
    EXPECT_TRUE(page.cbToolsUseExternalProgram->Checked());
    // The record was loaded with the terminal box off and this one on. Loading does not apply the
    // rule that ties the two, so the box starts enabled.
    EXPECT_TRUE(page.cbToolsKeepTerminalOpen->IsEnabled()) << "until the terminal box is toggled";
    page.cbToolsUseExternalProgram->SetChecked(false);
    for (Control* control :
         std::initializer_list<Control*>{page.fneToolsPath, page.edtToolsParameters, page.btnRelativeToolPath,
                                         page.cbToolsRunInTerminal, page.cbToolsKeepTerminalOpen})
        EXPECT_FALSE(control->IsEnabled()) << control->Name();
    // The program box enables all its controls together, whatever the terminal box says. Only a
    // later toggle of the terminal box narrows that again.
    page.cbToolsUseExternalProgram->SetChecked(true);
    EXPECT_TRUE(page.cbToolsKeepTerminalOpen->IsEnabled());
    page.cbToolsRunInTerminal->SetChecked(true);
    EXPECT_TRUE(page.cbToolsKeepTerminalOpen->IsEnabled());
    page.cbToolsRunInTerminal->SetChecked(false);
    EXPECT_FALSE(page.cbToolsKeepTerminalOpen->IsEnabled());

    // A fixed pair of folders makes the expected text independent of where the test runs. The real
    // folders go back right after the call.
    foundation::SetPathVariableFolders("C:\\Apps\\Ravlen\\", "C:\\Apps\\Ravlen\\settings\\");
    std::string browsed = "C:/Apps/Ravlen/tools/myviewer.exe";
    // The handler rewrites its argument in place: the program folder becomes the variable and
    // slashes become backslashes. Called directly, it does not fill the edit, so the result is set
    // by hand below.
    ASSERT_TRUE(page.fneToolsPath->onAcceptFileName(*page.fneToolsPath, browsed));
    foundation::SetPathVariableFolders(config::ExePath, config::ConfigDir);
    EXPECT_EQ(browsed, "%NAVIGATOR_PATH%\\tools\\myviewer.exe");
    page.fneToolsPath->SetFileName(browsed);
    page.edtToolsParameters->SetText("--book");
    page.seNumberColumnsViewer->SetValue(3);
    Ok(window);
    // The last flag is still true although its box was disabled at OK: disabling a control does
    // not clear its value.
    const config::TExternalToolOptions expected{true, "%NAVIGATOR_PATH%\\tools\\myviewer.exe", "--book", false, true};
    EXPECT_EQ(chain.settings.externalTools[config::etViewer], expected);
    EXPECT_EQ(chain.settings.viewerNumberOfColumns, 3);
    EXPECT_EQ(chain.settings.externalTools[config::etEditor], config::TExternalToolOptions{}) << "one record a page";
}

TEST_F(OptionsExternalToolsGui, TheEditorKeepsOtherBitsAndStoresAnUnusableTabWidthAsEight)
{
    config::TConfigChain& chain = StartConfiguration();
    // Bit 0 ticks auto indent. Bit 5 works inverted: set, it leaves the right edge box unticked.
    // Bit 25 has to survive an OK untouched.
    const int32_t stored = (1 << 25) | (1 << 15) | (1 << 5) | (1 << 0);
    chain.settings.editorSynEditOptions = stored;
    chain.settings.editorSynEditSpecialChars = 0;
    TfrmOptions& window = Open("TfrmOptionsEditor");
    auto& page = PageOf<TfrmOptionsEditor>(window);
    EXPECT_TRUE(page.chkAutoIndent->Checked());
    EXPECT_FALSE(page.chkRightEdge->Checked()) << "bit 5 hides the margin";
    EXPECT_FALSE(page.chkShowSpecialChars->IsEnabled());
    EXPECT_FALSE(page.chkShowSpecialChars->Checked());
    EXPECT_EQ(page.edTabWidth->Text(), "8");
    page.chkRightEdge->SetChecked(true);
    page.edTabWidth->SetText("0");
    Ok(window);
    EXPECT_EQ(chain.settings.editorSynEditOptions, (1 << 25) | (1 << 0)) << "bit 15 cleared, bit 5 cleared, 25 kept";
    EXPECT_EQ(chain.settings.editorSynEditTabWidth, 8);

    TfrmOptions& again = Open("TfrmOptionsEditor");
    auto& editor = PageOf<TfrmOptionsEditor>(again);
    editor.edTabWidth->SetText("abc");
    // Apply leaves the window open, so the corrected text can be seen in the edit. The click is
    // posted, hence the wait.
    controls::testing_support::PostClick(*again.btnApply);
    ASSERT_TRUE(Reaches([&] { return editor.edTabWidth->Text() == "8"; })) << "shown as stored";
    editor.edTabWidth->SetText("4");
    Ok(again);
    EXPECT_EQ(chain.settings.editorSynEditTabWidth, 4);
}

TEST_F(OptionsExternalToolsGui, TheEditorsOptionsReachTheOpenEditorWindowAtOk)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.editorSynEditTabWidth = 8;
    editor::window::SetEditorServices({&chain.settings, nullptr, {}});
    // Clears the services at scope end, also when a failed ASSERT leaves the test early, so no
    // pointer to these settings stays behind.
    struct Restore
    {
        ~Restore() { editor::window::SetEditorServices({}); }
    } restore;
    editor::window::TfrmEditor* editorWindow = editor::window::ShowEditor({});
    ASSERT_NE(editorWindow, nullptr);
    ASSERT_EQ(editor::window::LastEditor(), editorWindow);
    EXPECT_EQ(editorWindow->Editor().TabWidth(), 8);
    TfrmOptions& window = Open("TfrmOptionsEditor");
    PageOf<TfrmOptionsEditor>(window).edTabWidth->SetText("3");
    Ok(window);
    // The window was opened before the options, so the new width must have been pushed to it by
    // OK.
    EXPECT_EQ(editorWindow->Editor().TabWidth(), 3);
    editorWindow->Discard();
    Settle();
}

TEST_F(OptionsExternalToolsGui, TheDifferStoresTheFramePositionByItem)
{
    config::TConfigChain& chain = StartConfiguration();
    TfrmOptions& window = Open("TfrmOptionsDiffer");
    auto& page = PageOf<TfrmOptionsDiffer>(window);
    ASSERT_EQ(page.rgResultingFramePositionAfterCompare->Items().size(), 2u);
    EXPECT_EQ(page.rgResultingFramePositionAfterCompare->ItemIndex(), 0);
    // The setting is the index of the chosen item, so the second item is stored as 1.
    page.rgResultingFramePositionAfterCompare->SetItemIndex(1);
    Ok(window);
    EXPECT_EQ(chain.settings.toolsDifferFramePosAfterComp, 1);
}

} // namespace
} // namespace options
