/*
 * Drives a file list view without a screen and checks which files end up selected, in what order,
 * and how often the view reports a selection change. The fixture installs shared settings, creates
 * the view on a form and fills it with six entries; the tests then mark by mask, attributes,
 * template or cursor file and compare names. Later tests carry a selection through memory, a text
 * file and the clipboard, clone the selected files for commands, and wait for folder sizes from a
 * worker. Settings and services are global, so they are put back after each test.
 */
#include "ListingTestSupport.h"
#include "ViewTestSupport.h"
#include "config/FileServices.h"
#include "fileviews/FileViewSettings.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

using namespace fileviewstest;

// These are the Windows attribute bits, so they can be or-ed with kArchive or kDirectory in the
// lists given to Show.
constexpr uint32_t kReadOnly = 0x1;
constexpr uint32_t kCompressed = 0x800;

class SelectionGui : public framework::testing_support::GuiTestFixture
{
protected:
    // The settings are installed before the view is created, and the six entries are chosen to
    // differ in letter case, extension and attributes so that each kind of marking can tell them
    // apart.
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // The empty listing of the fake source arrives at once, not after the files the tests show.
        m_settings.listFilesInThread = false;
        // Only the address is handed over, so m_settings has to stay alive until TearDown sets the
        // pointer back to null.
        SetFileViewSettings(&m_settings);
        m_form.SetClientSize(400, 300);
        m_view = &TFileView::CreateNew<THeadlessView>(m_form, MakeSource(), "C:\\dir\\", {vfNoWatch});
        Show({{"..", kDirectory},
              {"Photo.JPG", kArchive},
              {"photo.png", kArchive | kReadOnly},
              {"notes.txt", kArchive | kCompressed},
              {"README", kArchive},
              {"d_folder", kDirectory}});
    }
    void TearDown() override
    {
        // The view goes first, while the global settings it was created under are still installed.
        m_form.DestroyComponent(*m_view);
        // Tests install services that point to their own local variables, so an empty set replaces
        // them before the next test.
        SetFileViewServices({});
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
    }

    // The files shown, all of them.
    void Show(const std::vector<std::pair<std::string, uint32_t>>& files, std::string_view path = "C:\\dir\\")
    {
        auto all = std::make_unique<TDisplayFiles>(true);
        for (const auto& [name, attributes] : files)
            all->Add(std::make_unique<TDisplayFile>(MakeFile(name, attributes, 0, 45000.0, path)));
        m_view->SetAllFiles(std::move(all));
        m_view->MakeDisplayFileList();
        // Starts the count afresh, so a test sees just the notifications caused by its own action
        // and not those of filling the list.
        m_view->selectionChanges = 0;
    }
    // Names come in the order of the displayed list, so comparing with an expected vector checks
    // the order as well as the choice.
    std::vector<std::string> Selected() const
    {
        std::vector<std::string> names;
        for (const TDisplayFile* file : m_view->Files().List())
            if (file->Selected)
                names.push_back(file->FSFile()->GetName());
        return names;
    }
    // Writes the flags directly instead of through the view's marking methods, then zeroes the
    // counter, so each case begins from nothing selected and no notifications.
    void Clear()
    {
        for (TDisplayFile* file : m_view->Files().List())
            file->Selected = false;
        m_view->selectionChanges = 0;
    }

    config::TMainSettings m_settings;
    framework::Form m_form;
    THeadlessView* m_view = nullptr;
};

