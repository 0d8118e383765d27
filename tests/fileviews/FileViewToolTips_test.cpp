/*
 * Checks the text shown when the mouse rests on a file, built from the program's own hint
 * templates, the system's tip, or the file's properties when its source gives no direct access.
 * The first tests call GetFileInfoToolTip with a small fake source and a replaced system tip
 * function, and compare whole texts. The later ones load, save, export and sort the template list,
 * using a checksum over its texts to prove that nothing was lost. The system tip function, the log
 * file name and the program-wide list are shared state, so tests set them back.
 */
#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "config/Crc32.h"
#include "config/FileServices.h"
#include "config/MainConfig.h"
#include "filesources/DefaultFilePropertyFormatter.h"
#include "filesources/File.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSource.h"
#include "fileviews/FileViewToolTips.h"
#include "fileviews/FileViewsTestSupport.h"
#include "foundation/DebugLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fileviewstest
{
namespace
{

// A local folder (direct access) or the inside of an archive (none).
class TToolTipSource : public TFileSource
{
public:
    explicit TToolTipSource(bool directAccess)
        : TFileSource("TToolTipSource")
        , m_directAccess(directAccess)
    {
    }
    TFileSourceProperties GetProperties() const override
    {
        // This one property decides between templates with system tips and the plain property
        // lines.
        return m_directAccess ? TFileSourceProperties{fspDirectAccess} : TFileSourceProperties{};
    }

private:
    bool m_directAccess;
};

// ">Documents" accepts the files with the extension "doc".
class TTemplates : public config::ISearchTemplateList
{
    class TTemplate : public config::ISearchTemplate
    {
    public:
        std::unique_ptr<ISearchTemplate> Clone() const override { return std::make_unique<TTemplate>(); }
        bool CheckFile(const config::IFileInfo& file) const override { return file.GetExtension() == "doc"; }
    };

public:
    const config::ISearchTemplate* TemplateByName(std::string_view name) const override
    {
        return name == "Documents" ? &m_template : nullptr;
    }

private:
    TTemplate m_template;
};

std::unique_ptr<THintItem> Item(std::string name, std::string mask, std::string hint)
{
    auto item = std::make_unique<THintItem>();
    item->Name = std::move(name);
    item->Mask = std::move(mask);
    item->Hint = std::move(hint);
    return item;
}

class FileViewToolTipsTest : public ::testing::Test
{
protected:
    // Hints here call functions such as GETFILENAME, so the function list is filled before a test
    // formats one.
    void SetUp() override { FillFileFunctionList(); }
    // A test's replacement may capture its local variables by reference, so it must not stay
    // installed once the test is over.
    void TearDown() override { SetShellInfoTipFunction(nullptr); }

    // Builds a tip for a file of 2048 bytes with the given name, using the fixture's hint list and
    // search templates; a test changes toolTips first and then asks.
    std::string Tip(std::string_view name, int32_t mode, bool directAccess = true)
    {
        TToolTipSource source(directAccess);
        // The source lives on the stack; this extra reference keeps the count above zero when
        // others take and give back theirs during the call.
        source.AddRef();
        auto file = MakeFile(name, kArchive, 2048, 45000.0);
        const std::string tip = GetFileInfoToolTip(source, *file, mode, toolTips, &templates);
        return tip;
    }

    TFileInfoToolTip toolTips;
    TTemplates templates;
};

// Order in the list decides. letter.doc fits both ">Documents" and "*" and gets the text of the
// earlier item, while photo.png falls through to "*". README.MD matches "*.md", so case is
// ignored.
TEST_F(FileViewToolTipsTest, FirstMatchingTemplateGivesTheTextAndBackslashNBreaksTheLine)
{
    toolTips.AddHintItem(Item("Documents", ">Documents", "Document [RV().GETFILENAME{}]"));
    // The hint holds a backslash and the letter n as two characters; the tip shows a carriage
    // return and line feed in their place.
    toolTips.AddHintItem(Item("Texts", "*.txt;*.md", "Text: [RV().GETFILENAME{}]\\nsecond line"));
    toolTips.AddHintItem(Item("Everything", "*", "Any file"));
    // A template that names no known search template matches by its mask text itself.
    toolTips.InsertHintItem(0, Item("Odd", ">Missing", "never"));
    const struct
    {
        const char* name;
        const char* tip;
    } cases[] = {
        {"a.txt", "Text: a.txt\r\nsecond line"},
        {"README.MD", "Text: README.MD\r\nsecond line"},
        {"letter.doc", "Document letter.doc"},
        {"photo.png", "Any file"},
        {">Missing", "never"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tip(c.name, 3), c.tip) << c.name;

    toolTips.Clear();
    toolTips.AddHintItem(Item("Texts", "*.txt", "first"));
    // With no matching item, and no system tip in mode 3, the result is an empty text.
    EXPECT_EQ(Tip("a.png", 3), "");
}

// Mode 0 puts the program's tip before the system's and mode 1 after it. Mode 2 uses the system's
// just when no template matches, mode 3 leaves it out, and mode 4 takes nothing else.
TEST_F(FileViewToolTipsTest, ModesMixTheProgramsAndTheSystemsTips)
{
    std::string askedFolder;
    std::string askedName;
    // Stands in for the system, so results don't depend on the machine. It records its arguments,
    // and returns an empty text for silent.txt to test the joining of lines.
    SetShellInfoTipFunction(
        [&](const std::string& folder, const std::string& name)
        {
            askedFolder = folder;
            askedName = name;
            return name == "silent.txt" ? std::string() : std::string("System tip");
        });
    toolTips.AddHintItem(Item("Texts", "*.txt", "Program tip"));
    const struct
    {
        int32_t mode;
        const char* name;
        const char* tip;
    } cases[] = {
        {0, "a.txt", "Program tip\r\nSystem tip"},
        {0, "a.png", "System tip"},
        {1, "a.txt", "System tip\r\nProgram tip"},
        {1, "a.png", "System tip"},
        {2, "a.txt", "Program tip"},
        {2, "a.png", "System tip"},
        {3, "a.txt", "Program tip"},
        {3, "a.png", ""},
        {4, "a.txt", "System tip"},
        // Without a system tip no empty line is left behind.
        {0, "silent.txt", "Program tip"},
        {1, "silent.txt", "Program tip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tip(c.name, c.mode), c.tip) << "mode " << c.mode << " " << c.name;
    // The loop ended with silent.txt, so one more call is made to leave known arguments behind.
    // The folder arrives with its closing backslash, apart from the name.
    Tip("a.txt", 4);
    EXPECT_EQ(askedFolder, "C:\\dir\\");
    EXPECT_EQ(askedName, "a.txt");
}

// Both a system tip and a template for every file are set up, so their absence from the result
// shows that neither is used for such a source, whichever of the tested modes is asked for.
TEST_F(FileViewToolTipsTest, FileWithoutDirectAccessGetsItsPropertiesInstead)
{
    SetShellInfoTipFunction([](const std::string&, const std::string&) { return std::string("System tip"); });
    toolTips.AddHintItem(Item("Everything", "*", "Program tip"));
    TToolTipSource source(false);
    source.AddRef();
    auto file = MakeFile("inside.txt", kArchive, 2048, 45000.0);
    file->SetCompressedSizeProperty(TFileCompressedSizeProperty::CreateWithSize(512));
    // The expected lines come from the properties themselves, so the test holds for whatever way
    // the formatter writes dates and sizes.
    const auto line = [](const TFileProperty& property)
    { return property.GetDescription() + ": " + property.Format(DefaultFilePropertyFormatter()); };
    for (const int32_t mode : {0, 3, 4})
        EXPECT_EQ(GetFileInfoToolTip(source, *file, mode, toolTips, nullptr),
                  line(*file->GetModificationTimeProperty()) + "\r\n" + line(*file->GetSizeProperty()) + "\r\n" +
                      line(*file->GetCompressedSizeProperty()));
    // Both sides above are built by the same helper, so this fixes one label as literal text.
    EXPECT_NE(line(*file->GetSizeProperty()).find("Size: "), std::string::npos);

    // A time of zero and sizes not known are left out.
    file->GetModificationTimeProperty()->SetValue(0);
    file->GetSizeProperty()->SetIsValid(false);
    EXPECT_EQ(GetFileInfoToolTip(source, *file, 0, toolTips, nullptr), line(*file->GetCompressedSizeProperty()));
    // With the last property gone the tip is empty, with no stray line breaks.
    file->GetCompressedSizeProperty()->SetIsValid(false);
    EXPECT_EQ(GetFileInfoToolTip(source, *file, 0, toolTips, nullptr), "");
}

// Four entries cover the cases: a field without a Hint element is skipped and logged, an element
// with another tag is passed over silently, and a Hint element that is present but empty is
// accepted. That leaves "One" and "Two".
TEST_F(FileViewToolTipsTest, EntryWithoutHintIsSkippedWithOneDebugLogLine)
{
    const std::filesystem::path log = std::filesystem::temp_directory_path() / "ravlen-tooltips-test.log";
    // A log left by an earlier run could add lines and spoil the count below.
    std::filesystem::remove(log);
    foundation::TRVLogger::Instance().SetFileName(log.string());
    foundation::TXmlConfig config;
    config.LoadFromString("<?xml version=\"1.0\"?><ravlen><ToolTips><CustomFields>"
                          "<CustomField><Name>One</Name><Mask>*.txt</Mask><Hint>first</Hint></CustomField>"
                          "<CustomField><Name>No hint</Name><Mask>*.doc</Mask></CustomField>"
                          "<Other><Name>x</Name><Mask>*</Mask><Hint>y</Hint></Other>"
                          "<CustomField><Name>Two</Name><Mask>*.md</Mask><Hint></Hint></CustomField>"
                          "</CustomFields></ToolTips></ravlen>");
    // Loading must replace the list; were it to append, this item would come first and the size
    // would be three.
    toolTips.AddHintItem(Item("stale", "*", "gone after loading"));
    toolTips.Load(config, config.LocateNode(config.GetRootNode(), "ToolTips", false));
    foundation::TRVLogger::Instance().SetFileName("");
    ASSERT_EQ(toolTips.HintItemList().size(), 2u);
    EXPECT_EQ(toolTips.GetHintItem(0).Name, "One");
    EXPECT_EQ(toolTips.GetHintItem(1).Name, "Two");
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    // Other messages may share the log, so just the lines about invalid entries are counted.
    for (std::string line; std::getline(text, line);)
        if (line.find("Invalid entry") != std::string::npos)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Invalid entry in configuration: ToolTips/CustomFields/CustomField."), std::string::npos)
        << lines[0];
    // Windows refuses to delete a file that this stream still holds open.
    in.close();
    std::filesystem::remove(log);
}

// The signature is a running checksum from a start value over name, mask and hint of each item in
// order. Once it is known, a single comparison after each way of storing proves that all texts and
// their order survived.
TEST_F(FileViewToolTipsTest, ListTravelsThroughTheMainConfigurationAndItsSignatureFollowsChanges)
{
    // The characters <&> must be escaped in XML, and the backslash with n must stay two characters
    // when stored.
    toolTips.AddHintItem(Item("Texts", "*.txt", "Text [RV().GETFILESIZE{}]\\n<&>"));
    toolTips.AddHintItem(Item("Empty mask", "", "hint"));
    uint32_t expected = config::UpdateCrc32(7, "Texts");
    expected = config::UpdateCrc32(expected, "*.txt");
    expected = config::UpdateCrc32(expected, "Text [RV().GETFILESIZE{}]\\n<&>");
    expected = config::UpdateCrc32(expected, "Empty mask");
    // The hint follows the name directly: the second item's mask is empty and adds nothing to the
    // checksum.
    expected = config::UpdateCrc32(expected, "hint");
    EXPECT_EQ(toolTips.ComputeSignature(7), expected);

    // The program's list through the main configuration, over a file that held other templates.
    config::ConfigChainHooks hooks;
    InstallFileInfoToolTips(hooks);
    config::MainConfigContext context;
    // The context keeps a pointer into hooks, so hooks has to outlive both the saving and the
    // loading.
    context.owners = &hooks.owners;
    config::TMainSettings settings;
    foundation::TXmlConfig saved;
    // Saving must remove this old entry; if it were kept, the reread list would hold three items
    // instead of two.
    saved.LoadFromString("<?xml version=\"1.0\"?><ravlen><ToolTips><CustomFields><CustomField><Name>old</Name>"
                         "<Mask>*</Mask><Hint>old</Hint></CustomField></CustomFields></ToolTips></ravlen>");
    gFileInfoToolTip().Assign(toolTips);
    config::SaveMainConfig(saved, settings, context);
    // Emptied so that the items checked below can come from the loading alone.
    gFileInfoToolTip().Clear();
    foundation::TXmlConfig reread;
    // Passing through text, and not the same document object, tests the escaping as well.
    reread.LoadFromString(saved.SaveToString());
    config::LoadMainConfig(reread, settings, context);
    EXPECT_EQ(gFileInfoToolTip().ComputeSignature(7), expected);
    ASSERT_EQ(gFileInfoToolTip().HintItemList().size(), 2u);
    EXPECT_EQ(gFileInfoToolTip().GetHintItem(0).Hint, "Text [RV().GETFILESIZE{}]\\n<&>");
    EXPECT_EQ(gFileInfoToolTip().GetHintItem(1).Mask, "");

    // Export and import keep it too.
    config::TMemoryConfigFiles files;
    ASSERT_TRUE(toolTips.SaveToFile("tips.xml", files));
    TFileInfoToolTip imported;
    ASSERT_TRUE(imported.LoadFromFile("tips.xml", files));
    EXPECT_EQ(imported.ComputeSignature(7), expected);
    // A failed load reports false and leaves the list as it was, still with its two items.
    EXPECT_FALSE(imported.LoadFromFile("missing.xml", files));
    EXPECT_EQ(imported.HintItemList().size(), 2u);

    // Any change of a text changes the signature; sorting is by name, byte-wise.
    toolTips.GetHintItem(1).Hint = "hint!";
    EXPECT_NE(toolTips.ComputeSignature(7), expected);
    toolTips.AddHintItem(Item("apple", "*", "x"));
    // Capitals come before small letters in byte order: E is 0x45, T is 0x54 and a is 0x61, so
    // "apple" ends up last.
    toolTips.Sort();
    EXPECT_EQ(toolTips.GetHintItem(0).Name, "Empty mask");
    EXPECT_EQ(toolTips.GetHintItem(1).Name, "Texts");
    EXPECT_EQ(toolTips.GetHintItem(2).Name, "apple");
    // The list belongs to the whole program, so it is emptied for the tests that follow.
    gFileInfoToolTip().Clear();
}

} // namespace
} // namespace fileviewstest
