// The file panels' quick view is the viewer itself: a text goes to its control from the first line,
// each next file is detected afresh, a folder takes the folder panel, and the stand-in comes back when
// the factory is removed; typed view keys switch its view, N and P are taken without effect.
#include "main/commands/ViewerHook.h"
#include "viewer/ViewerControlGuiFixture.h"
#include "viewer/ViewerWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace viewer
{
namespace
{

class QuickViewerGui : public testing_support::ViewerControlGui
{
protected:
    void TearDown() override
    {
        fileviews::SetQuickViewerFactory(nullptr);
        commands::SetShowViewer(nullptr);
        ViewerControlGui::TearDown();
    }
};

TEST_F(QuickViewerGui, TheQuickViewIsTheViewer)
{
    viewer->SetVisible(false);
    InstallViewerWindow();
    ASSERT_TRUE(fileviews::QuickViewerFactoryInstalled());
    auto* quick = dynamic_cast<TfrmViewer*>(&fileviews::CreateQuickViewer(form));
    ASSERT_NE(quick, nullptr);
    EXPECT_TRUE(quick->QuickView());
    EXPECT_FALSE(quick->Action("actExitViewer")->Enabled());
    EXPECT_EQ(quick->Status->GetPopupMenu(), quick->pmStatusBar) << "its menus open from the status line";
    quick->ActivatePanel(TViewerPanel::Image);
    EXPECT_FALSE(quick->ToolBar1->Visible()) << "no image tool bar in the quick view";
    Settle();

    std::string lines;
    for (int line = 0; line < 500; ++line)
        lines += "line " + std::to_string(line) + "\n";
    const std::string text = Write(lines);
    quick->LoadFile(text);
    Settle();
    TViewerControl& control = *quick->ViewerControl;
    EXPECT_TRUE(quick->pnlText->Visible());
    EXPECT_EQ(control.FileName(), text);
    EXPECT_EQ(control.Mode(), TViewerControlMode::vcmText);
    EXPECT_FALSE(control.ShowCaret());
    EXPECT_EQ(quick->FileList(), std::vector<std::string>{text});
    control.PageDown();
    ASSERT_GT(control.Position(), 0);

    // Each file is detected afresh: a UTF-16 file after the plain one.
    const std::string utf16 = Write(std::string("\xFF\xFE"
                                                "a\0b\0",
                                                6));
    quick->LoadNextFile(utf16);
    EXPECT_EQ(control.Encoding(), TViewerEncoding::veUtf16le);
    quick->LoadNextFile(text);
    EXPECT_EQ(control.Position(), 0) << "the next file starts at its top";
    EXPECT_NE(control.Encoding(), TViewerEncoding::veUtf16le);
    quick->LoadNextFile(std::filesystem::temp_directory_path().string());
    EXPECT_EQ(quick->ShownPanel(), TViewerPanel::Folder);
    EXPECT_FALSE(quick->pnlText->Visible());
    EXPECT_FALSE(control.IsFileOpen());
    quick->ExitQuickView();

    fileviews::SetQuickViewerFactory(nullptr);
    auto& standIn = fileviews::CreateQuickViewer(form);
    EXPECT_EQ(dynamic_cast<TfrmViewer*>(&standIn), nullptr);
}

TEST_F(QuickViewerGui, TypedViewKeysSwitchTheQuickView)
{
    viewer->SetVisible(false);
    InstallViewerWindow();
    auto* quick = dynamic_cast<TfrmViewer*>(&fileviews::CreateQuickViewer(form));
    ASSERT_NE(quick, nullptr);
    const std::string text = Write("quick view text\n");
    quick->LoadFile(text);
    Settle();
    TViewerControl& control = *quick->ViewerControl;
    // The keys go to the focus of the foreground window; the previous test's form may still hold it.
    const auto focused = [&]
    {
        return PumpUntil(
            [&]
            {
                if (::GetForegroundWindow() != form.Handle())
                    ::SetForegroundWindow(form.Handle());
                else if (::GetFocus() != control.Handle())
                    control.SetFocus();
                return ::GetForegroundWindow() == form.Handle() && ::GetFocus() == control.Handle();
            });
    };
    // Real key strokes: the system makes the characters.
    const auto type = [&](WORD key)
    {
        ASSERT_TRUE(focused());
        INPUT inputs[2]{};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = key;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ASSERT_EQ(::SendInput(2, inputs, sizeof(INPUT)), 2u);
        // The strokes reach the queue later: until they have come and gone.
        MSG message;
        PumpUntil([&] { return ::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) != FALSE; }, 1);
        PumpUntil([&] { return !::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE); });
        Settle();
    };
    struct Step
    {
        WORD key;
        TViewerControlMode mode;
    };
    for (const Step step : {Step{'2', TViewerControlMode::vcmBin}, Step{'3', TViewerControlMode::vcmHex},
                            Step{'4', TViewerControlMode::vcmDec}, Step{'1', TViewerControlMode::vcmText}})
    {
        SCOPED_TRACE(static_cast<char>(step.key));
        type(step.key);
        EXPECT_TRUE(PumpUntil([&] { return control.Mode() == step.mode; }));
    }
    type('3');
    ASSERT_TRUE(PumpUntil([&] { return control.Mode() == TViewerControlMode::vcmHex; }));
    for (WORD key : {WORD{'N'}, WORD{'P'}})
    {
        type(key);
        EXPECT_EQ(quick->FileList(), std::vector<std::string>{text});
        EXPECT_EQ(control.Mode(), TViewerControlMode::vcmHex);
    }
    // Without a picture, an office document or a plug-in the other view keys leave the text shown.
    for (WORD key : {WORD{'6'}, WORD{'7'}, WORD{'8'}})
    {
        type(key);
        EXPECT_EQ(quick->ShownPanel(), TViewerPanel::Text);
    }
    std::string taken = "6", left = "5";
    EXPECT_TRUE(quick->QuickViewKey(taken));
    EXPECT_TRUE(taken.empty());
    EXPECT_FALSE(quick->QuickViewKey(left));
    EXPECT_EQ(left, "5");
}

} // namespace
} // namespace viewer