TEST_F(SelectionGui, MasksTemplatesAndAttributesSelectButNeverTheParentEntry)
{
    struct Case
    {
        const char* mask;
        bool caseSensitive;
        std::vector<std::string> selected;
    } cases[] = {
        {"photo.*", false, {"Photo.JPG", "photo.png"}},
        {"photo.*", true, {"photo.png"}},
        {"*.txt;READ*,d_*", false, {"notes.txt", "README", "d_folder"}},
        {"*", false, {"Photo.JPG", "photo.png", "notes.txt", "README", "d_folder"}},
        {"nothing", false, {}},
    };
    // One call to MarkGroup reports once however many files match, and not at all when none does:
    // "*" flags five files for one notification. The third mask shows that both a semicolon and a
    // comma separate masks.
    for (const Case& c : cases)
    {
        Clear();
        m_view->MarkGroup(c.mask, true, c.caseSensitive);
        EXPECT_EQ(Selected(), c.selected) << c.mask;
        EXPECT_EQ(m_view->selectionChanges, c.selected.empty() ? 0 : 1) << c.mask;
    }
    // A match that changes no flag still notifies; unselecting by mask.
    m_view->MarkGroup("photo.*", true);
    EXPECT_EQ(m_view->selectionChanges, 1);
    m_view->MarkGroup("*.png", false);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Photo.JPG"}));

    // With attribute checks beside the mask, and by attributes alone.
    Clear();
    const filesources::TFindFileAttrsChecks readOnly = filesources::AttributesPatternToChecks("r+");
    // Mask and attribute check must both hold: the mask accepts two photos, but just photo.png
    // carries the read-only bit.
    m_view->MarkGroup("photo.*", true, {}, {}, {}, &readOnly);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"photo.png"}));
    // Photo.JPG and README pass, while notes.txt fails on c- and d_folder on d-. photo.png is
    // read-only and fails r-, yet it keeps its flag from the step before, so files outside the
    // pattern are left alone.
    m_view->MarkFilesWithAttributes(2, std::optional<std::string>("c-r-d-"));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Photo.JPG", "photo.png", "README"}));
    // Mode 1 takes matches out of the selection, and the bar means either check is enough:
    // photo.png leaves through r+.
    m_view->MarkFilesWithAttributes(1, filesources::AttributesPatternToChecks("r+|c+"));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Photo.JPG", "README"}));
    // Mode 0 adds to what is there, so d_folder joins the two files already selected.
    m_view->MarkFilesWithAttributes(0, filesources::AttributesPatternToChecks("d+"));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Photo.JPG", "README", "d_folder"}));

    // A template named by ">".
    class TTemplate : public config::ISearchTemplate
    {
    public:
        std::unique_ptr<ISearchTemplate> Clone() const override { return std::make_unique<TTemplate>(); }
        bool CheckFile(const config::IFileInfo& file) const override { return file.GetExtension() == "txt"; }
    };
    class TTemplates : public config::ISearchTemplateList
    {
    public:
        const config::ISearchTemplate* TemplateByName(std::string_view name) const override
        {
            // The pointer leads into this object, which is why the list is declared in the test
            // body and outlives the marking calls below.
            return name == "Texts" ? &m_template : nullptr;
        }
        TTemplate m_template;
    } templates;
    TFileViewServices services;
    services.searchTemplates = &templates;
    SetFileViewServices(services);
    Clear();
    m_view->MarkGroup(">Texts", true);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"notes.txt"}));
    // An unknown template matches none of these files, so even an unselecting call leaves
    // notes.txt flagged.
    m_view->MarkGroup(">Missing", false);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"notes.txt"}));

    // ".." is never selected, but a stray flag on it can be cleared.
    TDisplayFile* parent = m_view->Files()[0];
    // Marking and inverting are both tried, as each could set the flag on its own path.
    m_view->MarkFile(parent, true);
    m_view->InvertFileSelection(parent);
    EXPECT_FALSE(parent->Selected);
    // Set directly, since the marking methods refuse to select this entry.
    parent->Selected = true;
    m_view->MarkFile(parent, false);
    EXPECT_FALSE(parent->Selected);
}

