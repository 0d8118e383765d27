// The stock highlighters over Lexilla and the form files' own, through their line interface: the
// classes' names, filters and default colours, every sample showing every attribute its class lists,
// the table of fragments, and real files of the installed packages and of the program read in place:
// every line styled, styling from any line's kept range giving what styling from the top gives, and
// for the program's C++ what the lexer gives over the whole text, as the editor styles it.
#include "editor/highlighters/HighlighterScan.h"
#include "editor/highlighters/Highlighters.h"
#include "editor/highlighters/StockCases.h"
#include "editor/highlighters/StockHighlighters.h"
#include "editor/highlighters/SynHighlighterLFM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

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

// The fragments that the editor control gives their attributes get them line by line too.
// FIXME: the line interface of Pascal (an asm block), Perl (POD, a regular expression after a
// here-document), Python (a triple-quoted string) and the shell (a here-document) loses what those
// lexers keep in themselves from line to line, as the C++ one's did; their rows wait until it keeps it.
TEST(StockHighlighters, FragmentsGetTheirAttributesLineByLine)
{
    const std::set<std::string_view> losing = {"ObjectPascal", "Perl", "Python", "UNIX Shell Script"};
    for (const StockCase& c : StockCases())
    {
        if (losing.count(c.language))
            continue;
        SCOPED_TRACE(testing::PrintToString(c));
        framework::TSynCustomHighlighterClass classInfo = ClassNamed(c.language, c.ex);
        ASSERT_TRUE(classInfo);
        auto highlighter = Create(classInfo);
        const std::vector<std::string> names = AttributesOfBytes(*highlighter, c.text);
        size_t from = 0;
        for (const Expect& expect : c.expected)
        {
            const size_t at = c.text.find(expect.fragment, from);
            ASSERT_NE(at, std::string::npos) << expect.fragment;
            const size_t length = std::string_view(expect.fragment).size();
            for (size_t i = at; i < at + length; ++i)
                EXPECT_EQ(names[i], expect.attribute) << "'" << expect.fragment << "' at byte " << i - at;
            from = at + length;
        }
    }
}

// A line styled again after the word lists change gets the new words' styles, however recently the
// same line was styled.
TEST(StockHighlighters, ChangedKeywordsReachALineStyledBefore)
{
    TSynCppSyn cpp;
    const auto kindOfFirstToken = [&cpp]
    {
        cpp.ResetRange();
        cpp.SetLine("widget w;", 0);
        return cpp.GetTokenKind();
    };
    const int before = kindOfFirstToken();
    EXPECT_EQ(kindOfFirstToken(), before);
    cpp.SetKeywords(0, "widget");
    EXPECT_NE(kindOfFirstToken(), before);
    EXPECT_EQ(cpp.GetTokenAttribute(), cpp.AttributeNamed("Reserved word"));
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

// A set of real files of one language, each its own test: together they take too long for one
// test's time on a loaded machine under Wine.
struct RealFileSet
{
    const char* name;
    const char* language;
    std::function<std::vector<std::filesystem::path>()> files;
};

const std::filesystem::path kSource = RAVLEN_SOURCE_DIR;

const RealFileSet kRealFileSets[] = {
    {"Xml", "XML document", [] { return Limited({"/usr/share/mime/packages/freedesktop.org.xml"}, 1, 8u << 20); }},
    {"Html", "HTML document",
     [] {
         return Limited(FindFiles("/usr/share/doc", {".html", ".htm"}, 20), 10);
     }},
    {"Css", "Cascading style sheets", [] { return Limited(FindFiles("/usr/share/doc", {".css"}, 20), 10); }},
    {"DesktopEntries", "INI file", [] { return Limited(FindFiles("/usr/share/applications", {".desktop"}, 10), 10); }},
    {"SystemdUnits", "INI file", [] { return Limited(FindFiles("/lib/systemd/system", {".service"}, 10), 10); }},
    {"Patches", "Diff File", [] { return Patches(15); }},
    {"Po", "po language files",
     [] { return FindFiles(kSource / "tests" / "data" / "config" / "language", {".po"}, 5); }},
    {"CppHeaders", "C++",
     [] {
         return Limited(FindFiles("/usr/include/c++", {".h", ""}, 15), 10);
     }},
    {"CppSources", "C++",
     [] {
         return Limited(FindFiles(kSource / "src" / "editor", {".cpp", ".h"}, 20), 20);
     }},
    {"Python", "Python", [] { return Limited(FindFiles("/usr/lib/python3.11/json", {".py"}, 10), 10); }},
    {"Perl", "Perl", [] { return Limited(FindFiles("/usr/share/perl5", {".pm"}, 10), 10); }},
    {"ShellScripts", "UNIX Shell Script", [] { return ShellScripts(10); }},
};

class RealFilesStyleAlikeFromAnyLine : public testing::TestWithParam<RealFileSet>
{
};

TEST_P(RealFilesStyleAlikeFromAnyLine, OfTheSet)
{
    const RealFileSet& set = GetParam();
    const std::vector<std::filesystem::path> files = set.files();
    if (files.empty())
        GTEST_SKIP() << "no " << set.language << " files here to read";
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.string());
        framework::TSynCustomHighlighterClass classInfo = FindClass(set.language, true);
        auto fromTop = Create(classInfo ? classInfo : ClassNamed(set.language));
        auto fromKept = fromTop->ClassInfo()->create(nullptr);
        CheckText(*fromTop, *fromKept, ReadFile(file), file.string());
    }
}

