// The mask dialog: the history it keeps, its rows by mode and setting, and the template list.
#include "config/ConfigPaths.h"
#include "controls/DialogScript.h"
#include "foundation/TestFolder.h"
#include "main/commands/MaskInputDlg.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace commands
{
namespace
{

using namespace controls::testing_support;

// Each test runs the real dialog through Run, which passes the protected fields below as its in
// and out arguments. A test sets those fields, acts on the open dialog, then checks what came back
// in them.
class MaskInputDlgGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_savedConfigDir = config::ConfigDir;
        // The config folder is a global, so it points into the test's own folder for the length of
        // a test and TearDown puts the saved value back.
        config::ConfigDir = m_folder / "";
        TMaskInputServices services;
        services.templateNames = [] { return std::vector<std::string>{"Big files", "Old logs", "Pictures"}; };
        // It reads the field at the time of the call, so a test can change showAttributes between
        // two runs without setting the services again.
        services.showWantedAttribute = [this] { return showAttributes; };
        SetMaskInputServices(std::move(services));
    }
    void TearDown() override
    {
        // The callback set in SetUp holds this fixture's address, so it must be gone before the
        // fixture is.
        SetMaskInputServices({});
        config::ConfigDir = m_savedConfigDir;
        GuiTestFixture::TearDown();
    }
    // Runs the extended dialog in `mode` with `act` on it once it is up.
    bool Run(int mode, const std::function<void(TfrmMaskInputDlg&)>& act)
    {
        // The script has to start before the dialog call, which comes back only when the dialog is
        // closed. So act must also trigger the closing, with a click on OK or Cancel or a double
        // click.
        DialogScript script;
        script.Then(
            [&]
            {
                TfrmMaskInputDlg* dialog = OpenForm<TfrmMaskInputDlg>();
                if (dialog == nullptr)
                    return false;
                act(*dialog);
                return true;
            });
        script.Start();
        const bool accepted = ShowExtendedMaskInputDlg("Select mask", "Input mask:", history, mask, mode, caseSensitive,
                                                       ignoreAccents, attributes);
        // Catches a dialog that closed without act having run on it.
        EXPECT_TRUE(script.Finished());
        return accepted;
    }

    // These carry over from one Run to the next within a test: what the first run writes back is
    // what the second one starts with.
    std::vector<std::string> history{"*.doc", "*.txt", "*.log"};
    std::string mask = "*.txt";
    bool caseSensitive = true;
    bool ignoreAccents = false;
    std::string attributes = "d-";
    bool showAttributes = true;

private:
    ::testing_support::TestFolder m_folder;
    std::string m_savedConfigDir;
};

TEST_F(MaskInputDlgGui, AMaskFromTheHistoryMovesToTheTopAndTheOptionsComeBack)
{
    // The dialog is read while it is open and the values are kept here, as its controls must not
    // be touched after Run returns.
    std::string shownMask;
    std::vector<std::string> shownTemplates;
    bool attributeRowShown = false;
    ASSERT_TRUE(Run(1,
                    [&](TfrmMaskInputDlg& dialog)
                    {
                        shownMask = dialog.cmbMask->Text();
                        shownTemplates = dialog.lbxSearchTemplate->Items();
                        attributeRowShown = dialog.pnlAttributes->Visible();
                        EXPECT_TRUE(dialog.chkCaseSensitive->Checked());
                        dialog.cmbMask->SetText("*.log");
                        dialog.chkCaseSensitive->SetChecked(false);
                        dialog.chkIgnoreAccentsAndLigatures->SetChecked(true);
                        dialog.edtAttrib->SetText("d+");
                        PostClick(*dialog.btnOK);
                    }));
    EXPECT_EQ(shownMask, "*.txt");
    EXPECT_EQ(shownTemplates, (std::vector<std::string>{"Big files", "Old logs", "Pictures"}));
    EXPECT_TRUE(attributeRowShown);
    EXPECT_EQ(mask, "*.log");
    // The third entry moved to the front and the other two kept their order, with no second
    // "*.log" left behind.
    EXPECT_EQ(history, (std::vector<std::string>{"*.log", "*.doc", "*.txt"}));
    EXPECT_FALSE(caseSensitive);
    EXPECT_TRUE(ignoreAccents);
    EXPECT_EQ(attributes, "d+");

    // A new mask goes first; Cancel changes nothing.
    ASSERT_TRUE(Run(1,
                    [&](TfrmMaskInputDlg& dialog)
                    {
                        dialog.cmbMask->SetText("*.new");
                        PostClick(*dialog.btnOK);
                    }));
    EXPECT_EQ(history.front(), "*.new");
    EXPECT_EQ(history.size(), 4u);
    EXPECT_FALSE(Run(1,
                     [&](TfrmMaskInputDlg& dialog)
                     {
                         dialog.cmbMask->SetText("*.gone");
                         PostClick(*dialog.btnCancel);
                     }));
    // Still the mask of the accepted run before, not the "*.gone" typed ahead of Cancel.
    EXPECT_EQ(mask, "*.new");
    EXPECT_EQ(history.size(), 4u);
}

