/*
 * Drives a columns view on a real form over a small folder on disk and compares the grid rows,
 * sort order, column sets, footer and clipboard text with what is expected. The fixture fills the
 * process-wide state the views read (settings, services, function list, column sets) before a view
 * exists and puts it back or empties it afterwards. A test asks for a view, which comes back once
 * its listing is complete, then acts on it by system input, messages or direct calls. Tests change
 * the fixture's settings while a view is open, since the views were given their address and not a
 * copy.
 */
#include "FileViewsTestSupport.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/FilePrimitives.h"
#include "foundation/XmlConfig.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

using namespace fileviewstest;
using framework::Point;

// The columns view with what the tests look into.
class TTestColumnsView : public TColumnsFileView
{
public:
    using TColumnsFileView::TColumnsFileView;
    using TFileView::NeededProperties;
    using TOrderedFileView::SetActiveFile;
};

// Gives a test a shown form, a folder with known files and two column sets, "Default" first and
// "Names" second. The order of the sets matters: a view whose stored set does not exist falls back
// to the first one.
class ColumnsFileViewGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // The settings are filled before their address is handed over. A test may still write to
        // them later, but for settings that shape the columns it has to call UpdateView before the
        // grid shows the change.
        m_settings.listFilesInThread = false;
        m_settings.iconsShowMode = 0;
        SetFileViewSettings(&m_settings);
        filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
        // A full copy is taken before two of the entries are replaced, so that TearDown can
        // restore the whole structure by one assignment.
        m_savedServices = services;
        services.canReadDirectory = [](const std::string& path) { return foundation::DirectoryExists(path); };
        services.sharedFileSystemSource = [] { return filesources::TFileSystemFileSource::GetSharedInstance(); };
        filesources::FillFileFunctionList();
        // The set list is global to the process, so whatever is in it goes first. Otherwise
        // "Default" might not be at index 0, and the menu test would see extra captions.
        ColumnSetList().Clear();
        auto standard = std::make_unique<TPanelColumnsClass>();
        standard->MakeDefault();
        ColumnSetList().Add(std::move(standard));
        // Texts that do not depend on the locale's number and date formats.
        ColumnSetList().Add(MakeSet("Names", {"[RV().GETFILENAMENOEXT{}]", "[RV().GETFILEEXT{}]"}));

        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        // The process id keeps test programs that run at the same time out of each other's folder.
        // The trailing backslash lets the tests append a file name directly.
        m_root = std::string(temp) + "ravlen-columns-" + std::to_string(::GetCurrentProcessId()) + "\\";
        // Leftovers under the same name would change the file count that NewView waits for.
        std::filesystem::remove_all(m_root);
        // The folder, the five files below and the ".." entry make the seven entries that NewView
        // expects. Whoever adds a file here has to change that number, and the eight in the reload
        // test.
        std::filesystem::create_directories(m_root + "folder");
        // Two files share "beta", so that a second key decides between them.
        for (const auto& [name, size] : {std::pair{"alpha.txt", 300},
                                         {"beta.doc", 1000},
                                         {"beta.txt", 20},
                                         {"gamma.txt", 50},
                                         {"Epsilon.bin", 5000}})
            std::ofstream(m_root + name, std::ios::binary) << std::string(static_cast<size_t>(size), 'x');
        m_form.SetClientSize(700, 300);
        m_form.Show();
    }
    void TearDown() override
    {
        m_form.Hide();
        // Some tests install hooks and services that capture locals of the test body by reference.
        // Those locals are gone by now, so empty ones take their place before anything else can
        // call them.
        SetFileViewHooks({});
        SetFileViewServices({});
        SetColumnsFileViewHooks({});
        ColumnSetList().Clear();
        filesources::FileSourceUtilServices() = m_savedServices;
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
        // With an error code the removal does not throw, so a file still held open cannot fail a
        // test that has otherwise passed.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Builds a general set with one column per function, in the order given. The fixed width of 90
    // is a number that the resize and spare-width tests count on.
    static std::unique_ptr<TPanelColumnsClass> MakeSet(std::string name, const std::vector<std::string>& functions)
    {
        auto set = std::make_unique<TPanelColumnsClass>();
        set->Name = std::move(name);
        set->FileSystem = std::string(kGeneralFileSystem);
        for (const std::string& function : functions)
            set->Add("Column", function, 90, 0);
        return set;
    }
    // Creates a view on `parent`, or on the form when that is null, sorts it by whole name
    // ascending and waits for the listing. A listing that does not arrive marks the test as
    // failed, but the view is still returned.
    TTestColumnsView& NewView(framework::Control* parent = nullptr)
    {
        TTestColumnsView& view = TFileView::CreateNew<TTestColumnsView>(
            parent ? *parent : m_form, filesources::TFileSystemFileSource::GetSharedInstance(), m_root, {vfNoWatch});
        view.SetAlign(framework::Align::Client);
        view.SetSorting(Sorting({fsfName}, sdAscending));
        view.UpdateView();
        // Seven is "..", the folder and the five files. The loading flag is checked too, so that
        // the count is not taken from a listing still under way.
        EXPECT_TRUE(PumpUntil([&] { return view.Files().Count() == 7 && !view.IsLoadingFileList(); }));
        return view;
    }
    // The plain files in the order of the grid's rows.
    static std::string RowNames(const TColumnsFileView& view)
    {
        // Besides collecting names this checks how rows and files belong together: row = FixedRows
        // + index, and the file's Tag holds that row. With one header row, file 0 is in row 1. The
        // ".." entry, whose name is not valid, and folders are left out of the text but go through
        // the same checks.
        std::string names;
        const TDrawGridEx& grid = view.Grid();
        EXPECT_EQ(grid.RowCount(), grid.FixedRows() + view.Files().Count());
        for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
        {
            const TDisplayFile* file = view.Files()[row - grid.FixedRows()];
            EXPECT_EQ(file->Tag, row);
            if (file->FSFile()->IsNameValid() && !file->FSFile()->IsDirectory())
                names += (names.empty() ? "" : ",") + file->FSFile()->GetName();
        }
        return names;
    }
    static void PumpFor(int milliseconds)
    {
        // The condition turns true by the clock alone, so messages keep being handled for the
        // whole time, which a plain sleep would not do.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    // Under Xvfb the window manager's place of a new window reaches the program a moment after it is
    // shown; a click before that lands where the window no longer is.
    void WaitForSteadyForm()
    {
        RECT last{};
        ::GetWindowRect(m_form.Handle(), &last);
        // Five equal readings in a row, 50 ms apart, count as steady, and a move sets the count
        // back to zero. After 40 rounds, about two seconds, the loop gives up without failing, and
        // the click then shows whether the place was right.
        for (int steady = 0, rounds = 0; steady < 5 && rounds < 40; ++rounds)
        {
            PumpFor(50);
            RECT now{};
            ::GetWindowRect(m_form.Handle(), &now);
            steady = ::EqualRect(&now, &last) ? steady + 1 : 0;
            last = now;
        }
    }
    // A click of the left button on the title of `column`, through the system's input queue.
    void ClickTitle(TColumnsFileView& view, int column, bool shift)
    {
        WaitForSteadyForm();
        const TDrawGridEx& grid = view.Grid();
        const framework::Rect cell = grid.CellRect(column, 0);
        // The centre of the cell keeps clear of the column borders, where a press would start a
        // resize. Row 0 is the header.
        const Point screen = grid.ClientToScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
        ::SetForegroundWindow(m_form.Handle());
        // The events are gathered and sent by one SendInput call, because Windows does not let
        // other input slip in between the events of a single call. Shift is thus down for exactly
        // this click.
        std::vector<INPUT> inputs;
        const auto key = [&](WORD code, DWORD flags)
        {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = code;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        };
        const auto button = [&](DWORD flags)
        {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = flags;
            inputs.push_back(input);
        };
        // The mouse arrives over the title first, as a hand moves it there.
        INPUT move{};
        move.type = INPUT_MOUSE;
        // Absolute mouse positions run over 65536 steps per screen side, whatever the resolution.
        // The 1 added makes up for rounding down: on a screen 1920 wide, x = 400 gives 13653,
        // which maps back to pixel 399, while 13654 maps back to 400.
        move.mi.dx = ::MulDiv(screen.x, 65536, ::GetSystemMetrics(SM_CXSCREEN)) + 1;
        move.mi.dy = ::MulDiv(screen.y, 65536, ::GetSystemMetrics(SM_CYSCREEN)) + 1;
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ASSERT_EQ(::SendInput(1, &move, sizeof(INPUT)), 1u);
        // The move has to be handled before the press is sent, so that the title is already under
        // the mouse.
        PumpFor(100);
        if (shift)
            key(VK_SHIFT, 0);
        button(MOUSEEVENTF_LEFTDOWN);
        button(MOUSEEVENTF_LEFTUP);
        if (shift)
            key(VK_SHIFT, KEYEVENTF_KEYUP);
        // The order is copied before the click goes out, and the wait below ends at the first
        // difference. This helper therefore suits clicks that change the order; one that should
        // change nothing would wait in vain and fail.
        const TFileSortings before = view.Sortings();
        // SendInput returns how many events it put into the queue. A smaller number would mean
        // that part of the click is missing, or that Shift was not released.
        ASSERT_EQ(::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
        EXPECT_TRUE(PumpUntil([&] { return view.Sortings() != before; }))
            << "the click on title " << column << " changed nothing";
        // Let the key-up of Shift arrive before the next click.
        PumpFor(100);
    }

    // Declared before the form, so it is destroyed after it and outlives the views placed there.
    config::TMainSettings m_settings;
    filesources::TFileSourceUtilServices m_savedServices;
    framework::Form m_form;
    std::string m_root;
};

// Column indexes in the grid for the "Default" set. The order has to match the one in which
// MakeDefault adds its columns.
enum DefaultColumn
{
    kName,
    kExt,
    kSize,
    kDate,
    kAttr
};

TEST_F(ColumnsFileViewGui, ClicksOnTheTitlesSortTheRowsAsTheArrowsSay)
{
    TTestColumnsView& view = NewView();
    using V = std::vector<TSortDirection>;
    // Sorted by the whole name, which no column of the default set shows: both halves carry the arrow.
    EXPECT_EQ(view.ColumnsSortDirections(), (V{sdAscending, sdAscending, sdNone, sdNone, sdNone}));
    // Letter case does not count in the order: "Epsilon.bin" stands between the "beta" files and
    // "gamma.txt", not before "alpha.txt".
    EXPECT_EQ(RowNames(view), "alpha.txt,beta.doc,beta.txt,Epsilon.bin,gamma.txt");

    // A first click on the size starts with the largest file: 5000, 1000, 300, 50, 20 bytes. The
    // second click on the same title turns the direction round.
    ClickTitle(view, kSize, false);
    EXPECT_EQ(view.Sortings(), Sorting({fsfSize}, sdDescending));
    EXPECT_EQ(RowNames(view), "Epsilon.bin,beta.doc,alpha.txt,gamma.txt,beta.txt");
    EXPECT_EQ(view.ColumnsSortDirections(), (V{sdNone, sdNone, sdDescending, sdNone, sdNone}));

    ClickTitle(view, kSize, false);
    EXPECT_EQ(view.Sortings(), Sorting({fsfSize}, sdAscending));
    EXPECT_EQ(RowNames(view), "beta.txt,gamma.txt,alpha.txt,beta.doc,Epsilon.bin");

    // Without Shift the new column replaces the whole order, so the size key is gone, and a name
    // column starts ascending.
    ClickTitle(view, kName, false);
    EXPECT_EQ(view.Sortings(), Sorting({fsfNameNoExtension}, sdAscending));
    EXPECT_EQ(view.ColumnsSortDirections(), (V{sdAscending, sdNone, sdNone, sdNone, sdNone}));
    // Ten characters cover "alpha.txt," and no more. The two "beta" files are equal by name
    // without extension, so their order is left open here.
    EXPECT_EQ(RowNames(view).substr(0, 10), "alpha.txt,");

    // Shift adds the size as a second key, which orders the two "beta" files; again, it turns round.
    ClickTitle(view, kSize, true);
    // Descending size puts beta.doc (1000 bytes) before beta.txt (20 bytes). The first key is
    // untouched, so the other files keep their places.
    EXPECT_EQ(view.Sortings(), (TFileSortings{{{fsfNameNoExtension}, sdAscending}, {{fsfSize}, sdDescending}}));
    EXPECT_EQ(RowNames(view), "alpha.txt,beta.doc,beta.txt,Epsilon.bin,gamma.txt");
    EXPECT_EQ(view.ColumnsSortDirections(), (V{sdAscending, sdNone, sdDescending, sdNone, sdNone}));
    ClickTitle(view, kSize, true);
    EXPECT_EQ(view.Sortings(), (TFileSortings{{{fsfNameNoExtension}, sdAscending}, {{fsfSize}, sdAscending}}));
    EXPECT_EQ(RowNames(view), "alpha.txt,beta.txt,beta.doc,Epsilon.bin,gamma.txt");

    // Without the header nothing sorts.
    m_settings.layoutTabHeader = false;
    const TFileSortings before = view.Sortings();
    // Called directly, as ClickTitle would wait for a change that must not come.
    view.HeaderClick(kDate, 0);
    EXPECT_EQ(view.Sortings(), before);
}

TEST_F(ColumnsFileViewGui, AGoneSetShowsTheFirstAndTheMenuSwitchesSets)
{
    foundation::TXmlConfig config;
    // The set "Gone" is not in the list. Of the two sort entries, column 2 is the size and
    // direction 2 reads as descending, while column 9 lies past the five columns of the default
    // set.
    config.LoadFromString("<?xml version=\"1.0\"?><ravlen><View><ColumnsView><ColumnsSet>Gone</ColumnsSet>"
                          "<Sorting><Sort><Column>2</Column><Direction>2</Direction></Sort><Sort><Column>9</Column>"
                          "</Sort></Sorting></ColumnsView></View></ravlen>");
    xml::Element* node = config.LocateNode(config.GetRootNode(), "View", false);
    TTestColumnsView& stored = TFileView::CreateFromConfig<TTestColumnsView>(m_form, config, node, {vfNoWatch});
    // The older sort order by column index: the size column's functions; the index past the columns
    // is skipped.
    EXPECT_EQ(stored.Sortings(), Sorting({fsfSize}, sdDescending));
    stored.UpdateView();
    EXPECT_EQ(stored.ColumnSetName(), "Default");
    EXPECT_EQ(stored.Grid().ColCount(), 5);
    // What is saved is the name of the set really shown, so "Gone" does not survive a load and a
    // save.
    stored.SaveConfiguration(config, node, false);
    EXPECT_EQ(config.ReadString(node, "ColumnsView/ColumnsSet", ""), "Default");
    EXPECT_EQ(config.ReadAttr(node, "Type", ""), "columns");
    m_form.DestroyComponent(stored);

    TTestColumnsView& view = NewView();
    int optionsShown = 0;
    // Counts the requests for the options instead of opening a dialog.
    SetColumnsFileViewHooks({[&](TColumnsFileView&) { ++optionsShown; }});
    framework::PopupMenu& menu = view.BuildColumnsMenu();
    std::vector<std::string> captions;
    for (const framework::MenuItem* item : menu.Items().Items())
        captions.push_back(item->Caption() + (item->Checked() ? "*" : ""));
    EXPECT_EQ(captions, (std::vector<std::string>{"Default*", "Names", "-", "Configure custom columns"}));
    // Items are picked by position: 1 is "Names", 2 the separator and 3 the configure entry. That
    // last one calls the hook and leaves the current set alone.
    view.ColumnsMenuClick(*menu.Items().Items()[1]);
    EXPECT_EQ(view.ColumnSetName(), "Names");
    EXPECT_EQ(view.Grid().ColCount(), 2);
    view.ColumnsMenuClick(*menu.Items().Items()[3]);
    EXPECT_EQ(optionsShown, 1);
    EXPECT_EQ(view.ColumnSetName(), "Names");

    // The set list's look-up ignores the letter case; an unknown name changes nothing.
    view.SetColumnSet("default");
    EXPECT_EQ(view.ColumnSetName(), "Default");
    view.SetColumnSet("nothing");
    EXPECT_EQ(view.ColumnSetName(), "Default");
}

TEST_F(ColumnsFileViewGui, AResizedColumnGoesToTheSetAndToTheOtherViewsOfIt)
{
    framework::Panel& leftPanel = m_form.Add<framework::Panel>();
    leftPanel.SetAlign(framework::Align::Left);
    leftPanel.SetWidth(350);
    TTestColumnsView& left = NewView(&leftPanel);
    TTestColumnsView& right = NewView();
    TTestColumnsView& other = NewView();
    other.SetColumnSet("Names");
    TFileViewHooks hooks;
    // Stands for the program's walk over its open views. The right view learns of a new width
    // through it, and the view with another set is included to show that it is passed over.
    hooks.forEachView = [&](const std::function<void(TFileView&)>& visit)
    {
        visit(left);
        visit(right);
        visit(other);
    };
    SetFileViewHooks(hooks);
    // The handler is connected on the left view alone, the one whose column is resized below.
    left.OnColumnResized = &TColumnsFileView::ColumnResized;

    // Does by hand what a drag in the header does: the grid has the new width first, then the
    // event reports the column.
    const auto resize = [&](int width)
    {
        left.Grid().SetColWidth(kSize, width);
        left.Grid().onHeaderSized(left.Grid(), true, kSize);
    };
    m_settings.filesViewsColumnsViewAutoSaveWidth = false;
    const int stored = ColumnSetList().GetColumnSet("Default")->GetColumnWidth(kSize);
    // With automatic saving off the new width stays in the left grid; neither the set nor the
    // right view takes it.
    resize(stored + 30);
    EXPECT_EQ(ColumnSetList().GetColumnSet("Default")->GetColumnWidth(kSize), stored);
    EXPECT_EQ(right.Grid().ColWidth(kSize), stored);

    m_settings.filesViewsColumnsViewAutoSaveWidth = true;
    // 40 and not 30 again, so that the check below cannot be met by the width of the first resize.
    resize(stored + 40);
    EXPECT_EQ(ColumnSetList().GetColumnSet("Default")->GetColumnWidth(kSize), stored + 40);
    EXPECT_EQ(right.Grid().ColWidth(kSize), stored + 40);
    // A view of another set keeps its widths.
    EXPECT_EQ(other.Grid().ColWidth(1), 90);
}

TEST_F(ColumnsFileViewGui, ASetThatNeedsMoreFetchesAgainAndNewFunctionsDropPluginValues)
{
    ColumnSetList().Add(MakeSet("Commented", {"[RV().GETFILENAMENOEXT{}]", "[RV().GETFILECOMMENT{}]"}));
    TTestColumnsView& view = NewView();
    view.SetColumnSet("Names");
    // The reference is kept across several changes of set, which works because they do not rebuild
    // the file list.
    TDisplayFile& file = *view.FindFileByName("alpha.txt");
    EXPECT_FALSE(view.NeededProperties().Contains(fpComment));

    // More properties: the flags of the files go, so that the retriever asks again.
    file.DisplayItemFlags = dfPropertiesRequested;
    // Property slot 0 holds the value of a plug-in column. What the slot means depends on the
    // functions of the set, so a value left from other functions would show under the wrong title.
    file.FSFile()->SetProperty(VariantPropertyType(0), TFileVariantProperty::CreateWithName("Width"));
    view.SetColumnSet("Commented");
    EXPECT_TRUE(view.NeededProperties().Contains(fpComment));
    EXPECT_EQ(file.DisplayItemFlags, 0u);
    EXPECT_EQ(file.FSFile()->GetProperty(VariantPropertyType(0)), nullptr);

    // Fewer: nothing is asked again; the same functions keep the plug-in values.
    file.DisplayItemFlags = dfPropertiesRequested;
    view.SetColumnSet("Names");
    EXPECT_EQ(file.DisplayItemFlags, static_cast<uint32_t>(dfPropertiesRequested));
    // Set after the switch, since the switch itself changes the functions and drops such values.
    // The update that follows finds the same functions and keeps it.
    file.FSFile()->SetProperty(VariantPropertyType(0), TFileVariantProperty::CreateWithName("Width"));
    view.UpdateColumnsView();
    EXPECT_NE(file.FSFile()->GetProperty(VariantPropertyType(0)), nullptr);
}

TEST_F(ColumnsFileViewGui, FileDetailsGoToTheClipboardAndToAFileWithTabs)
{
    TTestColumnsView& view = NewView();
    view.SetColumnSet("Names");
    // The files are marked in reverse on purpose: the text follows the order of the list, not that
    // of marking. Lines are parted by CR LF with none after the last.
    view.MarkFile(view.FindFileByName("beta.doc"), true);
    view.MarkFile(view.FindFileByName("alpha.txt"), true);
    view.cm_CopyFileDetailsToClip({});
    EXPECT_EQ(framework::ClipboardText(), "alpha\ttxt\r\nbeta\tdoc");

    // Nothing marked and the cursor on "..": an empty text.
    view.MarkFiles(false);
    view.SetActiveFileIndex(0, true, -1);
    ASSERT_FALSE(view.GetActiveDisplayFile()->FSFile()->IsNameValid());
    view.cm_CopyFileDetailsToClip({});
    EXPECT_EQ(framework::ClipboardText(), "");
    // With nothing marked the file under the cursor is taken instead.
    view.SetActiveFile("gamma.txt");
    view.cm_CopyFileDetailsToClip({});
    EXPECT_EQ(framework::ClipboardText(), "gamma\ttxt");

    // A target given as a parameter is written as given, replacing what was there.
    const std::string target = m_root + "details.txt";
    // The temporary stream closes at the end of this statement, so the file is complete and free
    // before the command writes to it.
    std::ofstream(target) << "an older and longer text than the details";
    view.cm_SaveFileDetailsToFile({target});
    std::stringstream written;
    // Binary mode keeps CR LF as it is, so the check sees the real line ends. Unlike the clipboard
    // text, the file ends with one.
    written << std::ifstream(target, std::ios::binary).rdbuf();
    EXPECT_EQ(written.str(), "gamma\ttxt\r\n");

    // Without one the shared save dialog asks; a cancel writes nothing.
    std::vector<TFileDialogParams> asked;
    std::string answer;
    TFileViewServices services;
    services.showSaveDialog = [&](TFileDialogParams& params)
    {
        // The parameters are copied before the answer goes in, so `asked` keeps what the view
        // proposed. An empty answer plays the cancel.
        asked.push_back(params);
        params.fileName = answer;
        return !answer.empty();
    };
    SetFileViewServices(services);
    view.cm_SaveFileDetailsToFile({});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].defaultExt, ".txt");
    EXPECT_EQ(asked[0].filter, "*.txt|*.txt");
    EXPECT_EQ(asked[0].fileName, "");
    // The service holds `answer` by reference, so the next dialog returns this name without being
    // installed again.
    answer = m_root + "chosen.txt";
    view.cm_SaveFileDetailsToFile({});
    EXPECT_TRUE(foundation::FileExists(answer));
}