INSTANTIATE_TEST_SUITE_P(StockHighlighters, RealFilesStyleAlikeFromAnyLine, testing::ValuesIn(kRealFileSets),
                         [](const testing::TestParamInfo<RealFileSet>& info) { return std::string(info.param.name); });

// The styles the line interface gives a text's bytes, from the top, as a string like StyleText's (the
// line breaks unstyled), and the range kept at each line's end. Lines are cut at LF, as the lexer
// over the whole text cuts them, and handed over without their CR, as the editor hands them.
struct LineStyles
{
    std::string styles;
    std::vector<std::intptr_t> ranges;
    std::vector<size_t> starts;
};

void StyleLine(framework::TSynLexillaHighlighter& highlighter, std::string_view line, int number, std::string& styles,
               size_t start)
{
    highlighter.SetLine(line, number);
    while (!highlighter.GetEol())
    {
        const char* token = nullptr;
        int length = 0;
        highlighter.GetTokenEx(token, length);
        for (int i = 0; i < length; ++i)
            styles[start + static_cast<size_t>(highlighter.GetTokenPos() + i)] =
                static_cast<char>(highlighter.GetTokenKind());
        highlighter.Next();
    }
}

std::string_view LineAt(const std::string& text, size_t start)
{
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
        end = text.size();
    if (end > start && text[end - 1] == '\r')
        --end;
    return std::string_view(text).substr(start, end - start);
}

