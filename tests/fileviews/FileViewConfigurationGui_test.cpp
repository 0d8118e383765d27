/*
 * Saves file views to an XML node, builds new views from it and checks which parts of the history
 * and sorting survive. The fixture lends the views its own settings and a real folder tree, since
 * a saved local path that has vanished is replaced when a view is built. A round trip fills a
 * view's history, writes it with SaveConfiguration, reads it back with CreateFromConfig and
 * compares indexes and paths. The last test leaves the XML aside and counts how often a source is
 * listed when the sorting changes.
 */
#include "ViewTestSupport.h"
#include "filesources/VfsModuleList.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/XmlConfig.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using namespace fileviewstest;

class FileViewConfigurationGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // Lists are made within the call, so the tests can read the result of a sorting change at
        // once, without pumping messages.
        m_settings.listFilesInThread = false;
        SetFileViewSettings(&m_settings);
        m_form.SetClientSize(400, 300);
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        // GetTempPathA ends its result with a backslash and m_folder keeps one too, so names are
        // appended straight to it. The process id keeps test programs running side by side out of
        // each other's folders.
        m_folder = std::string(temp) + "ravlen-viewcfg-" + std::to_string(::GetCurrentProcessId()) + "\\";
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder + "a\\b");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_folder);
        // The registered pointer leads into this fixture, so it is dropped before m_settings is
        // destroyed.
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
    }

    config::TMainSettings m_settings;
    framework::Form m_form;
    std::string m_folder;
};

TEST_F(FileViewConfigurationGui, TheNodeKeepsSortingsAndLocalFoldersOnly)
{
    const IFileSourceRef local(filesources::TFileSystemFileSource::GetSharedInstance().Get());
    const IFileSourceRef archive = MakeSource("C:\\pack.zip");
    THeadlessView& view = TFileView::CreateNew<THeadlessView>(m_form, local, m_folder, {vfNoWatch});
    view.SetSorting({TFileSorting{{fsfExtension, fsfName}, sdDescending}, TFileSorting{{fsfSize}, sdAscending}});
    view.SetCurrentPath(m_folder + "a\\");
    view.active = "b";
    view.SetCurrentPath(m_folder + "a\\b\\");
    // The archive becomes entry 1, between local entries 0 and 2. Leaving it out on saving shifts
    // the current entry from 2 to 1, which the loaded view has to reflect.
    view.AddToHistory(archive, "\\");
    view.AddToHistory(local, m_folder);
    view.MutableHistory().AddPath(m_folder + "a\\");
    // The current path is the first of the last entry's two.
    view.MutableHistory().SetIndexes(2, 0);

    foundation::TXmlConfig config;
    xml::Element* node = config.LocateNode(config.GetRootNode(), "View", true);
    view.SaveConfiguration(config, node, true);
    const std::string saved = config.SaveToString();
    EXPECT_EQ(config.ReadString(node, "Sortings/Sorting/Direction", ""), "2");
    EXPECT_EQ(saved.find("pack.zip"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Filename=\"b\""), std::string::npos) << saved;
    EXPECT_EQ(config.ReadAttr(node, "History/Entry/FileSource/Type", ""), "FileSystem");

    THeadlessView& loaded = TFileView::CreateFromConfig<THeadlessView>(m_form, config, node, {vfNoWatch});
    EXPECT_EQ(loaded.Sortings(), view.Sortings());
    ASSERT_EQ(loaded.GetFileSourcesCount(), 2);
    EXPECT_EQ(loaded.GetPathsCount(0), 3);
    EXPECT_EQ(loaded.GetPath(0, 2), m_folder + "a\\b\\");
    EXPECT_EQ(loaded.History().Filename(0, 1), "b");
    EXPECT_EQ(loaded.GetCurrentFileSourceIndex(), 1);
    EXPECT_EQ(loaded.GetCurrentPathIndex(), 0);
    EXPECT_EQ(loaded.GetCurrentPath(), m_folder);

    // Without history: one path an entry, the current one for the current entry, no names.
    view.SaveConfiguration(config, node, false);
    // The same node is written again, so a name left from the fuller save would show up here as
    // well.
    const std::string brief = config.SaveToString();
    EXPECT_EQ(brief.find("Filename"), std::string::npos) << brief;
    THeadlessView& single = TFileView::CreateFromConfig<THeadlessView>(m_form, config, node, {vfNoWatch});
    ASSERT_EQ(single.GetFileSourcesCount(), 2);
    EXPECT_EQ(single.GetPathsCount(0), 1);
    EXPECT_EQ(single.GetPath(0, 0), m_folder + "a\\b\\");
    EXPECT_EQ(single.GetPath(1, 0), m_folder);
    m_form.DestroyComponent(single);
    m_form.DestroyComponent(loaded);
    m_form.DestroyComponent(view);
}

// A place of a registered kind (as the recycle bin is) is kept and comes back as a source of its
// class; a source no kind makes again (an archive) is left out.
class TPlaceLikeSource final : public filesources::TFileSource
{
public:
    TPlaceLikeSource()
        : TFileSource("TPlaceLikeSource")
    {
    }
};