TEST_F(ColumnsFileViewGui, PointsInTheHeaderAreOutsideTheListAndKeysMarkAndMove)
{
    TTestColumnsView& view = NewView();
    const TDrawGridEx& grid = view.Grid();
    ASSERT_EQ(grid.FixedRows(), 1);
    bool atFileList = true;
    const framework::Rect title = grid.CellRect(0, 0);
    // The index is -1 both over the header and below the last row, and `atFileList` tells the two
    // apart: false over the header, true in the empty space. Grid row 2 is file 1, because the
    // header takes row 0.
    EXPECT_EQ(view.GetFileIndexFromCursor(title.left + 5, title.top + 2, atFileList), -1);
    EXPECT_FALSE(atFileList);
    const framework::Rect second = grid.CellRect(1, 2);
    EXPECT_EQ(view.GetFileIndexFromCursor(second.left + 5, second.top + 2, atFileList), 1);
    EXPECT_TRUE(atFileList);
    const framework::Rect last = grid.CellRect(0, grid.RowCount() - 1);
    EXPECT_EQ(view.GetFileIndexFromCursor(last.left + 5, last.bottom + 5, atFileList), -1);
    EXPECT_TRUE(atFileList);

    // Insert on ".." marks nothing and moves on; on a file it marks it and moves on.
    view.SetActiveFileIndex(0, true, -1);
    // The key goes in by reference and comes back as 0 when the view has used it, so it has to be
    // set again before the next call.
    uint16_t key = VK_INSERT;
    view.HandleKeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(view.GetActiveFileIndex(), 1);
    key = VK_INSERT;
    view.HandleKeyDown(key, 0);
    EXPECT_TRUE(view.Files()[1]->Selected);
    EXPECT_EQ(view.GetActiveFileIndex(), 2);
    // Space marks without moving unless "SpaceMovesDown".
    key = VK_SPACE;
    view.HandleKeyDown(key, 0);
    EXPECT_TRUE(view.Files()[2]->Selected);
    EXPECT_EQ(view.GetActiveFileIndex(), 2);
    // With Ctrl, Space is not the view's.
    key = VK_SPACE;
    view.HandleKeyDown(key, framework::ShiftCtrl);
    // The file was marked by the step before, so this checks that Ctrl+Space left that mark as it
    // was.
    EXPECT_TRUE(view.Files()[2]->Selected);
}

