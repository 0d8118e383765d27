// The editor window on real files: open and save in every encoding and break unchanged, the faults a
// save must survive, the close question, and what the status bar and the zoom show.
#include "UniqueTempName.h"
#include "controls/DialogScript.h"
#include "controls/HotkeysForDialogs.h"
#include "editor/manager/HighlighterManager.h"
#include "editor/search/EditSearchReplace.h"
#include "editor/window/EditorText.h"
#include "editor/window/EditorWindow.h"
#include "foundation/ConvEncoding.h"
#include "foundation/SafeSave.h"
#include "foundation/SafeSaveHost.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace editor::window
{
namespace
{

using controls::testing_support::DialogScript;
using controls::testing_support::OpenForm;
using controls::testing_support::PostClick;

// Drives real editor windows inside the test's own process and judges each save by the bytes on
// disk. A test writes a file, opens it, edits through Editor() and compares what Read gives back.
// A message box holds up the call that raises it, so a DialogScript has to be started before that
// call; its steps press the buttons, and the captured text is checked afterwards. TearDown undoes
// what outlives a test: the injected save fault, windows still open and the folder.
class EditorWindowGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        controls::InstallDialogs();
        m_folder = std::filesystem::temp_directory_path() / ::testing_support::UniqueTempName("editor-window-");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // The fault is set for the whole process, so one left behind would break the saves of the
        // next tests.
        foundation::SetSafeSaveFault({});
        for (framework::Form* form : framework::Screen::Instance().Forms())
            if (auto* window = dynamic_cast<TfrmEditor*>(form))
            {
                // Some tests end with unsaved text, as the cancelled close does; the mark is
                // cleared so that the window counts as unchanged when it goes.
                window->Editor().SetModified(false);
                window->Discard();
            }
        Settle();
        std::error_code error;
        // The read-only test may stop before it resets the attribute, and the file could then not
        // be deleted. In the other tests the file does not exist and the error is ignored.
        std::filesystem::permissions(m_folder / "readonly.txt", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_folder, error);
        GuiTestFixture::TearDown();
    }
    // Binary mode keeps "\n" from becoming "\r\n", and the explicit size carries the zero bytes of
    // UTF-16 through. The stream is a temporary, so the file is closed before its path is
    // returned.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = m_folder / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // Reads in binary mode for the same reason as Write. A file that cannot be opened gives an
    // empty string, not an error.
    static std::string Read(const std::string& path)
    {
        std::ifstream stream(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << stream.rdbuf();
        return bytes.str();
    }
    // For files that must open, since a reference needs a window behind it. The missing file test
    // calls ShowEditor itself to look at the null.
    TfrmEditor& Open(const std::string& path)
    {
        TfrmEditor* window = ShowEditor(path);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Closes the next message box with its first button; its text goes to `text`.
    static DialogScript& Dismiss(DialogScript& script, std::string& text, size_t button = 0)
    {
        // The step answers false while no box is up, so the script tries it again, and true once
        // the click is posted. The text is taken before the click, while the label still exists.
        // `text` is held by reference and must outlive the script; `button` counts from 0, so 1 is
        // No and 2 is Cancel in a question with three buttons.
        return script.Then(
            [&text, button]
            {
                controls::TfrmMsg* box = OpenForm<controls::TfrmMsg>();
                if (!box)
                    return false;
                text = box->lblMsg->Caption();
                PostClick(*box->buttons.at(button));
                return true;
            });
    }

    std::filesystem::path m_folder;
};

// Widens each byte with a zero byte, which is right for ASCII only: "a" becomes 61 00, or 00 61
// for big endian. No mark is added. The braces build a string of two characters, where a literal
// would end at its zero.
std::string Utf16(std::string_view ascii, bool bigEndian)
{
    std::string out;
    for (const char c : ascii)
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

// Every encoding with every break, with and without a final one: saved untouched the bytes are the
// same; after "Unix (LF)" and a save they are the LF file.
TEST_F(EditorWindowGui, OpenAndSaveKeepTheBytesInEveryEncodingAndBreak)
{
    struct Encoding
    {
        // The name is in the form NormalizeEncodingName returns, as it is compared with that. The
        // mark stands apart from `encode` because it comes once, at the front of the file.
        const char* name;
        std::string mark;
        std::function<std::string(std::string_view)> encode;
    };
    // "café" in each; the ASCII parts carry the breaks.
    const Encoding encodings[] = {
        {"utf8", "", [](std::string_view s) { return std::string(s) + "caf\xC3\xA9"; }},
        {"utf8bom", "\xEF\xBB\xBF", [](std::string_view s) { return std::string(s) + "caf\xC3\xA9"; }},
        {"utf16le", "\xFF\xFE",
         [](std::string_view s) { return Utf16(s, false) + Utf16("caf", false) + std::string("\xE9\0", 2); }},
        {"utf16be", "\xFE\xFF",
         [](std::string_view s) { return Utf16(s, true) + Utf16("caf", true) + std::string("\0\xE9", 2); }},
        {"cp1252", "", [](std::string_view s) { return std::string(s) + "caf\xE9"; }},
    };
    const auto text = [](std::string_view lineBreak, bool final)
    { return "one" + std::string(lineBreak) + "two" + std::string(final ? lineBreak : ""); };
    // Five encodings, three breaks and two endings make 30 rounds, all on the same file name;
    // hence each round discards its window before the next one writes the file.
    for (const Encoding& encoding : encodings)
        for (const char* lineBreak : {"\n", "\r\n", "\r"})
            for (const bool final : {false, true})
            {
                SCOPED_TRACE(std::string(encoding.name) + " break " + std::to_string(std::string(lineBreak).size()) +
                             (final ? " final" : ""));
                const std::string bytes = encoding.mark + encoding.encode(text(lineBreak, final));
                const std::string path = Write("file.txt", bytes);
                TfrmEditor& window = Open(path);
                // The single byte E9 for "é" is not valid UTF-8, and nothing in the file names its
                // code page, so this encoding is chosen by hand. The other four have to come out
                // right from opening alone.
                if (std::string(encoding.name) == "cp1252")
                    window.ChooseEncodingIn("cp1252");
                EXPECT_EQ(foundation::NormalizeEncodingName(window.EncodingIn()), encoding.name);
                ASSERT_TRUE(window.SaveFile(path));
                EXPECT_EQ(Read(path), bytes);
                // Only the kind of break changes here, no line is edited. The second save must
                // still rewrite every break, and keep the mark and the encoding.
                window.cm_EditLineEndLf({});
                ASSERT_TRUE(window.SaveFile(path));
                EXPECT_EQ(Read(path), encoding.mark + encoding.encode(text("\n", final)));
                window.Discard();
                Settle();
            }
}

TEST_F(EditorWindowGui, AUtf16FileShowsNoMarkAndItsBreaksAreUtf16)
{
    const std::string path = Write("wide.txt", "\xFF\xFE" + Utf16("a\r\nb", false));
    TfrmEditor& window = Open(path);
    // A mark left in the text would stand in front of the "a" and fail this comparison.
    EXPECT_EQ(window.Editor().Lines().Get(0), "a");
    EXPECT_EQ(window.StatusText(3), " CRLF");
    // The file has no final break, so the added line brings the CRLF before it and none after it.
    window.Editor().Lines().Add("c");
    ASSERT_TRUE(window.SaveFile(path));
    EXPECT_EQ(Read(path), "\xFF\xFE" + Utf16("a\r\nb\r\nc", false));
}

// "Open as" UTF-16 on a file without a mark: a save keeps it without one; "Save as" another file
// writes the mark the encoding has.
TEST_F(EditorWindowGui, OpenAsUtf16OnAFileWithoutAMarkSavesWithoutOne)
{
    const std::string path = Write("bare.txt", Utf16("a\nb", false));
    TfrmEditor& window = Open(path);
    // The bytes are 61 00 0A 00 62 00 with nothing to announce UTF-16, so the encoding has to be
    // named.
    window.ChooseEncodingIn("UTF-16LE");
    ASSERT_EQ(window.Editor().Lines().Get(0), "a");
    ASSERT_TRUE(window.SaveFile(path));
    EXPECT_EQ(Read(path), Utf16("a\nb", false));
    window.Editor().Lines().Add("c");
    ASSERT_TRUE(window.SaveFile(path));
    EXPECT_EQ(Read(path), Utf16("a\nb\nc", false));
    const std::string other = (m_folder / "other.txt").string();
    ASSERT_TRUE(window.SaveFile(other));
    EXPECT_EQ(Read(other), "\xFF\xFE" + Utf16("a\nb\nc", false));
}

// A save keeps the file what it was: both names of a hard-linked file show the new text, a save
// through a symbolic link changes the target and keeps the link, and under Wine the host's mode bits
// stay.
TEST_F(EditorWindowGui, ASaveKeepsHardLinksSymbolicLinksAndTheHostMode)
{
    const std::string path = Write("linked.txt", "old\n");
    const std::string other = (m_folder / "second name.txt").string();
    // Both names now stand for one file. A save that put a new file in place of the first name
    // would leave "old" under the second, which the reads of both names would show.
    ASSERT_TRUE(::CreateHardLinkW((m_folder / "second name.txt").c_str(), (m_folder / "linked.txt").c_str(), nullptr));
    const std::wstring result = (m_folder / "host-result").wstring();
    // A host path exists only under Wine, so an empty one means real Windows, where the mode
    // checks are left out.
    const bool wine = !::testing_support::HostPath((m_folder / "linked.txt").wstring()).empty();
    if (wine)
    {
        std::string output;
        ASSERT_TRUE(::testing_support::RunHostCommand(
            "chmod 644 " +
                ::testing_support::ShellWord(::testing_support::HostPath((m_folder / "linked.txt").wstring())),
            result, output));
        // Confirmed before the save, so that the same check afterwards shows the mode was kept and
        // not that it was never set.
        ASSERT_EQ(::testing_support::HostMode((m_folder / "linked.txt").wstring(), result), "644");
    }
    TfrmEditor& window = Open(path);
    window.Editor().Lines().Set(0, "new");
    ASSERT_TRUE(window.SaveFile(path));
    EXPECT_EQ(Read(path), "new\n");
    EXPECT_EQ(Read(other), "new\n");
    if (wine)
    {
        EXPECT_EQ(::testing_support::HostMode((m_folder / "linked.txt").wstring(), result), "644");
    }
    window.Discard();
    Settle();

    const std::filesystem::path link = m_folder / "link.txt";
    // On Windows the link is also looked up after it is made, so one that cannot be seen counts as
    // not made.
    const bool made =
        wine ? ::testing_support::MakeHostSymlink((m_folder / "linked.txt").wstring(), link.wstring(), result)
             : ::CreateSymbolicLinkW(link.c_str(), (m_folder / "linked.txt").c_str(),
                                     SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
                   ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
    // The hard link and mode checks above have already run by now; only the part about the
    // symbolic link is skipped.
    if (!made)
        GTEST_SKIP() << "no right to create symbolic links here";
    TfrmEditor& through = Open(link.string());
    through.Editor().Lines().Set(0, "through the link");
    ASSERT_TRUE(through.SaveFile(link.string()));
    // The text is read under the two other names. Had the save replaced the link by a file of its
    // own, both would still hold "new".
    EXPECT_EQ(Read(path), "through the link\n");
    EXPECT_EQ(Read(other), "through the link\n");
    if (wine)
    {
        EXPECT_TRUE(::testing_support::IsHostSymlink(link.wstring(), result));
        // Wine removes no host link itself, and the folder goes only without it.
        std::string output;
        ::testing_support::RunHostCommand(
            "rm " + ::testing_support::ShellWord(::testing_support::HostPath(link.wstring())), result, output);
    }
    else
    {
        // GetFileAttributesW describes the link itself, not its target, so the reparse bit is gone
        // if a plain file took the link's place.
        EXPECT_NE(::GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    }
}

TEST_F(EditorWindowGui, AFailedRenameKeepsTheOldFileAndTheTextModified)
{
    const std::string path = Write("keep.txt", "old\n");
    TfrmEditor& window = Open(path);
    window.Editor().Lines().Set(0, "new");
    // The function is asked at each step of the save, and true makes that step fail. Here only the
    // rename fails, after the earlier steps have gone through.
    foundation::SetSafeSaveFault([](foundation::SafeSaveStep step)
                                 { return step == foundation::SafeSaveStep::Rename; });
    std::string message;
    DialogScript script;
    Dismiss(script, message);
    script.Start();
    EXPECT_FALSE(window.SaveFile(path));
    EXPECT_TRUE(script.Finished());
    // Finding the text at position 0 tests the start of the message only; the rest may vary.
    EXPECT_EQ(message.rfind("Cannot save file " + path, 0), 0u) << message;
    EXPECT_EQ(Read(path), "old\n");
    EXPECT_TRUE(window.Editor().Modified());
    // The one entry is keep.txt itself; a temporary file left over would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1) << "no temporary file stays";
}

// A folder that refuses the temporary file: the save goes through the elevation-aware calls (here
// the plain ones, no worker being installed) and still replaces the file whole.
TEST_F(EditorWindowGui, ASaveTheFolderRefusesGoesThroughTheElevationAwareCalls)
{
    const std::string path = Write("guarded.txt", "old\n");
    TfrmEditor& window = Open(path);
    window.Editor().Lines().Set(0, "new");
    // Fails an earlier step than the test above, and with the opposite outcome: the save finds
    // another way and succeeds.
    foundation::SetSafeSaveFault([](foundation::SafeSaveStep step)
                                 { return step == foundation::SafeSaveStep::WriteTemporary; });
    EXPECT_TRUE(window.SaveFile(path));
    EXPECT_EQ(Read(path), "new\n");
    EXPECT_FALSE(window.Editor().Modified());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1) << "no temporary file stays";
}

TEST_F(EditorWindowGui, ACharacterTheCodePageLacksRefusesTheSaveNamingItsPlace)
{
    const std::string path = Write("west.txt", "caf\xE9\r\n");
    TfrmEditor& window = Open(path);
    window.ChooseEncodingIn("cp1252");
    window.Editor().Lines().Set(1, "x\xD0\x96");
    std::string message;
    DialogScript script;
    Dismiss(script, message);
    script.Start();
    EXPECT_FALSE(window.SaveFile(path));
    EXPECT_TRUE(script.Finished());
    // The message counts lines and columns from 1, and columns in characters: "x" is column 1 and
    // the refused one column 2.
    EXPECT_NE(message.find("U+0416 on line 2, column 2"), std::string::npos) << message;
    EXPECT_EQ(Read(path), "caf\xE9\r\n");
    EXPECT_TRUE(window.Editor().Modified());
}

// Mixed breaks would all become one kind: said at open, asked before the first save.
TEST_F(EditorWindowGui, BytesThatWouldChangeAreSaidAndAskedAbout)
{
    const std::string path = Write("mixed.txt", "a\r\nb\nc");
    std::string warning, question;
    DialogScript script;
    Dismiss(script, warning);
    // Started before Open, because the warning comes up while the file is being opened.
    script.Start();
    TfrmEditor& window = Open(path);
    EXPECT_TRUE(script.Finished());
    EXPECT_NE(warning.find("does not read back unchanged"), std::string::npos) << warning;
    DialogScript no;
    // Button 1 is No: the save is refused and the file keeps its mixed breaks.
    Dismiss(no, question, 1);
    no.Start();
    EXPECT_FALSE(window.SaveFile(path));
    EXPECT_TRUE(no.Finished());
    EXPECT_EQ(Read(path), "a\r\nb\nc");
    DialogScript yes;
    Dismiss(yes, question, 0);
    yes.Start();
    EXPECT_TRUE(window.SaveFile(path));
    // The lone LF after "b" has become CRLF, the kind of the first break.
    EXPECT_EQ(Read(path), "a\r\nb\r\nc");
    // No script is running now, so a second question would find nobody to answer it.
    EXPECT_TRUE(window.SaveFile(path)) << "asked once";
}

TEST_F(EditorWindowGui, ALineBreakChangeIsModifiedAndClosingAsks)
{
    const std::string path = Write("lf.txt", "a\nb\n");
    TfrmEditor& window = Open(path);
    EXPECT_EQ(window.StatusText(3), " LF");
    // The lines stay the same, but the bytes a save would write do not, so this has to count as a
    // change.
    window.cm_EditLineEndCrLf({});
    EXPECT_EQ(window.StatusText(3), " CRLF");
    EXPECT_TRUE(window.Editor().Modified());
    std::string question;
    DialogScript script;
    Dismiss(script, question, 2); // Cancel
    script.Start();
    window.Close();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(question, "File " + path + " changed, save?");
    // Cancel leaves the window open with its change unsaved.
    EXPECT_TRUE(window.Visible());
}

TEST_F(EditorWindowGui, YesWithAFailingSaveKeepsTheWindow)
{
    const std::string path = Write("stay.txt", "a");
    TfrmEditor& window = Open(path);
    window.Editor().Lines().Set(0, "b");
    // With the rename failing, Yes leads to a second box, the error, and the script has to answer
    // both in that order.
    foundation::SetSafeSaveFault([](foundation::SafeSaveStep step)
                                 { return step == foundation::SafeSaveStep::Rename; });
    std::string question, error;
    DialogScript script;
    Dismiss(script, question, 0);
    // The click is posted: the question must be gone before the next box is looked for.
    script.UntilClosed("File " + path + " changed, save?");
    Dismiss(script, error);
    script.Start();
    window.Close();
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(Read(path), "a");
}

TEST_F(EditorWindowGui, AnEmptyNewFileSavedAsUtf8WithMarkIsTheMarkAlone)
{
    // An empty path gives a new text without a file.
    TfrmEditor* window = ShowEditor({});
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->NewFile());
    const std::string path = (m_folder / "new.txt").string();
    // Stands in for the file dialog: it fills in the name and returns true as if the user had
    // accepted.
    window->askSaveFileName = [&path](std::string& name)
    {
        name = path;
        return true;
    };
    window->ChooseEncodingOut("UTF-8BOM");
    window->cm_FileSave({});
    // The text is empty, so the three bytes of the mark are the whole file.
    EXPECT_EQ(Read(path), "\xEF\xBB\xBF");
    EXPECT_FALSE(window->NewFile());
    EXPECT_EQ(foundation::NormalizeEncodingName(window->EncodingIn()), "utf8bom");
}

TEST_F(EditorWindowGui, SavingInAnotherEncodingMakesOpenAsFollow)
{
    const std::string path = Write("follow.txt", "caf\xC3\xA9");
    TfrmEditor& window = Open(path);
    window.ChooseEncodingOut("UTF-16LE");
    ASSERT_TRUE(window.SaveFile(path));
    EXPECT_EQ(foundation::NormalizeEncodingName(window.EncodingIn()), "utf16le");
    EXPECT_EQ(window.StatusText(2), " UTF-16LE");
    // Opening again decodes the bytes the window holds. The five bytes of the old UTF-8 file, read
    // as UTF-16, would give other characters than "café".
    window.ChooseEncodingIn("UTF-16LE");
    EXPECT_EQ(window.Editor().Lines().Get(0), "caf\xC3\xA9") << "the buffer holds the written file";
}

TEST_F(EditorWindowGui, AReadOnlyFileDisablesSaveButNotSaveAs)
{
    const std::string path = Write("readonly.txt", "x");
    ::SetFileAttributesW(std::filesystem::path(path).c_str(), FILE_ATTRIBUTE_READONLY);
    // Keeps the default keys installed until the test ends; without them the posted Ctrl+S would
    // have no command.
    const controls::testing_support::DefaultHotkeysInstalled hotkeys;
    TfrmEditor& window = Open(path);
    EXPECT_FALSE(window.FindAction("actFileSave")->Enabled());
    EXPECT_TRUE(window.FindAction("actFileSaveAs")->Enabled());
    // Its save key says why nothing is saved.
    window.Editor().Lines().Set(0, "y");
    window.Editor().SetFocus();
    // The key is posted, not sent to a given window, so the editor must have the focus first.
    ASSERT_TRUE(PumpUntil([&] { return window.Editor().Focused(); }));
    std::string told;
    DialogScript script;
    Dismiss(script, told);
    script.Start();
    controls::testing_support::PostKey('S', true);
    // The message box comes up only once the posted key is processed, so the test pumps messages
    // until the script is done.
    EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
    controls::testing_support::ReleaseCtrl();
    EXPECT_EQ(told.rfind(path + " is read-only", 0), 0u) << told;
    ::SetFileAttributesW(std::filesystem::path(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Read(path), "x");
}

TEST_F(EditorWindowGui, AMissingFileLeavesNoWindow)
{
    const std::string path = (m_folder / "missing.txt").string();
    std::string message;
    DialogScript script;
    Dismiss(script, message);
    script.Start();
    EXPECT_EQ(ShowEditor(path), nullptr);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(message, "Cannot open existing file " + path);
    Settle();
    // A null result is not enough: no editor may be left in the screen's list of forms either.
    for (framework::Form* form : framework::Screen::Instance().Forms())
        EXPECT_EQ(dynamic_cast<TfrmEditor*>(form), nullptr);
}

TEST_F(EditorWindowGui, AReplacementEqualToTheFoundTextIsSkippedUnasked)
{
    TfrmEditor* window = ShowEditor({});
    ASSERT_NE(window, nullptr);
    // Starts as a replacement, so that raSkip afterwards can only come from the handler. No script
    // runs, as nothing may be asked.
    framework::TSynReplaceAction action = framework::TSynReplaceAction::raReplace;
    window->EditorReplaceText("same", "same", action);
    EXPECT_EQ(action, framework::TSynReplaceAction::raSkip);
}

TEST_F(EditorWindowGui, CtrlWheelAtTheLargestFontIsNotTaken)
{
    TfrmEditor* window = ShowEditor({});
    ASSERT_NE(window, nullptr);
    framework::Font font = window->Editor().GetFont();
    // One point below the largest size: the first turn of the wheel reaches 200 and is taken, the
    // second changes nothing and is left untaken.
    font.SetPointSize(199);
    window->Editor().SetFont(font);
    bool handled = false;
    window->EditorMouseWheel(true, framework::ShiftCtrl, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(window->Editor().GetFont().PointSize(), 200);
    // The handler reports through this reference, so it is cleared to keep the first turn's true
    // from passing as the second's.
    handled = false;
    window->EditorMouseWheel(true, framework::ShiftCtrl, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(window->Editor().GetFont().PointSize(), 200);
    window->EditorMouseWheel(false, framework::ShiftCtrl | framework::ShiftShift, handled);
    EXPECT_FALSE(handled) << "Ctrl alone zooms";
}

TEST_F(EditorWindowGui, TheStatusPanelsTellTheState)
{
    const std::string path = Write("status.cpp", "int a;\r\n");
    TfrmEditor& window = Open(path);
    EXPECT_EQ(window.StatusText(0), " ");
    EXPECT_EQ(window.StatusText(1), " 1:1");
    EXPECT_EQ(window.StatusText(2), " UTF-8");
    EXPECT_EQ(window.StatusText(3), " CRLF");
    EXPECT_EQ(window.StatusText(4), " INS");
    EXPECT_EQ(window.StatusText(5), " ");
    window.Editor().SetCaretXY({3, 1});
    window.Editor().SetSelText("x");
    EXPECT_EQ(window.StatusText(0), " *");
    EXPECT_EQ(window.StatusText(1), " 4:1");
    EXPECT_FALSE(window.EncodingInMenu().Enabled()) << "Open as waits for a saved text";
    window.Editor().SelectAll();
    // The panel was blank above because nothing was selected; it names the selection mode once
    // something is.
    EXPECT_EQ(window.StatusText(5), " NORM");
    ASSERT_TRUE(window.SaveFile(path));
    EXPECT_EQ(window.StatusText(0), " ");
    EXPECT_TRUE(window.EncodingInMenu().Enabled());
    EXPECT_EQ(window.StatusHint(2), "Encoding");
}

// A file of 50 MB: opened, one line typed at its end, saved.
TEST_F(EditorWindowGui, ALargeFileTakesALineAtItsEnd)
{
    std::string bytes;
    bytes.reserve(50'100'000);
    // Each line holds characters of two bytes, so a place counted in characters and one counted in
    // bytes drift apart as the file grows.
    for (int line = 0; bytes.size() < 50'000'000; ++line)
        bytes += "line " + std::to_string(line) + " caf\xC3\xA9 \xD0\x96\n";
    const std::string path = Write("large.txt", bytes);
    TfrmEditor& window = Open(path);
    EXPECT_EQ(window.StatusText(3), " LF");
    // The text ends in a break, so its last line is the empty one after it, and column 1 there is
    // the very end.
    const int last = window.Editor().Lines().Count();
    window.Editor().SetCaretXY({1, last});
    window.Editor().SetSelText("the end\n");
    ASSERT_TRUE(window.SaveFile(path));
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts of 50 MB on a failure.
    EXPECT_TRUE(Read(path) == bytes + "the end\n");
}

TEST_F(EditorWindowGui, FindNextAsksUntilTheFirstSearchThenRepeatsIt)
{
    TfrmEditor* window = ShowEditor({});
    ASSERT_NE(window, nullptr);
    window->Editor().SetText("one two one");
    // The flag is shared by the whole process; its value is kept here and put back at the end for
    // the tests that follow.
    const bool first = editor::search::FirstTextSearch;
    editor::search::FirstTextSearch = true;
    DialogScript script;
    script.Then(
        []
        {
            auto* dialog = OpenForm<editor::search::TfrmEditSearchReplace>();
            if (dialog)
                PostClick(*dialog->btnCancel);
            return dialog != nullptr;
        });
    script.Start();
    window->cm_EditFindNext({});
    EXPECT_TRUE(script.Finished()) << "the dialog asked";
    // The dialog was cancelled and no search ran, so the test itself sets the state that follows a
    // first search.
    editor::search::FirstTextSearch = false;
    window->SearchOptions().SearchText = "one";
    window->SearchOptions().Flags = framework::ssoEntireScope;
    // The first repeat searches the whole text, the next ones go on from the caret.
    window->cm_EditFindNext({});
    EXPECT_EQ(window->Editor().BlockBegin().x, 1);
    // The flag must go after one use. If it stayed, each repeat would start over and find the
    // "one" at column 1 again.
    EXPECT_EQ(window->SearchOptions().Flags & framework::ssoEntireScope, 0u);
    window->cm_EditFindNext({});
    // In "one two one" the second "one" begins after eight characters, at column 9.
    EXPECT_EQ(window->Editor().BlockBegin().x, 9);
    editor::search::FirstTextSearch = first;
}

// The manager's choice for the extension, its menu, and the theme message that attaches it again.
TEST_F(EditorWindowGui, TheHighlighterFollowsTheExtensionAndTheThemeMessage)
{
    // Set before Open, because the window takes its highlighter from this manager while it opens
    // the file.
    editor::manager::dmHighl =
        std::make_unique<editor::manager::TdmHighl>(false, editor::manager::THighlighterFolders{});
    const std::string path = Write("code.cpp", "int main() { return 0; }\r\n");
    TfrmEditor& window = Open(path);
    EXPECT_EQ(window.StatusText(6), " C++");
    ASSERT_NE(window.Editor().Highlighter(), nullptr);
    // One item a highlighter; the others, if any, in one submenu that stands last.
    int count = 0;
    const auto& items = window.HighlightMenu().Items();
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (items[i]->Caption() == "Ot&her")
        {
            // The submenu has to be the last item. It is no highlighter itself, so its children
            // are counted in its place.
            EXPECT_EQ(i + 1, items.size());
            count += static_cast<int>(items[i]->Count());
        }
        else
            ++count;
    }
    EXPECT_EQ(count, editor::manager::dmHighl->SynHighlighterList.Count());
    // Taken away so that the message has something to restore. SendMessageW returns only after the
    // window has handled it, so the result can be checked at once.
    window.Editor().SetHighlighter(nullptr);
    ::SendMessageW(window.Handle(), TfrmEditor::kThemeChangedMessage, 0, 0);
    EXPECT_NE(window.Editor().Highlighter(), nullptr);
    window.Discard();
    Settle();
    // Reset after the window is gone, since its editor was using a highlighter that came from this
    // manager.
    editor::manager::dmHighl.reset();
}

} // namespace
} // namespace editor::window