TEST_F(SelectionGui, TheCursorFileMarksByItsNameExtensionOrFolder)
{
    struct Case
    {
        const char* active;
        // A pointer to member lets one loop drive the three marking methods, which share the same
        // signature.
        void (TFileView::*mark)(bool);
        std::vector<std::string> selected;
    } cases[] = {
        {"Photo.JPG", &TFileView::MarkCurrentName, {"Photo.JPG", "photo.png"}},
        {"photo.png", &TFileView::MarkCurrentNameExt, {"photo.png"}},
        {"Photo.JPG", &TFileView::MarkCurrentExtension, {"Photo.JPG"}},
        // No extension: every file.
        {"README", &TFileView::MarkCurrentExtension, {"Photo.JPG", "photo.png", "notes.txt", "README", "d_folder"}},
        {"..", &TFileView::MarkCurrentName, {}},
        {"absent", &TFileView::MarkCurrentExtension, {}},
    };
    // Names and extensions are compared without regard to case, so Photo.JPG finds photo.png by
    // name. With ".." or a name that isn't in the list as cursor file, nothing is selected and
    // nothing is reported.
    for (const Case& c : cases)
    {
        Clear();
        m_view->active = c.active;
        (m_view->*c.mark)(true);
        EXPECT_EQ(Selected(), c.selected) << c.active;
        EXPECT_EQ(m_view->selectionChanges, c.selected.empty() ? 0 : 1) << c.active;
    }
    // The folder of the cursor file, in a list of several folders; folders themselves are left out.
    auto all = std::make_unique<TDisplayFiles>(true);
    all->Add(std::make_unique<TDisplayFile>(MakeFile("one", kArchive, 0, 45000.0, "C:\\a\\")));
    // The folder differs from that of "one" in letter case alone and still counts as the same
    // folder.
    all->Add(std::make_unique<TDisplayFile>(MakeFile("two", kArchive, 0, 45000.0, "c:\\A\\")));
    all->Add(std::make_unique<TDisplayFile>(MakeFile("sub", kDirectory, 0, 45000.0, "C:\\a\\")));
    all->Add(std::make_unique<TDisplayFile>(MakeFile("three", kArchive, 0, 45000.0, "C:\\b\\")));
    m_view->SetAllFiles(std::move(all));
    m_view->MakeDisplayFileList();
    m_view->active = "one";
    m_view->MarkCurrentPath(true);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(SelectionGui, MarkingAThousandFilesNotifiesOnce)
{
    std::vector<std::pair<std::string, uint32_t>> files{{"..", kDirectory}};
    for (int i = 0; i < 1000; ++i)
        files.emplace_back("f" + std::to_string(i), kArchive);
    Show(files);
    m_view->MarkFiles(true);
    EXPECT_EQ(m_view->selectionChanges, 1);
    EXPECT_EQ(Selected().size(), 1000u);
    // The range includes both ends: 10 to 19 is ten entries, which leaves 1000 - 10 = 990 selected
    // and adds one notification to the first.
    m_view->MarkFiles(10, 19, false);
    EXPECT_EQ(m_view->selectionChanges, 2);
    EXPECT_EQ(Selected().size(), 990u);
}

TEST_F(SelectionGui, ASavedSelectionComesBackByNameThroughAFileAndTheClipboard)
{
    m_view->MarkGroup("photo.*", true);
    m_view->SaveSelection();
    EXPECT_EQ(m_view->SavedSelection(), (std::vector<std::string>{"Photo.JPG", "photo.png"}));
    // A reload gives new display files; the names find them, in every folder of a flat list.
    Show({{"..", kDirectory}, {"photo.png", kArchive}, {"other", kArchive}});
    auto all = std::make_unique<TDisplayFiles>(true);
    for (const char* path : {"C:\\a\\", "C:\\b\\"})
        all->Add(std::make_unique<TDisplayFile>(MakeFile("photo.png", kArchive, 0, 45000.0, path)));
    all->Add(std::make_unique<TDisplayFile>(MakeFile("other", kArchive, 0, 45000.0, "C:\\a\\")));
    m_view->SetAllFiles(std::move(all));
    m_view->MakeDisplayFileList();
    // Photo.JPG was saved too but is no longer listed, and is passed over. The name photo.png
    // flags a file in both folders, still with a single notification.
    m_view->RestoreSelection();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"photo.png", "photo.png"}));
    EXPECT_EQ(m_view->selectionChanges, 1);

    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps test runs going on at the same time from sharing the file. GetTempPathA
    // returns a path ending in a backslash, so the name can be appended directly.
    const std::string file = std::string(temp) + "ravlen-selection-" + std::to_string(::GetCurrentProcessId()) + ".txt";
    m_view->SaveSelectionToFile(file);
    // Without this the flags left by RestoreSelection would satisfy the check even if loading did
    // nothing.
    Clear();
    m_view->LoadSelectionFromFile(file);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"photo.png", "photo.png"}));
    // Removed here not just to tidy up: the next load needs this same path to be missing.
    std::filesystem::remove(file);
    // A missing file asks the dialog; cancelled, the selection stays.
    int asked = 0;
    TFileViewServices services;
    services.showOpenDialog = [&asked](TFileDialogParams& params)
    {
        ++asked;
        EXPECT_EQ(params.defaultExt, ".txt");
        EXPECT_EQ(params.filter, "*.txt|*.txt");
        return false;
    };
    SetFileViewServices(services);
    m_view->LoadSelectionFromFile(file);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Selected().size(), 2u);

    // One name per line. Loading replaces the selection: both photo.png flags go, "other" is set,
    // and "none", which matches no file, is ignored.
    ASSERT_TRUE(framework::SetClipboardText("other\r\nnone\r\n"));
    m_view->LoadSelectionFromClipboard();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"other"}));
}

