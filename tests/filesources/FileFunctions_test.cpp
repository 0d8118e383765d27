/*
 * Checks how a reference such as RV().GETFILESIZE{KILO} becomes a file's text. The tests follow
 * the path a format text takes: a reference is split into parts, its function is looked up, the
 * property is read or retrieved, and the result replaces the bracketed reference. A small file
 * source counts its retrievals, so a test can tell a property the file carried from one fetched on
 * request. The fixture fills the function list and resets the global settings before each test, so
 * tests change settings without putting them back. The insert menu test closes the circle by
 * producing references in the same syntax.
 */
#include "filesources/DefaultFilePropertyFormatter.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceSettings.h"
#include "foundation/SizeFormat.h"
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

namespace
{

using namespace filesources;

// Retrieves sizes on request and may show display names of its own.
class TFunctionsTestSource : public TFileSource
{
public:
    TFunctionsTestSource()
        : TFileSource("TFunctionsTestSource")
    {
    }
    // Only the size is offered, so a file made without one is the case that leads to
    // RetrieveProperties.
    TFilePropertiesTypes GetRetrievableFileProperties() const override { return {fpSize}; }
    void RetrieveProperties(TFile& file, const TFilePropertiesTypes& types, const std::vector<std::string>&) override
    {
        // Counted before the types are looked at, so a request for other properties would show as
        // well.
        ++retrievals;
        if (types.Contains(fpSize))
            file.SetSizeProperty(TFileSizeProperty::CreateWithSize(4096));
    }
    // An empty result means the source has no display name, and GETFILENAME then uses the file's
    // own name. With displayName "shown", a.txt would give "shown|a.txt".
    std::string GetDisplayFileName(const TFile& file) const override
    {
        return displayName.empty() ? std::string() : displayName + "|" + file.GetName();
    }

    int retrievals = 0;
    std::string displayName;
};

class FileFunctionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Runs again for each test in the same process, while a test below expects exactly
        // kFileFunctionCount entries, so filling a second time must not append to the list.
        FillFileFunctionList();
        g_fileSourceSettings = TFileSourceSettings();
    }

    // The file carries a name and Windows attributes only; size, times, owner and comment stay
    // absent until a test sets them. Attribute 0x20 is a plain archive file, 0x10 a directory and
    // 0x400 a reparse point.
    std::unique_ptr<TFile> MakeFile(std::string_view name, uint32_t attributes = 0x20)
    {
        auto file = std::make_unique<TFile>("C:\\dir\\");
        file->SetName(name);
        file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(attributes));
        return file;
    }

    // Builds "RV().GETFILESIZE{KILO}" from "GETFILESIZE" and "KILO". Without retrieve, the result
    // rests on what the file already carries.
    std::string Rv(std::string_view function, std::string_view modifier, TFile& file, bool retrieve = false)
    {
        return FormatFileFunction("RV()." + std::string(function) + "{" + std::string(modifier) + "}", file, *m_source,
                                  retrieve);
    }

    rtl::RefPtr<TFunctionsTestSource> m_source = rtl::MakeRef<TFunctionsTestSource>();
};

TEST_F(FileFunctionsTest, ReferenceParts)
{
    struct Case
    {
        std::string_view reference, module, argument, function, modifier;
    };
    for (const Case& c : std::vector<Case>{
             {"RV().GETFILESIZE{KILO}", "RV", "", "GETFILESIZE", "KILO"},
             {"Plugin(exif).Width{px}", "Plugin", "exif", "Width", "px"},
             {"RV().GETFILENAME", "RV", "", "", ""},             // without braces no function is named
             {"GETFILENAME{x}", "", "", "", "x"},                // no module
             {"RV(.GETFILENAME{}", "RV", "", "GETFILENAME", ""}, // an unmatched "("
             {"RV().GETFILESIZE{KILO", "RV", "", "GETFILESIZE", ""},
         })
    {
        EXPECT_EQ(GetModName(c.reference), c.module) << c.reference;
        // For "Plugin(exif).Width{px}" GetModFunctionName gives the text in parentheses, "exif",
        // GetModFunctionParams gives "Width" and GetModFunctionResult gives "px". Callers must go
        // by these results.
        EXPECT_EQ(GetModFunctionName(c.reference), c.argument) << c.reference;
        EXPECT_EQ(GetModFunctionParams(c.reference), c.function) << c.reference;
        EXPECT_EQ(GetModFunctionResult(c.reference), c.modifier) << c.reference;
    }
}