TEST_F(ColumnsFileViewGui, ClonesKeepTheSetAndTheSpareWidthGoesWhereAutoSizeSays)
{
    TTestColumnsView& view = NewView();
    view.SetColumnSet("Names");
    TColumnsFileView& clone = static_cast<TColumnsFileView&>(view.Clone(m_form));
    EXPECT_EQ(clone.ColumnSetName(), "Names");
    EXPECT_EQ(clone.Sortings(), view.Sortings());
    // Another kind of view (here a columns view all the same) turned into one with a set by name: the
    // clone of a columns view keeps its own; an unknown name leaves the first set.
    TColumnsFileView& named = CreateColumnsFileView(m_form, view, "Default");
    EXPECT_EQ(named.ColumnSetName(), "Names");

    // "AutoSizeColumn" 0 gives the first column the spare width, 1 (the default) none, so that the
    // grid's auto-fill stretches the last.
    m_settings.autoFillColumns = true;
    m_settings.autoSizeColumn = 0;
    view.UpdateView();
    ASSERT_EQ(view.Grid().Columns().size(), 2u);
    EXPECT_EQ(view.Grid().Columns()[0].sizePriority, 1);
    EXPECT_EQ(view.Grid().Columns()[1].sizePriority, 0);
    m_settings.autoSizeColumn = 1;
    view.UpdateView();
    EXPECT_EQ(view.Grid().Columns()[0].sizePriority, 0);
    // Both columns start at the 90 that MakeSet gives. In a grid 690 wide the spare width would be
    // 510 and the last column 600. It must be above zero, or the check would pass without any
    // stretching.
    const int spare = view.Grid().ClientWidth() - 90 - 90;
    ASSERT_GT(spare, 0);
    EXPECT_EQ(view.Grid().ColWidth(1), 90 + spare);
}