TEST_F(MaskInputDlgGui, TheSettingHidesTheAttributeRowEvenInModeOneAndModeZeroHidesTheOptions)
{
    showAttributes = false;
    // The start values are the opposite of what is expected, so a callback that never ran cannot
    // pass the checks.
    bool attributeRowShown = true;
    bool caseShown = false;
    ASSERT_TRUE(Run(1,
                    [&](TfrmMaskInputDlg& dialog)
                    {
                        attributeRowShown = dialog.pnlAttributes->Visible();
                        caseShown = dialog.chkCaseSensitive->Visible();
                        dialog.edtAttrib->SetText("typed while hidden");
                        PostClick(*dialog.btnOK);
                    }));
    EXPECT_FALSE(attributeRowShown);
    EXPECT_TRUE(caseShown);
    // Text in the hidden row is not taken over, even though OK was pressed.
    EXPECT_EQ(attributes, "d-");

    showAttributes = true;
    bool accentsShown = true;
    ASSERT_TRUE(Run(0,
                    [&](TfrmMaskInputDlg& dialog)
                    {
                        attributeRowShown = dialog.pnlAttributes->Visible();
                        caseShown = dialog.chkCaseSensitive->Visible();
                        accentsShown = dialog.chkIgnoreAccentsAndLigatures->Visible();
                        PostClick(*dialog.btnOK);
                    }));
    EXPECT_FALSE(attributeRowShown);
    EXPECT_FALSE(caseShown);
    EXPECT_FALSE(accentsShown);
    EXPECT_TRUE(caseSensitive);
}

TEST_F(MaskInputDlgGui, ADoubleClickOnATemplateClosesWithItsNameAndLeavesTheHistory)
{
    // A leading ">" marks a template name instead of a file mask; "Pictures" is the third item, so
    // index 2 is expected.
    mask = ">Pictures";
    int shownIndex = -1;
    ASSERT_TRUE(Run(1,
                    [&](TfrmMaskInputDlg& dialog)
                    {
                        // Read before the click, which moves the selection.
                        shownIndex = dialog.lbxSearchTemplate->ItemIndex();
                        // A real double click on the second item.
                        const HWND list = dialog.lbxSearchTemplate->Handle();
                        RECT item{};
                        ::SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
                        // The point is in the list's client coordinates, halfway down the item:
                        // top 16 and bottom 32 would give 24. The messages are posted in the order
                        // Windows sends for a double click, and no OK follows, because the double
                        // click itself has to accept the dialog.
                        const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
                        ::PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
                        ::PostMessageW(list, WM_LBUTTONUP, 0, at);
                        ::PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
                        ::PostMessageW(list, WM_LBUTTONUP, 0, at);
                    }));
    EXPECT_EQ(shownIndex, 2);
    EXPECT_EQ(mask, ">Old logs");
    EXPECT_EQ(history, (std::vector<std::string>{"*.doc", "*.txt", "*.log"}));
}

TEST_F(MaskInputDlgGui, DefineAndAddFillTheListAndTheAttributeText)
{
    // Works on a copy of the current services, so the template names and the attribute setting
    // from SetUp stay in force.
    TMaskInputServices services = MaskInputServices();
    services.defineTemplate = [](std::string& name)
    {
        // The name comes in as the selected item and goes out as the newly defined template.
        EXPECT_EQ(name, "Big files");
        name = "Fresh";
        return true;
    };
    services.editAttributes = [](std::string& pattern)
    {
        pattern = "r+";
        return true;
    };
    SetMaskInputServices(std::move(services));
    std::vector<std::string> items;
    std::string typedMask, attributeText;
    ASSERT_TRUE(Run(1,
                    [&](TfrmMaskInputDlg& dialog)
                    {
                        dialog.lbxSearchTemplate->SetItemIndex(0);
                        // Called directly, so the list and the mask can be read on the next lines
                        // while the dialog is still open.
                        dialog.btnDefineTemplateClick();
                        items = dialog.lbxSearchTemplate->Items();
                        typedMask = dialog.cmbMask->Text();
                        // The caret at the start: the pattern goes to the end.
                        dialog.edtAttrib->SetText("d-");
                        // Inserting at the caret would give "r+d-"; the test expects "d-r+".
                        dialog.edtAttrib->SetSelection(0, 0);
                        dialog.btnAddAttributeClick();
                        attributeText = dialog.edtAttrib->Text();
                        PostClick(*dialog.btnOK);
                    }));
    EXPECT_EQ(items, (std::vector<std::string>{"Big files", "Old logs", "Pictures", "Fresh"}));
    EXPECT_EQ(typedMask, ">Fresh");
    EXPECT_EQ(attributeText, "d-r+");
    EXPECT_EQ(mask, ">Fresh");
    // A template name is accepted as the mask but is not added to the history.
    EXPECT_EQ(history.size(), 3u);
}

} // namespace
} // namespace commands
