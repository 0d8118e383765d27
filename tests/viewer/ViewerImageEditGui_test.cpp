// Editing a picture in the real viewer window with the real mouse (highlight, crop, undo, pen,
// rectangle, ellipse, resize, save), and copying, moving and deleting the shown file: the copy into a
// remembered folder, a target that is the file itself refused, an existing name asked for, a delete
// the system refuses kept, and the last file's delete showing the one before it.
#include "TestData.h"
#include "controls/DialogScript.h"
#include "foundation/FilePrimitives.h"
#include "foundation/TestFolder.h"
#include "platform/framework/PictureCodec.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/HandleStream.h"
#include "viewer/ModViewDlg.h"
#include "viewer/ViewerImageEdit.h"
#include "viewer/ViewerInputSupport.h"
#include "viewer/ViewerWindow.h"
#include "viewer/ViewerWindowGuiFixture.h"
#include "viewer/gif/GifViewer.h"
#include "viewer/images/IconToBitmap.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace viewer
{
namespace
{

using controls::testing_support::DialogScript;
using controls::testing_support::OpenForm;
using controls::testing_support::PostClick;
using ::testing_support::ReadFileBytes;
using testing_support::RealInput;
using testing_support::SolidPng;
using ::testing_support::TestFolder;

constexpr uint32_t kRed = 0xFFFF0000u;

class ViewerImageEditGui : public testing_support::ViewerWindowGuiFixture
{
protected:
    void SetUp() override
    {
        ViewerWindowGuiFixture::SetUp();
        controls::InstallDialogs();
        settings.viewerImageStretch = false;
        settings.viewerImageStretchLargeOnly = false;
        settings.viewerImageCenter = false;
    }
    void TearDown() override
    {
        controls::RemoveDialogs();
        ViewerWindowGuiFixture::TearDown();
    }
    TfrmViewer& Open(const std::vector<std::string>& files)
    {
        TViewerWindow& window = ShowViewer(files, 0);
        Settle();
        EXPECT_TRUE(RealInput::Foreground(window));
        return window.Viewer();
    }
    // A point of the picture on the screen (shown at its own size from the top left).
    static framework::Point On(TfrmViewer& viewer, int x, int y) { return viewer.Image->ClientToScreen({x, y}); }
    static void ClickButton(framework::Control& button)
    {
        RealInput::Click(RealInput::Centre(button, button.ClientRect()));
    }
    static uint32_t PixelAt(TfrmViewer& viewer, int x, int y) { return viewer.StillPicture().At(x, y); }
    // The next box must say `message`; it is answered with `button` either way.
    static void AnswerBox(DialogScript& script, const std::string& message, filesources::TMyMsgButton button)
    {
        script.Then(
            [message, button]
            {
                controls::TfrmMsg* box = OpenForm<controls::TfrmMsg>();
                if (!box)
                    return false;
                EXPECT_EQ(box->lblMsg->Caption(), message);
                if (framework::Button* answer = controls::testing_support::ButtonOf(*box, button))
                    PostClick(*answer);
                else
                    ::PostMessageW(box->Handle(), WM_CLOSE, 0, 0);
                return true;
            });
        script.UntilClosed(message);
    }
    // Chooses row `row` of the copy-move dialog by its digit key.
    static void AnswerFolder(DialogScript& script, char row)
    {
        script.Then(
            [row]
            {
                TfrmModView* dialog = OpenForm<TfrmModView>();
                if (!dialog)
                    return false;
                ::PostMessageW(dialog->rbPath[0]->Handle(), WM_CHAR, static_cast<WPARAM>(row), 1);
                return true;
            });
    }
    bool RunScript(DialogScript& script, const std::function<void()>& action)
    {
        script.Start();
        action();
        return RealInput::Pump([&] { return script.Finished(); }) && script.Finished();
    }
};

TEST_F(ViewerImageEditGui, HighlightCropUndoPaintResizeAndSave)
{
    const std::string file = Write("photo.png", SolidPng(200, 150, 250, 250, 250));
    TfrmViewer& viewer = Open({file});
    ASSERT_TRUE(viewer.ImageShown());
    TViewerImageEdit& edit = viewer.ImageEdit();
    EXPECT_FALSE(edit.btnCutTuImage->Enabled());
    EXPECT_FALSE(viewer.Action("actUndo")->Enabled());

    ClickButton(*edit.btnHightlight);
    ASSERT_TRUE(edit.Highlighting());
    EXPECT_TRUE(edit.EditableBitmap());
    EXPECT_TRUE(edit.btnCutTuImage->Enabled());
    EXPECT_TRUE(edit.btnRedEye->Enabled());
    RealInput::Drag(On(viewer, 20, 30), On(viewer, 120, 110));
    EXPECT_EQ(edit.SelectionRect(), (TEditRect{20, 30, 120, 110}));
    EXPECT_EQ(viewer.Status->Panels()[3].text, "100x80");
    // Both frames are drawn into the picture, the rectangle and the one 10 pixels inside it.
    // (dotted: every other pixel)
    EXPECT_NE(PixelAt(viewer, 20, 60) & PixelAt(viewer, 20, 61), 0xFFFAFAFAu);
    EXPECT_NE(PixelAt(viewer, 30, 60) & PixelAt(viewer, 30, 61), 0xFFFAFAFAu);
    EXPECT_EQ(PixelAt(viewer, 25, 60), 0xFFFAFAFAu);
    // Dragging the selection's left edge past the picture's border stops it at 0.
    RealInput::Drag(On(viewer, 25, 70), On(viewer, -15, 70));
    EXPECT_EQ(edit.SelectionRect(), (TEditRect{0, 30, 120, 110}));

    ClickButton(*edit.btnCutTuImage);
    EXPECT_EQ(viewer.Image->GetBitmap().Width(), 120);
    EXPECT_EQ(viewer.Image->GetBitmap().Height(), 80);
    const TPixels cropped = viewer.StillPicture();
    EXPECT_EQ(cropped.At(1, 40), 0xFFFAFAFAu) << "no frame in what was cut";

    // Paint releases the highlight; undo after the crop gives the cropped picture.
    ClickButton(*edit.btnPaint);
    EXPECT_FALSE(edit.Highlighting());
    ASSERT_TRUE(viewer.Action("actUndo")->Enabled());
    viewer.Commands().ExecuteCommand("cm_Undo", {});
    EXPECT_EQ(viewer.StillPicture().data, cropped.data);

    // The pen, a rectangle and an ellipse leave pixels in the pen's colour (red, 5 wide).
    ASSERT_EQ(edit.PenColor(), framework::Rgb(255, 0, 0));
    RealInput::Drag(On(viewer, 10, 20), On(viewer, 90, 20));
    EXPECT_EQ(PixelAt(viewer, 50, 20), kRed);
    edit.SetPenMode(1);
    RealInput::Drag(On(viewer, 10, 40), On(viewer, 60, 70));
    EXPECT_EQ(PixelAt(viewer, 10, 55), kRed) << "the rectangle's left side";
    EXPECT_EQ(PixelAt(viewer, 35, 55), 0xFFFAFAFAu) << "a clear brush";
    edit.SetPenMode(2);
    RealInput::Drag(On(viewer, 70, 30), On(viewer, 110, 70));
    EXPECT_EQ(PixelAt(viewer, 90, 31), kRed) << "the ellipse's top";
    EXPECT_EQ(PixelAt(viewer, 90, 50), 0xFFFAFAFAu);
    // Undo takes back the last shape only.
    viewer.Commands().ExecuteCommand("cm_Undo", {});
    EXPECT_EQ(PixelAt(viewer, 90, 31), 0xFFFAFAFAu);
    EXPECT_EQ(PixelAt(viewer, 10, 55), kRed);

    // Resize to 50 %: the width typed, the height follows in proportion.
    DialogScript resize;
    resize.Then(
        []
        {
            TfrmModView* dialog = OpenForm<TfrmModView>();
            if (!dialog)
                return false;
            EXPECT_EQ(dialog->Caption(), "New Size");
            EXPECT_EQ(dialog->teWidth->Text(), "120");
            dialog->teWidth->SetText("60");
            ::PostMessageW(dialog->teWidth->Handle(), WM_KEYUP, '0', 0xC0000001);
            return true;
        });
    resize.Then(
        []
        {
            TfrmModView* dialog = OpenForm<TfrmModView>();
            if (!dialog || dialog->teHeight->Text() != "40")
                return false;
            PostClick(*dialog->btnOK);
            return true;
        });
    // The button's own click: under Wine a modal dialog opened from inside a real click's message waits
    // in SetActiveWindow for as long as the test lets it.
    ASSERT_TRUE(RunScript(resize, [&] { edit.btnResize->Click(); }));
    EXPECT_EQ(viewer.Image->GetBitmap().Width(), 60);
    EXPECT_EQ(viewer.Image->GetBitmap().Height(), 40);

    // Saved over the file, the edit is what the file holds.
    ASSERT_TRUE(viewer.Action("actSave")->Enabled());
    viewer.Commands().ExecuteCommand("cm_Save", {});
    const framework::TDecodedPicture saved = framework::DecodePictureFile(file, {});
    EXPECT_EQ(saved.bitmap.Width(), 60);
    EXPECT_EQ(saved.bitmap.Height(), 40);
    EXPECT_EQ(PixelsOf(saved.bitmap).At(5, 10) | 0xFF000000u, kRed);

    // Another file's load releases the edit buttons; the pen's settings are kept when it closes.
    edit.SetPenWidth(9);
    viewer.StoreSettings();
    EXPECT_EQ(settings.viewerPaintWidth, 9);
    EXPECT_EQ(settings.viewerPaintMode, 2);
    viewer.Commands().ExecuteCommand("cm_Reload", {});
    EXPECT_FALSE(edit.Painting());
    EXPECT_FALSE(edit.EditableBitmap());
}

TEST_F(ViewerImageEditGui, RedEyesInTheHighlightedRectangle)
{
    const std::string file = Write("eyes.png", SolidPng(60, 40, 200, 30, 40));
    TfrmViewer& viewer = Open({file});
    TViewerImageEdit& edit = viewer.ImageEdit();
    ClickButton(*edit.btnHightlight);
    ASSERT_TRUE(edit.Highlighting());
    RealInput::Drag(On(viewer, 10, 10), On(viewer, 30, 30));
    ASSERT_EQ(edit.SelectionRect(), (TEditRect{10, 10, 30, 30}));
    ASSERT_TRUE(edit.btnRedEye->Enabled());
    ClickButton(*edit.btnRedEye);
    EXPECT_EQ(PixelAt(viewer, 20, 20), 0xFF281E28u) << "red takes the blue value";
    EXPECT_EQ(PixelAt(viewer, 45, 20), 0xFFC81E28u) << "outside the selection";
}

// Saving a JPEG over itself takes the quality setting.
TEST_F(ViewerImageEditGui, SavingAJpegTakesTheQualitySetting)
{
    framework::Bitmap noise(160, 120);
    uint32_t seed = 7;
    for (int i = 0; i < 160 * 120; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        noise.Pixels()[i] = 0xFF000000u | (seed >> 8 & 0xFFFFFF);
    }
    if (framework::EncodePicture(noise, framework::PictureFormat::Jpeg, 10).size() ==
        framework::EncodePicture(noise, framework::PictureFormat::Jpeg, 95).size())
        GTEST_SKIP() << "this system's JPEG encoder does not take the ImageQuality option (Wine's)";
    const std::string file = Write("noise.jpg", framework::EncodePicture(noise, framework::PictureFormat::Jpeg));
    TfrmViewer& viewer = Open({file});
    ASSERT_TRUE(viewer.Action("actSave")->Enabled());
    settings.viewerJpegQuality = 95;
    viewer.Commands().ExecuteCommand("cm_Save", {});
    const size_t fine = ReadFileBytes(file).size();
    settings.viewerJpegQuality = 10;
    viewer.Commands().ExecuteCommand("cm_Save", {});
    const size_t coarse = ReadFileBytes(file).size();
    EXPECT_LT(coarse * 2, fine);
}

// The system's save dialog of this thread, once it shows.
HWND OpenSaveDialog()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM result)
        {
            wchar_t name[16] = {};
            ::GetClassNameW(window, name, 16);
            if (std::wstring(name) == L"#32770" && ::IsWindowVisible(window))
            {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Types `name` into the save dialog and presses its OK button.
void AnswerSaveDialog(DialogScript& script, const std::string& name)
{
    script.Then(
        [name]
        {
            HWND dialog = OpenSaveDialog();
            if (!dialog)
                return false;
            constexpr int kFileNameBox = 0x47C; // the name's combo box of the explorer-style dialog
            ::SetDlgItemTextW(dialog, kFileNameBox, framework::Widen(name).c_str());
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return true;
        });
}

// Save As a JPEG asks for this save's quality in the quality dialog; cancelling it writes nothing.
TEST_F(ViewerImageEditGui, SaveAsAJpegAsksTheQuality)
{
    framework::Bitmap photo(40, 30);
    for (int i = 0; i < 40 * 30; ++i)
        photo.Pixels()[i] = 0xFF0AC81E;
    photo.Pixels()[0] = kRed; // the top left corner, to follow the turns
    TfrmViewer& viewer = Open({Write("photo.png", framework::EncodePicture(photo, framework::PictureFormat::Png))});
    ASSERT_TRUE(viewer.ImageShown());
    settings.viewerJpegQuality = 80;
    for (const bool ok : {false, true})
    {
        const std::string target = folder / (ok ? "kept.jpg" : "dropped.jpg");
        DialogScript script;
        AnswerSaveDialog(script, target);
        script.Then(
            [ok]
            {
                TfrmModView* ask = OpenForm<TfrmModView>();
                if (!ask)
                    return false;
                EXPECT_EQ(ask->Mode(), TModViewMode::Quality);
                EXPECT_EQ(ask->Quality(), 80) << "it starts from the setting";
                ask->seQuality->SetValue(55);
                PostClick(ok ? *ask->btnOK : *ask->btnCancel);
                return true;
            });
        ASSERT_TRUE(RunScript(script, [&] { viewer.Commands().ExecuteCommand("cm_SaveAs", {}); })) << ok;
        ASSERT_EQ(foundation::FileExists(target), ok) << target;
        if (!ok)
            continue;
        const framework::TDecodedPicture saved = framework::DecodePictureFile(target);
        EXPECT_EQ(saved.sourceSize.width, 40);
        EXPECT_EQ(saved.sourceSize.height, 30);
        EXPECT_NEAR(saved.bitmap.Pixels()[600] >> 8 & 0xFF, 200, 8);
    }
    EXPECT_EQ(settings.viewerJpegQuality, 80) << "the quality is for this save only";

    // A PNG asks nothing more and keeps the turned, mirrored pixels.
    viewer.Commands().ExecuteCommand("cm_Rotate90", {});
    viewer.Commands().ExecuteCommand("cm_MirrorVert", {});
    const TPixels shown = viewer.StillPicture();
    const std::string png = folder / "turned.png";
    DialogScript script;
    AnswerSaveDialog(script, png);
    ASSERT_TRUE(RunScript(script, [&] { viewer.Commands().ExecuteCommand("cm_SaveAs", {}); }));
    EXPECT_EQ(OpenForm<TfrmModView>(), nullptr);
    const TPixels saved = PixelsOf(framework::DecodePictureFile(png).bitmap);
    EXPECT_EQ(saved.width, 30);
    EXPECT_EQ(saved.height, 40);
    EXPECT_EQ(saved.data, shown.data);
    EXPECT_EQ(saved.At(29, 39), kRed) << "turned to the top right, then mirrored to the bottom";
}

// An animation's export saves the frame it is paused at.
TEST_F(ViewerImageEditGui, AnAnimationExportsItsShownFrame)
{
    const std::string gif = folder / "a.gif";
    ASSERT_TRUE(::CopyFileW(framework::Widen(::testing_support::TestDataPath("viewer/gif/optimised.gif")).c_str(),
                            framework::Widen(gif).c_str(), TRUE));
    TfrmViewer& viewer = Open({gif});
    ASSERT_TRUE(viewer.AnimationShown());
    // It may have played to its end meanwhile: steps need it paused or ended.
    if (viewer.GifAnim->Playing() && !viewer.GifAnim->Paused())
        viewer.GifMoveClick();
    const int first = viewer.GifAnim->CurrentFrame();
    viewer.GifFrameClick(first + 1 < viewer.GifAnim->GetFrameCount());
    ASSERT_NE(viewer.GifAnim->CurrentFrame(), first);
    const TPixels frame = PixelsOf(viewer.GifAnim->ShownFrameBitmap());
    const std::string png = folder / "frame.png";
    DialogScript script;
    AnswerSaveDialog(script, png);
    ASSERT_TRUE(RunScript(script, [&] { viewer.btnGifToBmp->Click(); }));
    EXPECT_FALSE(viewer.GifAnim->Playing() && !viewer.GifAnim->Paused());
    const TPixels saved = PixelsOf(framework::DecodePictureFile(png).bitmap);
    EXPECT_EQ(saved.width, frame.width);
    EXPECT_EQ(saved.height, frame.height);
    EXPECT_EQ(saved.data, frame.data) << "the frame shown";
}

class ViewerFileCommandsGui : public ViewerImageEditGui
{
protected:
    TestFolder targets;
};

TEST_F(ViewerFileCommandsGui, CopyMoveAndDeleteTheShownFile)
{
    const std::string a = Write("a.txt", "alpha");
    const std::string b = Write("b.txt", "bravo");
    const std::string c = Write("c.txt", "charlie");
    const std::string d = Write("d.txt", "delta");
    const std::string two = targets / "two";
    ASSERT_TRUE(foundation::CreateDirectory(two));
    settings.viewerCopyMovePath2 = two;
    // The file's own folder, spelt otherwise.
    settings.viewerCopyMovePath3 = folder / ".\\";
    TfrmViewer& viewer = Open({a, b, c, d});

    // Key 2 in the dialog copies into folder 2.
    DialogScript copy;
    AnswerFolder(copy, '2');
    ASSERT_TRUE(RunScript(copy, [&] { viewer.Commands().ExecuteCommand("cm_CopyFile", {}); }));
    EXPECT_EQ(ReadFileBytes(two + "\\a.txt"), "alpha");
    EXPECT_EQ(settings.viewerCopyMovePath2, two) << "the folders are stored back";

    // Its own folder is refused: the file is byte for byte as it was.
    DialogScript self;
    AnswerFolder(self, '3');
    AnswerBox(self, "You can not copy/move a file \"" + a + "\" to itself!", filesources::msmbOK);
    ASSERT_TRUE(RunScript(self, [&] { viewer.Commands().ExecuteCommand("cm_MoveFile", {}); }));
    EXPECT_EQ(ReadFileBytes(a), "alpha");
    EXPECT_EQ(viewer.FileList().size(), 4u);

    // A move onto an existing name asks; Cancel leaves both, Overwrite moves.
    viewer.LoadFileAt(1);
    ::testing_support::WriteFileBytes(two + "\\b.txt", "other");
    DialogScript cancel;
    AnswerFolder(cancel, '2');
    AnswerBox(cancel, "File " + two + "\\b.txt exists, overwrite?", filesources::msmbCancel);
    ASSERT_TRUE(RunScript(cancel, [&] { viewer.Commands().ExecuteCommand("cm_MoveFile", {}); }));
    EXPECT_EQ(ReadFileBytes(two + "\\b.txt"), "other");
    EXPECT_EQ(ReadFileBytes(b), "bravo");
    DialogScript overwrite;
    AnswerFolder(overwrite, '2');
    AnswerBox(overwrite, "File " + two + "\\b.txt exists, overwrite?", filesources::msmbOverwrite);
    ASSERT_TRUE(RunScript(overwrite, [&] { viewer.Commands().ExecuteCommand("cm_MoveFile", {}); }));
    EXPECT_EQ(ReadFileBytes(two + "\\b.txt"), "bravo");
    EXPECT_FALSE(foundation::FileExists(b));
    ASSERT_EQ(viewer.FileList(), (std::vector<std::string>{a, c, d}));
    EXPECT_EQ(viewer.ShownFileName(), c);
    EXPECT_EQ(viewer.FileIndex(), 1);

    // A file held open without delete sharing: the system's error, the entry and the file stay.
    HANDLE held = ::CreateFileW(foundation::ToLongPathUtf16(c).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DialogScript refused;
    AnswerBox(refused, "Delete selected \"" + c + "\"?", filesources::msmbYes);
    refused.Then(
        []
        {
            controls::TfrmMsg* box = OpenForm<controls::TfrmMsg>();
            if (!box)
                return false;
            EXPECT_EQ(box->lblMsg->Caption(), rtl::SysErrorMessage(ERROR_SHARING_VIOLATION));
            PostClick(*controls::testing_support::ButtonOf(*box, filesources::msmbOK));
            return true;
        });
    ASSERT_TRUE(RunScript(refused, [&] { viewer.Commands().ExecuteCommand("cm_DeleteFile", {}); }));
    EXPECT_EQ(ReadFileBytes(c), "charlie");
    EXPECT_EQ(viewer.FileList().size(), 3u);
    EXPECT_EQ(viewer.ShownFileName(), c);

    // A move whose delete fails says the copy was made and the source kept.
    DialogScript half;
    AnswerFolder(half, '2');
    half.Then(
        [&]
        {
            controls::TfrmMsg* box = OpenForm<controls::TfrmMsg>();
            if (!box)
                return false;
            EXPECT_EQ(box->lblMsg->Caption().rfind(
                          "The file was copied to \"" + two + "\\c.txt\", but \"" + c + "\" stays: ", 0),
                      0u)
                << box->lblMsg->Caption();
            PostClick(*controls::testing_support::ButtonOf(*box, filesources::msmbOK));
            return true;
        });
    ASSERT_TRUE(RunScript(half, [&] { viewer.Commands().ExecuteCommand("cm_MoveFile", {}); }));
    ::CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(two + "\\c.txt"), "charlie");
    EXPECT_EQ(ReadFileBytes(c), "charlie");
    EXPECT_EQ(viewer.FileList().size(), 3u);

    // Deleting the last file shows the one before it.
    viewer.LoadFileAt(2);
    DialogScript last;
    AnswerBox(last, "Delete selected \"" + d + "\"?", filesources::msmbYes);
    ASSERT_TRUE(RunScript(last, [&] { viewer.Commands().ExecuteCommand("cm_DeleteFile", {}); }));
    EXPECT_FALSE(foundation::FileExists(d));
    EXPECT_EQ(viewer.FileList(), (std::vector<std::string>{a, c}));
    EXPECT_EQ(viewer.FileIndex(), 1);
    EXPECT_EQ(viewer.ShownFileName(), c);
}

// The folder reached through a link to it names the same file by another text.
TEST_F(ViewerFileCommandsGui, ALinkToTheFilesOwnFolderIsTheFileItself)
{
    const std::string a = Write("a.txt", "alpha");
    const std::string b = Write("b.txt", "bravo");
    const std::string link = targets / "link";
    if (!::CreateSymbolicLinkW(framework::Widen(link).c_str(),
                               framework::Widen(foundation::StripTrailingDelimiter(folder.Path())).c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "no folder links here (error " << ::GetLastError() << ")";
    // Wine makes the link, but here one that does not lead into the folder.
    if (!foundation::FileExists(link + "\\a.txt"))
    {
        foundation::RemoveDirectory(link);
        ::DeleteFileW(framework::Widen(link).c_str());
        GTEST_SKIP() << "the folder link does not lead into the folder";
    }
    settings.viewerCopyMovePath1 = link;
    TfrmViewer& viewer = Open({a, b});
    DialogScript self;
    AnswerFolder(self, '1');
    AnswerBox(self, "You can not copy/move a file \"" + a + "\" to itself!", filesources::msmbOK);
    ASSERT_TRUE(RunScript(self, [&] { viewer.Commands().ExecuteCommand("cm_MoveFile", {}); }));
    EXPECT_EQ(ReadFileBytes(a), "alpha");
    EXPECT_EQ(viewer.FileList().size(), 2u);
    foundation::RemoveDirectory(link);
}

TEST_F(ViewerFileCommandsGui, TheDialogsKeysAndItsStoredFolders)
{
    settings.viewerCopyMovePath1 = "C:\\one";
    TfrmModView dialog(TModViewMode::CopyMove, settings);
    DialogScript script;
    script.Then(
        [&]
        {
            if (!OpenForm<TfrmModView>())
                return false;
            for (size_t row = 1; row < 5; ++row)
                dialog.edtPath[row]->SetText("C:\\f" + std::to_string(row + 1));
            ::PostMessageW(dialog.rbPath[0]->Handle(), WM_CHAR, '4', 1);
            return true;
        });
    script.Start();
    EXPECT_EQ(dialog.ShowModal(), framework::mrOk);
    EXPECT_EQ(dialog.Path(), "C:\\f4");
    EXPECT_EQ(settings.viewerCopyMovePath1, "C:\\one");
    EXPECT_EQ(settings.viewerCopyMovePath4, "C:\\f4");
    EXPECT_EQ(settings.viewerCopyMovePath5, "C:\\f5");

    // The size and quality dialogs leave the folders alone.
    TfrmModView quality(TModViewMode::Quality, settings);
    settings.viewerJpegQuality = 65;
    DialogScript cancel;
    cancel.Then(
        [&]
        {
            if (!OpenForm<TfrmModView>())
                return false;
            EXPECT_EQ(quality.Quality(), 65);
            EXPECT_EQ(quality.tbQuality->Position(), 65);
            quality.edtPath[0]->SetText("changed");
            PostClick(*quality.btnCancel);
            return true;
        });
    cancel.Start();
    quality.ShowModal();
    EXPECT_EQ(settings.viewerCopyMovePath1, "C:\\one");
}

} // namespace
} // namespace viewer