TEST_F(ColumnsFileViewGui, TheFooterShowsTheLongNameOnlyWhileNothingIsMarked)
{
    m_settings.filesViewsColumnsViewLongInStatus = true;
    m_settings.filesViewsFolderPrefix = "[";
    m_settings.filesViewsFolderPostfix = "]";
    TTestColumnsView& view = NewView();
    view.SetActiveFile("folder");
    EXPECT_EQ(view.FooterLabel().Text(), "[folder]");
    view.SetActiveFile("gamma.txt");
    EXPECT_EQ(view.FooterLabel().Text(), "gamma.txt");
    // With a file marked the footer keeps its summary while the cursor moves.
    view.MarkFile(view.FindFileByName("alpha.txt"), true);
    // The wording of the summary does not matter here, just that it differs from a file name and
    // stays the same when the cursor moves.
    const std::string summary = view.FooterLabel().Text();
    EXPECT_NE(summary, "gamma.txt");
    view.SetActiveFile("beta.doc");
    EXPECT_EQ(view.FooterLabel().Text(), summary);
}

TEST_F(ColumnsFileViewGui, TheWheelScrollsLinesByWholeNotches)
{
    m_form.SetClientSize(500, 130);
    TTestColumnsView& view = NewView();
    TDrawGridEx& grid = view.Grid();
    // The form is made low so that rows are hidden. With fewer than two of them the grid could not
    // scroll the two lines expected below.
    ASSERT_GE(grid.RowCount() - grid.FixedRows() - grid.VisibleRowCount(), 2);
    const auto wheel = [&](int delta)
    {
        // WM_MOUSEWHEEL carries screen coordinates, unlike most mouse messages. The delta sits in
        // the high word as 16 bits, so -40 travels as 0xFFD8.
        const Point centre = grid.ClientToScreen({grid.ClientWidth() / 2, grid.ClientHeight() / 2});
        ::SendMessageW(grid.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                       MAKELPARAM(centre.x, centre.y));
    };
    m_settings.mouseScrollMode = 1;
    m_settings.mouseWheelScrollLines = 2;
    const int top = grid.TopRow();
    // A third of a notch at a time: the lines go at the third.
    wheel(-40);
    wheel(-40);
    EXPECT_EQ(grid.TopRow(), top);
    // Three times -40 makes -120, one whole notch, which moves the two lines set above. The parts
    // have to be added up between messages, as none of them is enough alone.
    wheel(-40);
    EXPECT_EQ(grid.TopRow(), top + 2);
    wheel(120);
    EXPECT_EQ(grid.TopRow(), top);
    // The wheel moves the visible part of the list, not the cursor.
    EXPECT_EQ(view.GetActiveFileIndex(), 0);
}

TEST_F(ColumnsFileViewGui, AReloadKeepsTheCursorOnItsFile)
{
    TTestColumnsView& view = NewView();
    view.SetActiveFile("gamma.txt");
    ASSERT_EQ(view.GetActiveDisplayFile()->FSFile()->GetName(), "gamma.txt");
    // A new file sorts in before it: the cursor follows the file, not its row.
    std::ofstream(m_root + "aardvark.txt") << "a";
    view.Reload(true);
    // Eight is the usual seven and the new file. The count tells the new listing from the old one,
    // which would satisfy a check of the loading flag alone.
    ASSERT_TRUE(PumpUntil([&] { return view.Files().Count() == 8 && !view.IsLoadingFileList(); }));
    EXPECT_EQ(view.GetActiveDisplayFile()->FSFile()->GetName(), "gamma.txt");
    // The grid's row and the view's file index are kept apart, so both have to have moved along
    // with the file.
    EXPECT_EQ(view.Grid().Row(), view.Grid().FixedRows() + view.GetActiveFileIndex());
}

} // namespace