// With nothing selected the cursor file stands in, but the folder variant returns an empty list
// for it because README is no folder.
TEST_F(SelectionGui, CommandsGetTheSelectionOrTheCursorFile)
{
    m_view->active = "README";
    std::unique_ptr<TFiles> files = m_view->CloneSelectedOrActiveFiles();
    ASSERT_EQ(files->GetCount(), 1);
    EXPECT_EQ(files->GetItem(0)->GetName(), "README");
    EXPECT_EQ(files->GetPath(), "C:\\dir\\");
    EXPECT_EQ(m_view->CloneSelectedOrActiveDirectories()->GetCount(), 0);
    m_view->MarkGroup("*", true);
    // Five files are selected, one of them a folder; CloneFiles below takes the whole list and so
    // counts ".." as the sixth.
    EXPECT_EQ(m_view->CloneSelectedOrActiveFiles()->GetCount(), 5);
    EXPECT_EQ(m_view->CloneSelectedDirectories()->GetCount(), 1);
    EXPECT_EQ(m_view->CloneFiles()->GetCount(), 6);
    m_view->SetFlatView(true);
    EXPECT_TRUE(m_view->CloneSelectedOrActiveFiles()->GetFlat());
    m_view->SetFlatView(false);

    // A list of ".." alone gives nothing.
    Show({{"..", kDirectory}});
    m_view->active = "..";
    // The cursor on ".." doesn't make it a target, so a command receives an empty list rather than
    // the parent folder.
    EXPECT_EQ(m_view->CloneSelectedOrActiveFiles()->GetCount(), 0);
    EXPECT_EQ(m_view->CloneSelectedOrActiveDirectories()->GetCount(), 0);
}

TEST_F(SelectionGui, FolderSizesArriveFromTheSpaceCalculator)
{
    // The raw pointer is kept to set up the fake, while the reference below holds the source.
    auto* source = new TListingSource;
    const IFileSourceRef sourceRef(source);
    source->SetNames({"d_one", "d_two", "d_broken", "file"});
    // d_broken gets no size here, and d_two gets zero, which the view must show as
    // kFolderSizeEmpty and not as a plain 0.
    source->sizes = {{"d_one", 100}, {"d_two", 0}};
    m_settings.listFilesInThread = false;
    THeadlessView& view = TFileView::CreateNew<THeadlessView>(m_form, sourceRef, "C:\\dir\\", {vfNoWatch});
    view.SetSorting(Sorting({fsfName}, sdAscending));
    ASSERT_NE(view.FindFileByName("d_one"), nullptr);
    view.CalculateSpaceOfAllDirectories();
    ASSERT_TRUE(PumpUntil([&] { return view.GetRunningWorkerKind() == fvwtNone; }));
    // The end of the worker and the arrival of the size are waited for separately, with messages
    // pumped in both waits.
    ASSERT_TRUE(PumpUntil([&] { return view.FindFileByName("d_one")->FSFile()->GetSize() == 100; }));
    EXPECT_EQ(view.FindFileByName("d_two")->FSFile()->GetSize(), kFolderSizeEmpty);
    // The worker finished having sized more than one folder: re-sorted and filtered again.
    EXPECT_EQ(Names(view.Files()).size(), 5u);
    // One folder alone, and a file: nothing is queued for a file.
    view.CalculateSpace(view.FindFileByName("file"));
    EXPECT_EQ(view.GetRunningWorkerKind(), fvwtNone);
    // TearDown destroys just the fixture's own view, so this second one has to be removed here.
    m_form.DestroyComponent(view);
}

} // namespace
