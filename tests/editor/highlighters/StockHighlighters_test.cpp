// The stock highlighters over Lexilla and the form files' own, through their line interface: the
// classes' names, filters and default colours, every sample showing every attribute its class lists,
// and real files of the installed packages and of the program read in place: every line styled, and
// styling from any line's kept range giving what styling from the top gives.
#include "editor/highlighters/HighlighterScan.h"
#include "editor/highlighters/Highlighters.h"
#include "editor/highlighters/StockHighlighters.h"
#include "editor/highlighters/SynHighlighterLFM.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace editor::highlighters
{
namespace
{

using namespace testing_support;

std::unique_ptr<framework::TSynCustomHighlighter> Create(framework::TSynCustomHighlighterClass classInfo)
{
    return classInfo->create(nullptr);
}

framework::TSynCustomHighlighterClass FindClass(std::string_view language, bool ex)
{
    for (framework::TSynCustomHighlighterClass classInfo : HighlighterClasses())
    {
        const bool isEx = classInfo->base && !classInfo->base->languageName.empty();
        if (classInfo->languageName == language && isEx == ex)
            return classInfo;
    }
    return nullptr;
}

framework::TSynCustomHighlighterClass ClassNamed(std::string_view language, bool ex = false)
{
    framework::TSynCustomHighlighterClass found = FindClass(language, ex);
    if (!found)
        ADD_FAILURE() << "no class for " << language;
    return found;
}

// The stored name of the attribute at every byte of a text scanned from its top ("" between lines
// and where no token lies).
std::vector<std::string> AttributesOfBytes(framework::TSynCustomHighlighter& highlighter, const std::string& text)
{
    std::vector<std::string> names(text.size());
    highlighter.ResetRange();
    size_t start = 0;
    int number = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        highlighter.SetLine(std::string_view(text).substr(start, end - start), number++);
        while (!highlighter.GetEol())
        {
            const char* token = nullptr;
            int length = 0;
            highlighter.GetTokenEx(token, length);
            framework::TSynHighlighterAttributes* attribute = highlighter.GetTokenAttribute();
            for (int i = 0; i < length; ++i)
                names[start + static_cast<size_t>(highlighter.GetTokenPos() + i)] =
                    attribute ? attribute->StoredName() : "";
            highlighter.Next();
        }
        start = end + 1;
    }
    return names;
}

TEST(StockHighlighters, NamesFiltersAndVariants)
{
    const struct
    {
        const char* language;
        bool ex;
        const char* filter;
    } classes[] = {
        {"XML document", false, nullptr},
        {"HTML document", false, nullptr},
        {"Cascading style sheets", false, nullptr},
        {"INI file", false, nullptr},
        {"Diff File", false, nullptr},
        {"MS-DOS batch language", false, nullptr},
        {"po language files", false, nullptr},
        {"TeX", false, nullptr},
        {"Lazarus Form definition", false, nullptr},
        {"C++", false, nullptr},
        {"Java", false, nullptr},
        {"PHP", false, nullptr},
        {"SQL", false, nullptr},
        {"ObjectPascal", false, nullptr},
        {"Perl", false, nullptr},
        {"Python", false, nullptr},
        {"UNIX Shell Script", false, nullptr},
        {"Diff File", true, "Difference Files (*.diff,*.patch)|*.diff;*.patch"},
        {"INI file", true, "INI Files (*.ini;*.desktop;*.service)|*.ini;*.desktop;*.service"},
        {"ObjectPascal", true, "Pascal Files (*.pas,*.dpr,*.dpk,*.inc,*.pp,*.lpr)|*.pas;*.dpr;*.dpk;*.inc;*.pp;*.lpr"},
        {"po language files", true, "Po Files (*.po,*.pot)|*.po;*.pot"},
    };
    for (const auto& c : classes)
    {
        framework::TSynCustomHighlighterClass classInfo = ClassNamed(c.language, c.ex);
        ASSERT_TRUE(classInfo) << c.language;
        auto highlighter = Create(classInfo);
        EXPECT_EQ(highlighter->LanguageName(), c.language);
        EXPECT_EQ(highlighter->ClassInfo(), classInfo);
        if (c.filter)
        {
            EXPECT_EQ(highlighter->DefaultFilter(), c.filter);
            EXPECT_TRUE(highlighter->InheritsFrom(ClassNamed(c.language)));
        }
        EXPECT_NE(highlighter->DefaultFilter().find('|'), std::string::npos) << c.language;
        EXPECT_FALSE(highlighter->IsFilterStored()) << c.language;
        EXPECT_FALSE(highlighter->GetSampleSource().empty()) << c.language;
    }
    EXPECT_EQ(Create(ClassNamed("Diff File"))->DefaultFilter().find("patch"), std::string::npos);
    EXPECT_NE(Create(ClassNamed("C++", true))->GetSampleSource(), Create(ClassNamed("C++"))->GetSampleSource());

    const auto storedNames = [](const char* language)
    {
        std::vector<std::string> names;
        auto highlighter = Create(ClassNamed(language, true));
        for (int i = 0; i < highlighter->AttrCount(); ++i)
            names.push_back(highlighter->Attribute(i)->StoredName());
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(storedNames("MS-DOS batch language"),
              (Names{"Comment", "Identifier", "Key", "Number", "Space", "Variable"}));
    EXPECT_EQ(storedNames("INI file"),
              (Names{"Comment", "Text", "Section", "Key", "Number", "Space", "String", "Symbol"}));
    EXPECT_EQ(storedNames("po language files"), (Names{"Comment", "Text", "Key"}));
    EXPECT_EQ(storedNames("TeX"),
              (Names{"Comment", "Text", "Math Mode", "Space", "TeX Command", "Square Bracket", "Round Bracket"}));
}

TEST(StockHighlighters, LightAndDarkDefaults)
{
    TSynCppSynEx cpp;
    framework::TSynHighlighterAttributes* comment = cpp.AttributeNamed("Comment");
    framework::TSynHighlighterAttributes* symbol = cpp.AttributeNamed("Symbol");
    ASSERT_TRUE(comment && symbol);
    EXPECT_EQ(comment->Foreground(), 0x00FF0000u);
    EXPECT_EQ(comment->Background(), framework::kColorNone);
    EXPECT_EQ(comment->Style(), 1u);
    EXPECT_EQ(symbol->Foreground(), 0x000000FFu);
    EXPECT_EQ(symbol->Style(), 0u);
    EXPECT_EQ(cpp.GetDefaultAttribute(framework::SYN_ATTR_COMMENT), comment);
    EXPECT_EQ(cpp.GetDefaultAttribute(framework::SYN_ATTR_SYMBOL), symbol);
    cpp.ApplyDefaultStyle(true);
    EXPECT_EQ(comment->Foreground(), 0x00C09B61u);
    EXPECT_EQ(comment->Style(), 1u);
    cpp.ApplyDefaultStyle(false);
    EXPECT_EQ(comment->Foreground(), 0x00FF0000u);
}

// The attributes a sample need not show: blanks, the lexer's default text and names the lexer has no
// style for.
bool SampleMayLeaveOut(const framework::TSynCustomHighlighter& highlighter,
                       const framework::TSynHighlighterAttributes& attribute)
{
    if (attribute.StoredName() == "Space" || &attribute == highlighter.SpecialAttribute())
        return true;
    if (const auto* stock = dynamic_cast<const TSynStockHighlighter*>(&highlighter))
    {
        for (const TStockAttribute& stockAttribute : stock->Language().attributes)
        {
            if (stockAttribute.storedName == attribute.StoredName())
                return stockAttribute.styles.empty() ||
                       std::find(stockAttribute.styles.begin(), stockAttribute.styles.end(), 0) !=
                           stockAttribute.styles.end();
        }
    }
    return false;
}

TEST(StockHighlighters, EverySampleShowsEveryAttribute)
{
    for (framework::TSynCustomHighlighterClass classInfo : HighlighterClasses())
    {
        auto highlighter = Create(classInfo);
        if (classInfo->languageName == "YAML" || classInfo->languageName == "Lua Script")
            continue; // their own tests look at their samples
        highlighter->AddSpecialAttribute("Default text", "Default text");
        const std::string sample = highlighter->GetSampleSource();
        std::set<std::string> used;
        for (const std::string& name : AttributesOfBytes(*highlighter, sample))
            used.insert(name);
        for (int i = 0; i < highlighter->AttrCount(); ++i)
        {
            const framework::TSynHighlighterAttributes& attribute = *highlighter->Attribute(i);
            if (SampleMayLeaveOut(*highlighter, attribute))
                continue;
            EXPECT_TRUE(used.count(attribute.StoredName()))
                << classInfo->languageName << ": the sample shows no " << attribute.StoredName();
        }
    }
}

// Lexers that take a NUL for the end of the text inside an inner loop (Perl's here-document did)
// must still end every line.
TEST(StockHighlighters, NulBytesEndEveryLine)
{
    const std::string texts[] = {std::string("<<\nx\0", 5), std::string("print <<\"E\";\n$a\0\nE\n", 19),
                                 std::string("\"\0\"\n/*\0*/\n<a\0b>\n", 16)};
    for (framework::TSynCustomHighlighterClass classInfo : HighlighterClasses())
    {
        for (const std::string& text : texts)
        {
            auto fromTop = Create(classInfo);
            auto fromKept = Create(classInfo);
            CheckText(*fromTop, *fromKept, text, classInfo->languageName);
        }
    }
}

// Real files

struct RealFiles
{
    const char* language;
    std::vector<std::filesystem::path> files;
};

std::vector<std::filesystem::path> Limited(std::vector<std::filesystem::path> files, size_t count,
                                           std::uintmax_t maxSize = 512 * 1024)
{
    std::vector<std::filesystem::path> kept;
    for (const auto& file : files)
    {
        std::error_code error;
        if (kept.size() < count && std::filesystem::file_size(file, error) <= maxSize && !error)
            kept.push_back(file);
    }
    return kept;
}

std::vector<std::filesystem::path> ShellScripts(size_t count)
{
    std::vector<std::filesystem::path> scripts;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/usr/bin", error);
         !error && it != std::filesystem::directory_iterator() && scripts.size() < count; it.increment(error))
    {
        std::ifstream file(it->path(), std::ios::binary);
        std::string first;
        std::getline(file, first);
        if (first.starts_with("#!") && first.find("sh") != std::string::npos &&
            first.find("python") == std::string::npos)
            scripts.push_back(it->path());
    }
    return scripts;
}

std::vector<std::filesystem::path> Patches(size_t count)
{
    std::vector<std::filesystem::path> patches;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(DepsSourceFolder(), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
    {
        const auto found = FindFiles(it->path() / "debian" / "patches", {".patch", ".diff"}, count);
        patches.insert(patches.end(), found.begin(), found.end());
    }
    return Limited(patches, count);
}

TEST(StockHighlighters, RealFilesStyleAlikeFromAnyLine)
{
    const std::filesystem::path source = RAVLEN_SOURCE_DIR;
    const std::vector<RealFiles> sets = {
        {"XML document", Limited({"/usr/share/mime/packages/freedesktop.org.xml"}, 1, 8u << 20)},
        {"HTML document", Limited(FindFiles("/usr/share/doc", {".html", ".htm"}, 20), 10)},
        {"Cascading style sheets", Limited(FindFiles("/usr/share/doc", {".css"}, 20), 10)},
        {"INI file", Limited(FindFiles("/usr/share/applications", {".desktop"}, 10), 10)},
        {"INI file", Limited(FindFiles("/lib/systemd/system", {".service"}, 10), 10)},
        {"Diff File", Patches(15)},
        {"po language files", FindFiles(source / "tests" / "data" / "config" / "language", {".po"}, 5)},
        {"C++", Limited(FindFiles("/usr/include/c++", {".h", ""}, 15), 10)},
        {"C++", Limited(FindFiles(source / "src" / "editor", {".cpp", ".h"}, 20), 20)},
        {"Python", Limited(FindFiles("/usr/lib/python3.11/json", {".py"}, 10), 10)},
        {"Perl", Limited(FindFiles("/usr/share/perl5", {".pm"}, 10), 10)},
        {"UNIX Shell Script", ShellScripts(10)},
    };
    for (const RealFiles& set : sets)
    {
        if (set.files.empty())
        {
            std::cout << "no " << set.language << " files here to read\n";
            continue;
        }
        for (const auto& file : set.files)
        {
            SCOPED_TRACE(file.string());
            framework::TSynCustomHighlighterClass classInfo = FindClass(set.language, true);
            auto fromTop = Create(classInfo ? classInfo : ClassNamed(set.language));
            auto fromKept = fromTop->ClassInfo()->create(nullptr);
            CheckText(*fromTop, *fromKept, ReadFile(file), file.string());
        }
    }
}

} // namespace
} // namespace editor::highlighters