TEST_F(FileFunctionsTest, FunctionsByNameAndTheirProperties)
{
    EXPECT_EQ(GetFileFunctionByName("RV().GETFILENAME{}"), fsfName);
    // Built-in names are found in any case. A plug-in reference gives fsfVariant whatever its
    // field is called, while an unknown module or function gives fsfInvalid.
    EXPECT_EQ(GetFileFunctionByName("rv().getfilecompressedsize{}"), fsfCompressedSize);
    EXPECT_EQ(GetFileFunctionByName("RV().GETNOTHING{}"), fsfInvalid);
    EXPECT_EQ(GetFileFunctionByName("plugin(x).y{}"), fsfVariant);
    EXPECT_EQ(GetFileFunctionByName("LUA(x).y{}"), fsfInvalid);

    EXPECT_EQ(GetFilePropertyTypes(fsfSize), TFilePropertiesTypes({fpSize}));
    EXPECT_TRUE(GetFilePropertyTypes(fsfPath).IsEmpty());
    // The number 130 comes back as the property type with the same number, unlike fsfSize, which
    // is mapped to fpSize.
    EXPECT_EQ(GetFilePropertyTypes(130), TFilePropertiesTypes({static_cast<TFilePropertyType>(130)}));
    EXPECT_EQ(FileFunctionList.Count(), kFileFunctionCount);
    // Entries have the form name=caption. The insert menu shows this one as "Name  (GETFILENAME)".
    EXPECT_EQ(FileFunctionList[0], "GETFILENAME=Name");
}

TEST_F(FileFunctionsTest, SizesMarkersAndModifiers)
{
    auto file = MakeFile("a.bin");
    file->SetSizeProperty(TFileSizeProperty::CreateWithSize(2048));
    // The expected text comes from the formatter itself, so the test checks which unit and how
    // many digits are passed on, not how a size is written. One digit is the default setting.
    const std::string kilo = foundation::FormatFileSize(2048, foundation::fsfKilo, 1);
    EXPECT_EQ(Rv("GETFILESIZE", "KILO", *file), kilo);
    EXPECT_EQ(Rv("GETFILESIZE", "kilo", *file), kilo);
    EXPECT_EQ(Rv("GETFILESIZE", "PERSBYTE", *file),
              foundation::FormatFileSize(2048, foundation::fsfPersonalizedByte, 1));
    // An unknown modifier gives an empty text and does not fall back to the default format, which
    // is what an empty modifier selects.
    EXPECT_EQ(Rv("GETFILESIZE", "LITRE", *file), "");
    EXPECT_EQ(Rv("GETFILESIZE", "", *file), file->GetSizeProperty()->Format(DefaultFilePropertyFormatter()));

    g_fileSourceSettings.fileSizeDigits = 3;
    EXPECT_EQ(Rv("GETFILESIZE", "KILO", *file), foundation::FormatFileSize(2048, foundation::fsfKilo, 3));

    // The value 2048 is still stored, but an invalid size shows nothing.
    file->GetSizeProperty()->SetIsValid(false);
    EXPECT_EQ(Rv("GETFILESIZE", "KILO", *file), "");

    auto folder = MakeFile("dir", 0x10);
    // A folder without a size property still shows a marker, so a missing size is empty only for
    // files.
    EXPECT_EQ(Rv("GETFILESIZE", "", *folder), "<DIR>");
    EXPECT_EQ(Rv("GETFILECOMPRESSEDSIZE", "", *folder), "<DIR>");
    struct Marker
    {
        int64_t size;
        const char* text;
    };
    // In a folder, zero and the negative sizes down to -4 stand for fixed texts, and the KILO
    // modifier does not touch them. The size -5 has no marker and gives an empty text.
    for (Marker m :
         {Marker{0, "<DIR>"}, Marker{-1, "0"}, Marker{-2, "??"}, Marker{-3, "--"}, Marker{-4, "0?"}, Marker{-5, ""}})
    {
        folder->SetSizeProperty(TFileSizeProperty::CreateWithSize(m.size));
        EXPECT_EQ(Rv("GETFILESIZE", "KILO", *folder), m.text) << m.size;
    }

    auto link = MakeFile("ln", 0x400);
    link->SetLinkProperty(std::make_unique<TFileLinkProperty>());
    // The marker depends on this flag in the link property.
    link->GetLinkProperty()->SetIsLinkToDirectory(true);
    EXPECT_EQ(Rv("GETFILESIZE", "", *link), "<LNK>");

    // Not carried: empty without retrieving, fetched with it.
    auto bare = MakeFile("b.bin");
    EXPECT_EQ(Rv("GETFILESIZE", "BYTE", *bare), "");
    EXPECT_EQ(m_source->retrievals, 0);
    // RetrieveProperties stores the 4096 in the file itself, which is why the next call finds it
    // there and the counter stays at 1.
    EXPECT_EQ(Rv("GETFILESIZE", "BYTE", *bare, true), foundation::FormatFileSize(4096, foundation::fsfByte, 1));
    EXPECT_EQ(m_source->retrievals, 1);
    Rv("GETFILESIZE", "BYTE", *bare, true); // carried now: nothing to retrieve
    EXPECT_EQ(m_source->retrievals, 1);
}