TEST_F(FileViewConfigurationGui, PlacesOfARegisteredKindComeBackAfterARestart)
{
    filesources::TVfsModule module;
    module.Name = "Place like";
    module.ClassName = "TPlaceLikeSource";
    module.Create = [] { return IFileSourceRef(new TPlaceLikeSource()); };
    module.Visible = false;
    // Nothing here removes the module again, so a repeated run in the same process finds it
    // registered and doesn't add a second one.
    if (!filesources::VfsModuleList().FindSourceClassByName("TPlaceLikeSource"))
        filesources::VfsModuleList().Add(std::move(module));

    const IFileSourceRef local(filesources::TFileSystemFileSource::GetSharedInstance().Get());
    THeadlessView& view = TFileView::CreateNew<THeadlessView>(m_form, local, m_folder, {vfNoWatch});
    view.AddToHistory(IFileSourceRef(new TPlaceLikeSource()), "\\\\\\Place\\");
    view.AddToHistory(MakeSource("C:\\pack.zip"), "\\");
    view.AddToHistory(local, m_folder + "a\\");
    foundation::TXmlConfig config;
    xml::Element* node = config.LocateNode(config.GetRootNode(), "View", true);
    view.SaveConfiguration(config, node, true);
    const std::string saved = config.SaveToString();
    EXPECT_NE(saved.find("Type=\"TPlaceLikeSource\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("pack.zip"), std::string::npos) << saved;

    THeadlessView& loaded = TFileView::CreateFromConfig<THeadlessView>(m_form, config, node, {vfNoWatch});
    ASSERT_EQ(loaded.GetFileSourcesCount(), 3);
    EXPECT_EQ(loaded.History().FileSource(1)->IsClass<TPlaceLikeSource>(), true);
    EXPECT_EQ(loaded.GetPath(1, 0), "\\\\\\Place\\");
    EXPECT_EQ(loaded.GetCurrentPath(), m_folder + "a\\");
    m_form.DestroyComponent(loaded);
    m_form.DestroyComponent(view);
}

TEST_F(FileViewConfigurationGui, MalformedPartsAreSkippedAndAVanishedFolderGivesItsParent)
{
    foundation::TXmlConfig config;
    const std::string gone = m_folder + "a\\b\\gone\\deeper\\";
    // Only the sorting with direction 1 and function 0 remains: x drops its whole element, while y
    // drops just that function. In the history, the unknown type and the empty path each cost
    // their entry, which leaves the third as entry 0.
    config.LoadFromString("<Root><View><Sortings>"
                          "<Sorting><Direction>x</Direction><Function>1</Function></Sorting>"
                          "<Sorting><Direction>1</Direction><Function>0</Function><Function>y</Function></Sorting>"
                          "<Other/></Sortings><History>"
                          "<Entry><FileSource Type=\"Unknown\"/><Paths><Path>C:\\</Path></Paths></Entry>"
                          "<Entry><FileSource Type=\"FileSystem\"/><Paths><Path></Path></Paths></Entry>"
                          "<Entry Active=\"True\"><FileSource Type=\"FileSystem\"/><Paths><Path>" +
                          gone + "</Path></Paths></Entry></History></View></Root>");
    xml::Element* node = config.LocateNode(config.GetRootNode(), "View", false);
    THeadlessView& view = TFileView::CreateFromConfig<THeadlessView>(m_form, config, node, {vfNoWatch});
    EXPECT_EQ(view.Sortings(), Sorting({fsfName}, sdAscending));
    ASSERT_EQ(view.GetFileSourcesCount(), 1);
    EXPECT_EQ(view.GetCurrentPath(), m_folder + "a\\b\\");
    // The saved path stays at index 0 and the folder found comes after it, so climbing extends the
    // history instead of rewriting it.
    ASSERT_EQ(view.GetPathsCount(0), 2);
    EXPECT_EQ(view.GetPath(0, 0), gone);
    m_form.DestroyComponent(view);
}

TEST_F(FileViewConfigurationGui, SortingReloadsOnlyForPropertiesTheSourceMustRetrieve)
{
    TDiskSource* disk = new TDiskSource;
    const IFileSourceRef diskRef(disk);
    // Names and sizes run in opposite orders: name order a, b turns into size order b, a, so a
    // sort that did nothing would show.
    disk->Put("b", kArchive, 1);
    disk->Put("a", kArchive, 2);
    disk->retrievable = {fpType};
    THeadlessView& view = TFileView::CreateNew<THeadlessView>(m_form, diskRef, "C:\\dir\\", {vfNoWatch});
    view.SetSorting(Sorting({fsfName}, sdAscending));
    const int listings = disk->listings;
    EXPECT_EQ(Names(view.Files()), (std::vector<std::string>{"..", "a", "b"}));
    // Sizes come with the listing: re-sorted in place.
    view.SetSorting(Sorting({fsfSize}, sdAscending));
    EXPECT_EQ(disk->listings, listings);
    EXPECT_EQ(Names(view.Files()), (std::vector<std::string>{"..", "b", "a"}));
    // The type must be retrieved: one reload, with the builder asking for it.
    view.SetSorting(Sorting({fsfType}, sdAscending));
    EXPECT_EQ(disk->listings, listings + 1);
    EXPECT_EQ(view.SortingProperties(), TFilePropertiesTypes{fpType});
    // Turning the direction round needs no new property, so the types from the reload are sorted
    // again without a listing.
    view.SetSorting(Sorting({fsfType}, sdDescending));
    EXPECT_EQ(disk->listings, listings + 1);

    // The same filter twice: the shown list is made once.
    TSearchFilterOptions options;
    view.displayChanges = 0;
    view.SetFileFilter("a", options);
    view.SetFileFilter("a", options);
    EXPECT_EQ(view.displayChanges, 1);
    m_form.DestroyComponent(view);
}

} // namespace