LineStyles StyleLinesFromTop(framework::TSynLexillaHighlighter& highlighter, const std::string& text)
{
    LineStyles result;
    result.styles.assign(text.size(), '\xFF');
    highlighter.ResetRange();
    for (size_t start = 0; start < text.size();)
    {
        result.starts.push_back(start);
        StyleLine(highlighter, LineAt(text, start), static_cast<int>(result.starts.size() - 1), result.styles, start);
        result.ranges.push_back(highlighter.GetRange());
        const size_t end = text.find('\n', start);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return result;
}

// The first line whose bytes the line interface styles otherwise than `whole` does, shown with both.
std::string FirstLineApart(const std::string& text, const LineStyles& lines, const std::string& styles,
                           const std::string& whole)
{
    for (size_t i = 0; i < lines.starts.size(); ++i)
    {
        const std::string_view line = LineAt(text, lines.starts[i]);
        const size_t start = lines.starts[i];
        if (styles.compare(start, line.size(), whole, start, line.size()) == 0)
            continue;
        std::ostringstream out;
        out << "line " << i + 1 << " '" << line << "':\n  whole text:";
        for (size_t b = 0; b < line.size(); ++b)
            out << ' ' << static_cast<int>(static_cast<unsigned char>(whole[start + b]));
        out << "\n  by lines:  ";
        for (size_t b = 0; b < line.size(); ++b)
            out << ' ' << static_cast<int>(static_cast<unsigned char>(styles[start + b]));
        return out.str();
    }
    return {};
}

// What the C++ lexer carries from one line to the next, each line styled from its kept range as the
// lexer styles the whole text: raw strings (one after another on a line, with and without a
// delimiter), a doc-comment keyword begun by a final '<' or continued by a backslash, a keyword at the
// start of a doc comment's line, continued macros and comments, and a '/' after "++" or an operator.
TEST(StockHighlighters, CppLinesStyleAsTheWholeText)
{
    const char* texts[] = {
        "auto s = R\"(a)\"R\"y(b\n)y\" R\"(\n)\";\nauto t = R\"json({\n  \"k\": 1\n})json\";\nint after;\n",
        "/// a list <\nint a;\nint b = 2;\n/** see <\n*/ int c;\n/** x </\n@p y */\n",
        "/** <x[\\\n,.@p */ int d;\n/// @p{\\\n, e\nint f;\n",
        "/**\n@brief x\n\\param y\n */\n/// a \\\n@p z\nint q;\n",
        "#define X(a, b) \\\n    ((a) + \\\n     (b))\nint g; // one \\\n two\nint h;\n",
        "x = a++\n/ b;\nz = a +\n// c--\n/ d;\ny = (\n/ c;\nw = u\n/ 2;\n",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        TSynCppSynEx fromTop;
        const LineStyles lines = StyleLinesFromTop(fromTop, text);
        EXPECT_EQ(FirstLineApart(text, lines, lines.styles, fromTop.StyleText(text)), "");
    }
}

// Whether a text opens a raw string: R" and a delimiter of at most 16 characters before its '('.
bool HasRawString(const std::string& text)
{
    for (size_t at = text.find("R\""); at != std::string::npos; at = text.find("R\"", at + 1))
    {
        const size_t open = text.find_first_of("( \t\n\\)\"", at + 2);
        if (open != std::string::npos && text[open] == '(' && open - at - 2 <= 16)
            return true;
    }
    return false;
}

// The program's own C++ below src/ and tests/ (the files with raw strings and a tenth of the others):
// the line interface styles every byte as the lexer over the whole text does, from the top and from
// each line's kept range, the kept ranges taken by a second highlighter in an order far from the
// text's, so that nothing but the range carries over from the line before.
TEST(StockHighlighters, ProgramSourcesStyleAsTheWholeTextFromAnyLine)
{
    const std::filesystem::path source = RAVLEN_SOURCE_DIR;
    std::vector<std::filesystem::path> files = FindFiles(source / "src", {".cpp", ".h"}, 100000);
    // Not tests/data, whose odd files (links that lead nowhere among them) end a walk.
    for (const auto& entry : std::filesystem::directory_iterator(source / "tests"))
    {
        if (entry.is_directory() && entry.path().filename() != "data")
        {
            const auto found = FindFiles(entry.path(), {".cpp", ".h"}, 100000);
            files.insert(files.end(), found.begin(), found.end());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 1000u);
    size_t rawStrings = 0;
    size_t checked = 0;
    for (size_t f = 0; f < files.size(); ++f)
    {
        const std::string text = ReadFile(files[f]);
        const bool hasRawString = HasRawString(text);
        if (!hasRawString && f % 10 != 0)
            continue;
        SCOPED_TRACE(files[f].string());
        rawStrings += hasRawString;
        ++checked;
        TSynCppSynEx fromTop;
        TSynCppSynEx fromKept;
        const std::string whole = fromTop.StyleText(text);
        const LineStyles lines = StyleLinesFromTop(fromTop, text);
        const std::string apart = FirstLineApart(text, lines, lines.styles, whole);
        ASSERT_TRUE(apart.empty()) << "from the top, " << apart;

        std::string styles(text.size(), '\xFF');
        const size_t count = lines.starts.size();
        const size_t stride = count % 7919 == 0 ? 7927 : 7919;
        for (size_t k = 0; k < count; ++k)
        {
            const size_t i = k * stride % count;
            fromKept.SetRange(i == 0 ? 0 : lines.ranges[i - 1]);
            StyleLine(fromKept, LineAt(text, lines.starts[i]), static_cast<int>(i), styles, lines.starts[i]);
            ASSERT_EQ(fromKept.GetRange(), lines.ranges[i]) << "line " << i + 1;
        }
        const std::string apartFromKept = FirstLineApart(text, lines, styles, whole);
        ASSERT_TRUE(apartFromKept.empty()) << "from the kept range, " << apartFromKept;
    }
    EXPECT_GE(rawStrings, 10u) << "the program's sources have raw strings";
    EXPECT_GT(checked, files.size() / 10);
}

} // namespace
} // namespace editor::highlighters