TEST_F(FileFunctionsTest, NamesAttributesTimesAndTexts)
{
    auto folder = MakeFile("dir.d", 0x10);
    EXPECT_EQ(Rv("GETFILENAME", "", *folder), "[dir.d]");
    // A folder has no extension to cut off: "dir.d" stays whole within the brackets.
    EXPECT_EQ(Rv("GETFILENAMENOEXT", "", *folder), "[dir.d]");
    g_fileSourceSettings.dirBrackets = false;
    EXPECT_EQ(Rv("GETFILENAME", "", *folder), "dir.d");

    auto file = MakeFile("report.final.txt");
    EXPECT_EQ(Rv("GETFILENAME", "", *file), "report.final.txt");
    // Only the part after the last dot counts as the extension.
    EXPECT_EQ(Rv("GETFILENAMENOEXT", "", *file), "report.final");
    EXPECT_EQ(Rv("GETFILEEXT", "", *file), "txt");
    EXPECT_EQ(Rv("GETFILEPATH", "", *file), "C:\\dir\\");
    EXPECT_EQ(Rv("GETFILEATTR", "", *file), "--a-----");
    EXPECT_EQ(Rv("GETFILEATTR", "OCTAL", *file), "--a-----"); // octal is for Unix attributes only
    // Takes the place of the Windows attributes set by MakeFile. The octal text leaves out the
    // file type, so 0100644 shows as 0644.
    file->SetAttributesProperty(TUnixFileAttributesProperty::CreateWithAttributes(0100644));
    EXPECT_EQ(Rv("GETFILEATTR", "octal", *file), "0644");

    m_source->displayName = "shown";
    EXPECT_EQ(Rv("GETFILENAME", "", *file), "shown|report.final.txt");
    // The extension still comes from the real name, not from the display name.
    EXPECT_EQ(Rv("GETFILEEXT", "", *file), "txt");
    m_source->displayName.clear();

    EXPECT_EQ(Rv("GETFILETIME", "yyyy", *file), "");
    file->SetModificationTimeProperty(
        TFileModificationDateTimeProperty::CreateWithDateTime(rtl::EncodeDate(2021, 3, 4)));
    EXPECT_EQ(Rv("GETFILETIME", "yyyy-mm-dd", *file), "2021-03-04"); // the pattern is upper-cased
    file->GetModificationTimeProperty()->SetIsValid(false);
    EXPECT_EQ(Rv("GETFILETIME", "yyyy", *file), "");

    // One property serves both functions: GETFILEOWNER reads OwnerStr and GETFILEGROUP reads
    // GroupStr.
    auto owner = std::make_unique<TFileOwnerProperty>();
    owner->OwnerStr = "me";
    owner->GroupStr = "staff";
    file->SetOwnerProperty(std::move(owner));
    EXPECT_EQ(Rv("GETFILEOWNER", "", *file), "me");
    EXPECT_EQ(Rv("GETFILEGROUP", "", *file), "staff");
    EXPECT_EQ(Rv("GETFILECOMMENT", "", *file), "");
    auto comment = std::make_unique<TFileCommentProperty>();
    comment->SetValue("a note");
    file->SetCommentProperty(std::move(comment));
    EXPECT_EQ(Rv("GETFILECOMMENT", "", *file), "a note");
    EXPECT_EQ(FormatFileFunction("XX().GETFILENAME{}", *file, *m_source, true), "");
    EXPECT_EQ(Rv("GETNOTHING", "", *file), "");
}

