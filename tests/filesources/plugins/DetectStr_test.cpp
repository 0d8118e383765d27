#include "TestData.h"
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/plugins/DetectStr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace filesources
{
namespace
{

std::string FixturePath(const std::string& name)
{
    std::string path = testing_support::TestDataPath("filesources/plugins/detect/" + name);
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

// A file object as the local file source makes it: the name and, for a file that exists, its size.
std::unique_ptr<TFile> FixtureFile(const std::string& name)
{
    auto file = std::make_unique<TFile>();
    file->SetFullPath(FixturePath(name));
    std::error_code error;
    const auto size =
        std::filesystem::file_size(testing_support::TestDataPath("filesources/plugins/detect/" + name), error);
    if (!error)
        file->SetProperty(fpSize, TFileSizeProperty::CreateWithSize(static_cast<int64_t>(size)));
    return file;
}

// Counts the reads of the build's own reader.
struct CountingReader
{
    int* reads;
    int32_t operator()(const std::string& path, uint8_t* buffer, int32_t size) const
    {
        ++*reads;
        return ReadDetectFileHead(path, buffer, size);
    }
};

struct DetectCase
{
    const char* expression;
    const char* file;
    bool force;
    bool expected;
};

// Expected values as the rules for detect strings state them.
const DetectCase kCases[] = {
    // EXT takes a quoted mask and ignores letter case; an unquoted one matches nothing.
    {R"(EXT="jpg")", "a.JPG", false, true},
    {R"(ext="JP?")", "a.JPG", false, true},
    {R"(EXT=JPG)", "a.JPG", false, false},
    {R"(EXT!="ZIP")", "a.doc", false, true},
    {R"(EXT!="DOC")", "a.doc", false, false},
    {R"((EXT="JPG") | (EXT="JPEG"))", "a.JPG", false, true},
    {R"((EXT="JPG") | (EXT="JPEG"))", "a.doc", false, false},
    // The negation of a parenthesised term; without the parentheses it negates the bare word EXT.
    {R"(!(EXT="ZIP"))", "a.doc", false, true},
    {R"(!EXT="ZIP")", "a.doc", false, false},
    {R"(!EXT="DOC")", "a.doc", false, false},
    // Bytes of the head: numbers, "$" hexadecimal, the code of a quoted character.
    {R"([0]=77 & [1]="Z")", "mz.exe", false, true},
    {R"([0]=$4D & [1]=$5A & [2]=$90)", "mz.exe", false, true},
    {R"([0]=77 & [1]="Y")", "mz.exe", false, false},
    {R"([1]=Z)", "mz.exe", false, false},
    {R"([6]=0)", "mz.exe", false, false},
    {R"([x]=0)", "mz.exe", false, false},
    // Only the first 8192 bytes are read.
    {R"([8191]=0)", "big.bin", false, true},
    {R"([8192]=0)", "big.bin", false, false},
    {R"([9000]=1)", "big.bin", false, false},
    {R"([9000]=0)", "big.bin", false, false},
    // Searching the head: exact or ignoring ASCII case; the quotes keep "!" a plain character.
    {R"(FIND("<html") | FINDI("<!doctype"))", "page.html", false, true},
    {R"(FINDI("<!doctype"))", "page.html", false, true},
    {R"(FIND("<!doctype"))", "page.html", false, false},
    {R"(FIND("<!DOCTYPE"))", "page.html", false, true},
    {R"(find("Hi") & !(FIND("MZ")))", "page.html", false, true},
    {R"(find("Hi") & !FIND("MZ"))", "page.html", false, false},
    {R"(FIND(<html))", "page.html", false, false},
    // Only the lower-case words are booleans.
    {R"(TRUE | EXT="A")", "a.b", false, false},
    {R"(true | EXT="A")", "a.b", false, true},
    {R"(MULTIMEDIA)", "a.b", false, true},
    {R"(MULTIMEDIA & (FORCE | EXT="JPG"))", "a.doc", false, false},
    {R"(MULTIMEDIA & (FORCE | EXT="JPG"))", "a.doc", true, true},
    {R"(MULTIMEDIA & (FORCE | EXT="JPG"))", "a.JPG", false, true},
    {R"(FORCE)", "a.b", true, true},
    {R"(force)", "a.b", false, false},
    // The size against decimal and hexadecimal limits.
    {R"(SIZE>0)", "a.doc", false, true},
    {R"(SIZE=12 & SIZE!=13)", "a.doc", false, true},
    {R"(SIZE<$C)", "a.doc", false, false},
    {R"(SIZE<$D & SIZE>$B)", "a.doc", false, true},
    {R"(SIZE>big)", "a.doc", false, false},
    {R"(SIZE>0)", "empty.txt", false, false},
    // An empty file has no head bytes to compare.
    {R"([0]=0)", "empty.txt", false, false},
    {R"(FINDI("x"))", "empty.txt", false, false},
    // Malformed expressions are false, never an error; surplus parentheses are passed over.
    {R"(((EXT="JPG")", "a.JPG", false, true},
    {R"(EXT="JPG")))", "a.JPG", false, true},
    {R"(& | !)", "a.JPG", false, false},
    {R"(EXT=)", "a.JPG", false, false},
    {R"(EXT="JPG)", "a.JPG", false, false},
    {R"(UNKNOWN="JPG")", "a.JPG", false, false},
    {R"("true" & true)", "a.JPG", false, false},
    {R"(EXT="JPG" !)", "a.JPG", false, true},
};

TEST(DetectStr, EvaluatesTheTermsOfTheTable)
{
    for (const DetectCase& test : kCases)
    {
        TParserControl parser;
        parser.SetDetectStr(test.expression);
        parser.SetIsForce(test.force);
        const auto file = FixtureFile(test.file);
        EXPECT_EQ(parser.TestFile(*file), test.expected) << test.expression << " on " << test.file;
    }
}

TEST(DetectStr, EmptyExpressionMatchesEveryFileAlsoAfterAnother)
{
    TParserControl parser;
    const auto file = FixtureFile("a.doc");
    EXPECT_TRUE(parser.TestFile(*file));
    parser.SetDetectStr(R"(EXT="ZIP")");
    EXPECT_FALSE(parser.TestFile(*file));
    parser.SetDetectStr("");
    EXPECT_TRUE(parser.TestFile(*file));
    EXPECT_EQ(parser.DetectStr(), "");
}

TEST(DetectStr, FileWithoutSizePropertyFailsSizeTerms)
{
    TParserControl parser;
    TFile file;
    file.SetFullPath(FixturePath("a.doc"));
    parser.SetDetectStr("SIZE>0");
    EXPECT_FALSE(parser.TestFile(file));
    parser.SetDetectStr("SIZE>0 | EXT=\"DOC\"");
    EXPECT_TRUE(parser.TestFile(file));
}

TEST(DetectStr, UnreadableFileMakesHeadTermsFalseButNotTheOthers)
{
    TParserControl parser;
    TFile file;
    file.SetFullPath(FixturePath("missing.jpg"));
    for (const char* expression : {R"([0]=0)", R"(FIND("a"))", R"(FINDI("a"))"})
    {
        parser.SetDetectStr(expression);
        EXPECT_FALSE(parser.TestFile(file)) << expression;
    }
    parser.SetDetectStr(R"([0]=0 | EXT="JPG")");
    EXPECT_TRUE(parser.TestFile(file));
    parser.SetDetectStr(R"(!([0]=0))");
    EXPECT_TRUE(parser.TestFile(file));
}

TEST(DetectStr, ReadsTheHeadAtMostOnceATestAndOnlyWhenNeeded)
{
    int reads = 0;
    TParserControl parser;
    parser.SetHeadReader(CountingReader{&reads});
    const auto file = FixtureFile("mz.exe");
    parser.SetDetectStr(R"([0]=77 & [1]=90 & FIND("Z") & FINDI("mz"))");
    EXPECT_TRUE(parser.TestFile(*file));
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(parser.TestFile(*file));
    EXPECT_EQ(reads, 2);

    parser.SetDetectStr(R"(EXT="EXE" & SIZE>1)");
    EXPECT_TRUE(parser.TestFile(*file));
    EXPECT_EQ(reads, 2);

    // A failed read is not retried within the test.
    TFile missing;
    missing.SetFullPath(FixturePath("missing.bin"));
    parser.SetDetectStr(R"([0]=0 | [1]=0 | FIND("a"))");
    EXPECT_FALSE(parser.TestFile(missing));
    EXPECT_EQ(reads, 3);
}

// Results kept by extension must still follow everything else a term looks at.
TEST(DetectStr, ResultsByExtensionStayRightForEveryKindOfTerm)
{
    TParserControl parser;
    const auto file = [](const char* name, int64_t size)
    {
        auto made = std::make_unique<TFile>();
        made->SetFullPath(FixturePath(name));
        made->SetProperty(fpSize, TFileSizeProperty::CreateWithSize(size));
        return made;
    };
    parser.SetDetectStr(R"((EXT="JPG") | (EXT="JPEG"))");
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE(parser.TestFile(*file("a.jpg", 1)));
        EXPECT_TRUE(parser.TestFile(*file("b.JPEG", 1)));
        EXPECT_FALSE(parser.TestFile(*file("c.png", 1)));
        EXPECT_FALSE(parser.TestFile(*file("noextension", 1)));
    }
    parser.SetDetectStr(R"(EXT="PNG")");
    EXPECT_TRUE(parser.TestFile(*file("c.png", 1)));
    EXPECT_FALSE(parser.TestFile(*file("a.jpg", 1)));

    parser.SetDetectStr(R"(EXT="JPG" & SIZE>10)");
    EXPECT_FALSE(parser.TestFile(*file("a.jpg", 5)));
    EXPECT_TRUE(parser.TestFile(*file("a.jpg", 50)));
    parser.SetDetectStr(R"(EXT="JPG" | FORCE)");
    parser.SetIsForce(false);
    EXPECT_FALSE(parser.TestFile(*file("c.png", 1)));
    parser.SetIsForce(true);
    EXPECT_TRUE(parser.TestFile(*file("c.png", 1)));
    parser.SetIsForce(false);
    parser.SetDetectStr(R"(EXT="EXE" & [0]=77)");
    EXPECT_TRUE(parser.TestFile(*FixtureFile("mz.exe")));
    EXPECT_FALSE(parser.TestFile(*file("missing.exe", 1)));

    // More extensions than are kept: the answers stay right.
    parser.SetDetectStr(R"(EXT="X1*")");
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(parser.TestFile(*file(("f.x" + std::to_string(i)).c_str(), 1)), std::to_string(i)[0] == '1') << i;
}

TEST(DetectStr, ReaderThatClaimsTooMuchGetsOnlyItsBuffer)
{
    int32_t offered = 0;
    TParserControl parser;
    parser.SetHeadReader(
        [&](const std::string&, uint8_t* buffer, int32_t size)
        {
            offered = size;
            std::memset(buffer, 7, static_cast<size_t>(size));
            return 1 << 30;
        });
    const auto file = FixtureFile("a.b");
    parser.SetDetectStr("[8191]=7");
    EXPECT_TRUE(parser.TestFile(*file));
    parser.SetDetectStr("[8192]=7");
    EXPECT_FALSE(parser.TestFile(*file));
    EXPECT_EQ(offered, kDetectHeadSize);
}

} // namespace
} // namespace filesources