TEST_F(FileFunctionsTest, FormatTexts)
{
    auto file = MakeFile("a.txt");
    struct Case
    {
        std::string_view format, expected;
    };
    // Text outside brackets is copied, and each closed pair is replaced by its result, which is
    // empty for "[]" and "[nothing]". After an unmatched "[" the rest is copied without being
    // evaluated, and a lone "]" is kept.
    for (const Case& c : std::vector<Case>{
             {"Name: [RV().GETFILENAME{}] ([RV().GETFILEEXT{}])", "Name: a.txt (txt)"},
             {"plain text", "plain text"},
             {"[]x[]", "x"},
             {"tail [RV().GETFILENAME{}", "tail RV().GETFILENAME{}"}, // an unmatched "[" stays literal
             {"[RV().GETFILENAME{}][nothing]", "a.txt"},
             {"a]b", "a]b"},
         })
        EXPECT_EQ(FormatFileFunctions(c.format, *file, *m_source), c.expected) << c.format;
}

TEST_F(FileFunctionsTest, PluginFields)
{
    auto file = MakeFile("a.jpg");
    auto variant = TFileVariantProperty::CreateWithName("Plugin(exif).Width{}");
    variant->SetValue(int64_t{640});
    // The reference's full text is the property's name and serves as the key; the lookups below
    // never mention slot 0.
    file->SetProperty(VariantPropertyType(0), std::move(variant));
    // Drawing reads the retrieved property by the reference's text, in any case.
    EXPECT_EQ(FormatFileFunction("PLUGIN(EXIF).WIDTH{}", *file, *m_source, false), "640");
    EXPECT_EQ(FormatFileFunction("PLUGIN(EXIF).Height{}", *file, *m_source, false), "");

    // Retrieving asks the plug-in host, with the parts upper-cased.
    std::vector<std::string> asked;
    // The function keeps a reference to the local asked, so it has to be cleared before the test
    // returns.
    SetContentFieldValueFunction(
        [&](IFileSource&, const TFile&, std::string_view plugin, std::string_view field,
            std::string_view unit) -> TVariant
        {
            asked = {std::string(plugin), std::string(field), std::string(unit)};
            return field == "FLAG" ? TVariant(true) : TVariant(std::string("x"));
        });
    EXPECT_EQ(FormatFileFunctions("[Plugin(exif).Flag{}] [Plugin(exif).Unit{kb}]", *file, *m_source), "True x");
    // Each call overwrites asked, so it holds the parts of the second reference only.
    EXPECT_EQ(asked, (std::vector<std::string>{"EXIF", "UNIT", "KB"}));
    SetContentFieldValueFunction({});
    EXPECT_EQ(FormatFileFunction("Plugin(exif).Flag{}", *file, *m_source, true), "");
}

TEST_F(FileFunctionsTest, InsertMenu)
{
    TContentFieldMenuItem root;
    FillContentFieldMenu(root, {});
    ASSERT_EQ(root.Items.size(), 2u);
    const TContentFieldMenuItem& rv = root.Items[0];
    EXPECT_EQ(rv.Caption, "RV");
    // The items stand in the order of the function numbers, which lets rv.Items[fsfSize] below
    // find the size entry.
    ASSERT_EQ(rv.Items.size(), static_cast<size_t>(kFileFunctionCount));
    EXPECT_EQ(rv.Items[0].Caption, "Name  (GETFILENAME)");
    // The parent and grandparent are passed along because the text needs them: an item directly
    // below RV is a function, one a level deeper is a modifier of its parent.
    EXPECT_EQ(ContentFieldInsertText(rv.Items[0], &rv, &root), "[RV().GETFILENAME{}]");
    const TContentFieldMenuItem& size = rv.Items[fsfSize];
    ASSERT_EQ(size.Items.size(), 13u);
    EXPECT_EQ(size.Items[3].Caption, "K");
    EXPECT_EQ(size.Items[12].Caption, "Personalized terabyte");
    EXPECT_EQ(ContentFieldInsertText(size.Items[3], &size, &rv), "[RV().GETFILESIZE{KILO}]");
    EXPECT_EQ(ContentFieldInsertText(rv.Items[fsfAttr].Items[1], &rv.Items[fsfAttr], &rv), "[RV().GETFILEATTR{OCTAL}]");
    EXPECT_EQ(root.Items[1].Caption, "Plugins");

    const TContentFieldMenuItem plugin{"exif", {}, 0, {}};
    const TContentFieldMenuItem field{"Width", "Width", 1, {}};
    // The unit is inserted by its second member, "px", while "pixels" is only shown.
    const TContentFieldMenuItem unit{"pixels", "px", 2, {}};
    EXPECT_EQ(ContentFieldInsertText(field, &plugin, nullptr), "[Plugin(exif).Width{}]");
    EXPECT_EQ(ContentFieldInsertText(unit, &field, &plugin), "[Plugin(exif).Width{px}]");
}

} // namespace
