// The mask language from the outside: every example of the rules as one table of masks, files and
// switches, then the parts that keep state (variables, the expression engine) and the validator.
#include "filesources/File.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSource.h"
#include "platform/rtl/DateTime.h"
#include "tools/multirename/MultiRenameMask.h"
#include "tools/multirename/TestRegExpr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace multirename
{
namespace
{

using filesources::TFile;

// 2026-03-04 05:06:07, a Wednesday.
rtl::TDateTime FixedTime()
{
    // The sum puts whole days and a fraction of a day into one value. Day 4, month 3, hour 5,
    // minute 6 and second 7 are all different, so a token that picks the wrong field shows in the
    // expected text.
    return rtl::EncodeDate(2026, 3, 4) + rtl::EncodeTime(5, 6, 7, 0);
}

// With `withTime` false the file gets no modification time property at all, which is the case the
// empty-date test needs. Folder and name are passed apart, and the callers end the folder with a
// backslash.
std::unique_ptr<TFile> MakeFile(const std::string& path, const std::string& name, bool withTime = true)
{
    auto file = std::make_unique<TFile>(path);
    file->SetName(name);
    if (withTime)
        file->SetModificationTimeProperty(
            filesources::TFileModificationDateTimeProperty::CreateWithDateTime(FixedTime()));
    return file;
}

// An aggregate filled by position, so the order of the fields matters. A row may stop after
// `expected`; one that needs only a path must still write `{}` and 0 for the two fields before it.
struct MaskCase
{
    const char* what;
    const char* name; // in folder C:\a\b\c\ unless `path` says otherwise
    const char* mask; // the name mask; the extension mask is empty unless `set` changes it
    const char* expected;
    // An empty function converts to false, which is how the loop knows that the row has no
    // switches to change.
    std::function<void(TNewNameInputs&)> set = {};
    // Zero-based position of the file in the list. The counter is start + index * interval, so
    // index 2 with the defaults shows 3.
    int64_t index = 0;
    // The folder splits at its backslashes into C:, a, b, c and an empty last part. That is why
    // [P0] gives C:, [P-1] gives c and [P9] gives nothing.
    const char* path = "C:\\a\\b\\c\\";
};

// googletest builds a new fixture for each test, so variables, the compiled expression and the
// GUID count never pass from one test to the next. Within a test they do carry over from call to
// call.
class MultiRenameMask : public ::testing::Test
{
protected:
    MultiRenameMask()
    {
        // The context only borrows the engine here; the fixture's unique_ptr stays the owner.
        context.services.regExpr = engine.get();
        // Numbered text in place of a random GUID makes the result predictable. The count is
        // raised before use, so the first one is {GUID-1}.
        context.services.newGuid = [this] { return "{GUID-" + std::to_string(++guids) + "}"; };
    }

    // Builds a new file for each call but passes the same context, so successive calls behave like
    // successive rows of one list. The file ends with the call, and only the computed result is
    // returned.
    TNewName Evaluate(TNewNameInputs inputs, const std::string& path, const std::string& name, int64_t index = 0)
    {
        std::unique_ptr<TFile> file = MakeFile(path, name);
        return ComputeNewName(inputs, *file, index, context);
    }

    // Declared before `context`, so it is built first and destroyed last, and the raw pointer in
    // the services does not outlive it within the fixture.
    std::unique_ptr<TMultiRenameRegExpr> engine = testing_support::MakeTestRegExpr();
    TNewNameContext context;
    int guids = 0;
};

TEST_F(MultiRenameMask, EveryExampleOfTheLanguage)
{
    // These helpers return the function that a row stores in `set`. The inner lambda copies its
    // values, because the outer call has long returned when the loop runs it.
    const auto width = [](int digits) { return [digits](TNewNameInputs& in) { in.width = digits; }; };
    const auto ext = [](const char* mask) { return [mask](TNewNameInputs& in) { in.extensionMask = mask; }; };
    // Both texts are lists separated by |, paired by position. With 'a|b|c' and 'x|y', a gives x,
    // b gives y, and c falls back on the last entry, so abcab becomes xyyxy.
    const auto find = [](const char* what, const char* with, bool onlyFirst = false)
    {
        // The copied pointers refer to string literals, which live as long as the program.
        return [=](TNewNameInputs& in)
        {
            in.findText = what;
            in.replaceText = with;
            in.onlyFirst = onlyFirst;
        };
    };
    // `substitute` decides whether $1 in the replacement stands for the matched group: file12
    // becomes file#12 with it and file#$1 without it.
    const auto regExp = [](const char* what, const char* with, bool substitute)
    {
        return [=](TNewNameInputs& in)
        {
            in.findText = what;
            in.replaceText = with;
            in.regExp = true;
            in.useSubstitution = substitute;
        };
    };
    // The range rows fix the edges. Reversed ends are swapped, so [N4:2] equals [N2:4]. Negative
    // positions count from the end: [N-2,3] takes three characters ending at the second to last,
    // cde. A single position past the end gives nothing, while 0 or one too far before the start
    // gives the first character.
    const std::vector<MaskCase> cases = {
        {"counter width 3, first file", "name.txt", "[N]_[C]", "name_001.txt",
         [](TNewNameInputs& in)
         {
             // Width 3 pads 1 to 001. The extension mask has to be set as well, or the result
             // would be name_001 without .txt.
             in.width = 3;
             in.extensionMask = "[E]";
         }},
        {"counter width 3, third file", "name.txt", "[N]_[C]", "name_003.txt",
         [](TNewNameInputs& in)
         {
             // The same switches with index 2: 1 + 2 * 1 = 3, shown as 003.
             in.width = 3;
             in.extensionMask = "[E]";
         },
         2},
        {"width 10", "f", "[C]", "0000000001", width(10)},
        {"[C10] starts there, interval 5", "f", "[C10]", "20",
         [](TNewNameInputs& in)
         {
             // The number inside the token wins over this one: 10 + 2 * 5 = 20, where a start of 3
             // would have given 13. The interval still comes from the inputs.
             in.startNumber = "3";
             in.interval = "5";
         },
         2},
        {"start from edPoc", "f", "[C]", "8", [](TNewNameInputs& in) { in.startNumber = "7"; }, 1},
        {"numbers that do not parse", "f", "[C]", "2",
         [](TNewNameInputs& in)
         {
             // Text that is no number counts as 1 in both places, so index 1 gives 1 + 1 * 1 = 2
             // instead of an error.
             in.startNumber = "x";
             in.interval = "y";
         },
         1},
        {"a negative counter keeps its sign before the digits", "f", "[C-7]", "-007", width(3)},
        {"[N2:4]", "abcdef", "[N2:4]", "bcd"},
        {"[N4:2]", "abcdef", "[N4:2]", "bcd"},
        {"[N-3:-1]", "abcdef", "[N-3:-1]", "def"},
        {"[N2,3]", "abcdef", "[N2,3]", "bcd"},
        {"[N-2,3]", "abcdef", "[N-2,3]", "cde"},
        {"[N-1]", "abcdef", "[N-1]", "f"},
        {"[N0]", "abcdef", "[N0]", "a"},
        {"[N9]", "abcdef", "[N9]", ""},
        {"[N3:]", "abcdef", "[N3:]", "cdef"},
        {"[N:2]", "abcdef", "[N:2]", "ab"},
        {"[N-9]", "abcdef", "[N-9]", "a"},
        {"[N2,0]", "abcdef", "[N2,0]", ""},
        {"ranges count characters",
         "a\xF0\x9F\x98\x80\xC3\x9F"
         "d\xC3\xA9",
         "[N2:3]", "\xF0\x9F\x98\x80\xC3\x9F"},
        {"[E] on an extension", "abc.txt", "[E1,2]", "tx"},
        {"an empty extension mask gives no dot", "a.txt", "[N]", "a"},
        {"[E] without an extension gives no dot", "noext", "[N]", "noext", ext("[E]")},
        {"[[]N] is a bracket", "abc", "[[]N]", "[N]"},
        {"a]b stays", "abc", "a]b", "a]b"},
        {"x[N stays", "abc", "x[N", "x[N"},
        {"[] is empty", "abc", "a[]b", "ab"},
        {"[P-1] is the folder holding the file", "file.txt", "[P-1]", "c"},
        {"[P0] is the drive", "file.txt", "[P0]", "C:"},
        {"[P1] is the first folder", "file.txt", "[P1]", "a"},
        {"[P9] is the empty last part", "file.txt", "x[P9]", "x"},
        {"[P-9] stops at the first part", "file.txt", "[P-9]", "C:"},
        {"[P-3] of a UNC path", "f", "[P-3]", "srv", {}, 0, "\\\\srv\\share\\d\\"},
        {"[A] with the default replacement", "f.txt", "[A]", "C..dir.f.txt", {}, 0, "C:\\dir\\"},
        {"[A] with a longer replacement", "f", "[A]", "C____dir__f",
         [](TNewNameInputs& in) { in.invalidCharReplacement = "__"; }, 0, "C:\\dir\\"},
        {"find 'a|b' with '1'", "abcab", "[N]", "11c11", find("a|b", "1")},
        {"find 'a|b' with '1', only first", "abcab", "[N]", "11cab", find("a|b", "1", true)},
        {"find 'a|b' with 'x|y'", "abcab", "[N]", "xycxy", find("a|b", "x|y")},
        {"find 'a|b|c' with 'x|y' reuses the last", "abcab", "[N]", "xyyxy", find("a|b|c", "x|y")},
        {"find ignores case", "ABcab", "[N]", "11c11", find("a|b", "1")},
        {"find ignores case beyond ASCII", "\xC3\x89t\xC3\xA9", "[N]", "xtx", find("\xC3\xA9", "x")},
        {"find with case", "ABcab", "[N]", "ABc11",
         [](TNewNameInputs& in)
         {
             // In ABcab only the small a and b at the end match. Both become 1, because the single
             // replacement entry serves the whole list.
             in.findText = "a|b";
             in.replaceText = "1";
             in.caseSensitive = true;
         }},
        {"find with an empty replacement deletes", "abcab", "[N]", "bcb", find("a", "")},
        {"find keeps blanks in entries", "a b", "[N]", "a_b", find(" ", "_")},
        {"'(\\d+)' with '#$1' and substitution", "file12", "[N]", "file#12", regExp("(\\d+)", "#$1", true)},
        {"'(\\d+)' with '#$1' without substitution", "file12", "[N]", "file#$1", regExp("(\\d+)", "#$1", false)},
        {"a regular expression replaces every match", "a1b22", "[N]", "a#b#", regExp("\\d+", "#", false)},
        {"a regular expression, only first", "a1b22", "[N]", "a#b22",
         [](TNewNameInputs& in)
         {
             // In a1b22 the first match is the 1; the later 22 has to stay, which gives a#b22.
             in.findText = "\\d+";
             in.replaceText = "#";
             in.regExp = true;
             in.onlyFirst = true;
         }},
        {"a regular expression ignores case", "ABC", "[N]", "xBC", regExp("a", "x", false)},
        {"cbRepExt off leaves the extension", "a.a", "[N]", "b.a",
         [](TNewNameInputs& in)
         {
             // Name and extension are both a, so the result b.a shows which of the two was
             // searched.
             in.extensionMask = "[E]";
             in.findText = "a";
             in.replaceText = "b";
             in.replaceInExtension = false;
         }},
        {"cbRepExt on replaces in the extension too", "a.a", "[N]", "b.b",
         [](TNewNameInputs& in)
         {
             // `replaceInExtension` is left alone here, so the row also fixes that it is on by
             // default.
             in.extensionMask = "[E]";
             in.findText = "a";
             in.replaceText = "b";
         }},
        {"style 3 on the name", "hello WORLD", "[N]", "Hello world",
         [](TNewNameInputs& in) { in.nameStyle = mrcsFirstCharUpper; }},
        {"style 4 on the name", "ONEIL-SMITH", "[N]", "Oneil-Smith",
         [](TNewNameInputs& in) { in.nameStyle = mrcsFirstCharOfEveryWordUpper; }},
        {"style 3 on the extension keeps its dot", "a.TXT", "[N]", "a.Txt",
         [](TNewNameInputs& in)
         {
             // The dot is passed over when the first letter is looked for: .TXT becomes .Txt, not
             // .txt.
             in.extensionMask = "[E]";
             in.extensionStyle = mrcsFirstCharUpper;
         }},
        {"upper and lower case", "Straße.Txt", "[N]", "STRASSE.txt",
         [](TNewNameInputs& in)
         {
             // Upper case can change the number of characters: the single ß becomes SS. The name
             // and the extension each follow their own style.
             in.extensionMask = "[E]";
             in.nameStyle = mrcsUpperCase;
             in.extensionStyle = mrcsLowerCase;
         }},
        {"'[n]' is minutes", "abc", "[n]", "6"},
        {"'[N]' is the name", "abc", "[N]", "abc"},
        {"[Y]", "f", "[Y]", "26"},
        {"[YYYY]", "f", "[YYYY]", "2026"},
        {"[M]", "f", "[M]", "3"},
        {"[MM]", "f", "[MM]", "03"},
        {"[MMM]", "f", "[MMM]", "Mar"},
        {"[MMMM]", "f", "[MMMM]", "March"},
        {"[D]", "f", "[D]", "4"},
        {"[DD]", "f", "[DD]", "04"},
        {"[DDD]", "f", "[DDD]", "Wed"},
        {"[DDDD]", "f", "[DDDD]", "Wednesday"},
        {"[h]", "f", "[h]", "5"},
        {"[hh]", "f", "[hh]", "05"},
        {"[nn]", "f", "[nn]", "06"},
        {"[s]", "f", "[s]", "7"},
        {"[ss]", "f", "[ss]", "07"},
        {"a date in either case", "f", "[yyyy-mm-dd]", "2026-03-04"},
        {"'m' after an hour is minutes", "f", "[hhmm]", "0506"},
        {"an invalid format gives the token", "f", "[YYYY'x]", "YYYY'x"},
        {"literal text between tokens", "f", "pre [N] post", "pre f post"},
    };
    // All rows share the fixture's context, so regular expression rows follow one another on one
    // engine and each has to be compiled for its own text.
    for (const MaskCase& c : cases)
    {
        // New inputs for each row keep the switches of one row out of the next.
        TNewNameInputs inputs;
        inputs.nameMask = c.mask;
        // The default extension mask keeps the file's extension, so it has to be emptied for rows
        // that expect the bare name.
        inputs.extensionMask = "";
        // Runs after the masks are set, so that a row can put its own extension mask in place of
        // the empty one.
        if (c.set)
            c.set(inputs);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's
        // description tells which one it was.
        EXPECT_EQ(Evaluate(inputs, c.path, c.name, c.index).name, c.expected) << c.what;
    }
}

TEST_F(MultiRenameMask, AFileWithoutModificationTimeHasEmptyDates)
{
    TNewNameInputs inputs;
    // The x in front shows that only the token turns empty and the rest of the mask is still
    // evaluated.
    inputs.nameMask = "x[YYYY]";
    inputs.extensionMask = "";
    std::unique_ptr<TFile> file = MakeFile("C:\\", "f", false);
    EXPECT_EQ(ComputeNewName(inputs, *file, 0, context).name, "x");
}

TEST_F(MultiRenameMask, GuidsAndFileFunctions)
{
    TNewNameInputs inputs;
    // [Gx] is a GUID token too: what follows the G does not matter.
    inputs.nameMask = "[G][Gx]";
    inputs.extensionMask = "";
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f").name, "{GUID-1}{GUID-2}") << "a new GUID for every token";

    // Without a service the mask language makes its own GUID, and the checks below fix its form.
    context.services.newGuid = nullptr;
    inputs.nameMask = "[G]";
    const std::string guid = Evaluate(inputs, "C:\\", "f").name;
    // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters. ASSERT leaves the test
    // here on a mismatch, because front() and back() must not be called on an empty string.
    ASSERT_EQ(guid.size(), 38u) << guid;
    EXPECT_EQ(guid.front(), '{');
    EXPECT_EQ(guid.back(), '}');
    // Digits, hyphens and braces pass; a small letter would mean the hexadecimal digits are not in
    // upper case.
    for (const char c : guid)
        EXPECT_FALSE(c >= 'a' && c <= 'z') << guid;
    EXPECT_NE(Evaluate(inputs, "C:\\", "f").name, guid);

    std::vector<std::string> asked;
    context.services.formatFileFunction = [&](std::string_view function, TFile& file)
    {
        // Copies the text out of the string_view, so the list does not depend on the buffer behind
        // the view.
        asked.emplace_back(function);
        // Returns f:<x>. The colon and both angle brackets may not stand in a name, and each
        // becomes a dot, giving f..x. as the result.
        return file.GetNameNoExt() + ":<x>";
    };
    inputs.nameMask = "[=RV().GETFILENAMENOEXT{}]";
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f.txt").name, "f..x.") << "invalid characters replaced";
    // The service gets the text between the brackets without the leading equals sign, and is
    // called once for one token.
    EXPECT_EQ(asked, std::vector<std::string>{"RV().GETFILENAMENOEXT{}"});
}

// A source that has the size only on request.
class TSizeOnRequestSource : public filesources::TFileSource
{
public:
    TSizeOnRequestSource()
        : TFileSource("TSizeOnRequestSource")
    {
    }
    // Announces the size as something that can be fetched later; the files made here do not carry
    // it from the start.
    filesources::TFilePropertiesTypes GetRetrievableFileProperties() const override { return {filesources::fpSize}; }
    void RetrieveProperties(TFile& file, const filesources::TFilePropertiesTypes& types,
                            const std::vector<std::string>&) override
    {
        // Sets the size only if it is among the requested types, so a caller that forgets to ask
        // for it gets none.
        if (types.Contains(filesources::fpSize))
            file.SetSizeProperty(filesources::TFileSizeProperty::CreateWithSize(512));
    }
};

TEST_F(MultiRenameMask, FileFunctionsOfTheWindowsSourceFetchWhatTheyNeed)
{
    filesources::FillFileFunctionList();
    // MakeFile sets no size, so the 512 in the result can come only from the source handed over
    // here.
    context.services.formatFileFunction = FileFunctionFormatter(rtl::MakeRef<TSizeOnRequestSource>());
    TNewNameInputs inputs;
    inputs.nameMask = "[N] [=RV().GETFILESIZE{BYTE}] [=RV().GETFILENAMENOEXT{}]";
    inputs.extensionMask = "";
    // The name function needs nothing fetched and works next to the size in the same mask.
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f.txt").name, "f 512 f");
}

TEST_F(MultiRenameMask, VariablesShowThemselvesInThePreviewAndAreAskedOnceARun)
{
    int asked = 0;
    std::string caption;
    std::string prompt;
    std::string proposed;
    std::string answer = "Abbey Road";
    bool accept = true;
    // The lambda holds references to the locals above, so the test can change `answer` and
    // `accept` between runs without installing it again.
    context.services.inputQuery = [&](const std::string& c, const std::string& p, std::string& value)
    {
        ++asked;
        caption = c;
        prompt = p;
        // `value` comes in as the proposal and goes out as the answer, so it has to be recorded
        // before the next line overwrites it.
        proposed = value;
        value = answer;
        return accept;
    };
    TNewNameInputs inputs;
    inputs.nameMask = "[V:Album] [C]";
    inputs.extensionMask = "";
    // No run has begun yet, so the token stands for itself and the user is not asked.
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f").name, "[V:Album] 1");
    EXPECT_EQ(asked, 0);

    // From here on the same mask asks for a value. The first row asks and the other nine reuse the
    // answer.
    context.variables.BeginRun();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Evaluate(inputs, "C:\\", "f", i).name, "Abbey Road " + std::to_string(i + 1));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(caption, "Define variable value");
    EXPECT_EQ(prompt, "Enter value for variable \"Album\"");
    EXPECT_EQ(proposed, "Album") << "the name itself before any answer";
    EXPECT_TRUE(context.variables.renaming);

    // The next run asks again, proposing the first answer, which stays the remembered one.
    answer = "Help";
    // Drops the answer of the last run but keeps the remembered proposal. After Abbey Road and
    // Help the third run still proposes Abbey Road, not Help.
    context.variables.BeginRun();
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f").name, "Help 1");
    EXPECT_EQ(proposed, "Abbey Road");
    answer = "Revolver";
    context.variables.BeginRun();
    // Only the proposal matters here, so the name is not looked at.
    Evaluate(inputs, "C:\\", "f");
    EXPECT_EQ(proposed, "Abbey Road");

    // Without a colon the variable is called "Variable"; Cancel stops the run.
    inputs.nameMask = "[V]x";
    // The lambda still writes Revolver into `value`, but because it returns false the token gives
    // an empty text and x is all that is left.
    accept = false;
    context.variables.BeginRun();
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f").name, "x");
    EXPECT_EQ(prompt, "Enter value for variable \"Variable\"");
    EXPECT_FALSE(context.variables.renaming);
    // Taken after the cancelled question, so the comparison below counts only what the next row
    // asks.
    const int before = asked;
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f", 1).name, "[V]x") << "a stopped run asks no more";
    EXPECT_EQ(asked, before);
}

TEST_F(MultiRenameMask, ABadExpressionFlagsEveryRowAndRecovers)
{
    TNewNameInputs inputs;
    inputs.regExp = true;
    inputs.findText = "(a";
    inputs.replaceText = "b";
    // Several rows in one context, because a failed compilation has to be reported for the later
    // rows as well and not only for the row that tried it.
    for (int i = 0; i < 3; ++i)
    {
        const TNewName result = Evaluate(inputs, "C:\\", "abc.txt", i);
        EXPECT_TRUE(result.regExprFailed);
        EXPECT_FALSE(result.valid);
        // The message takes the place of the name, so `regExprFailed` and `valid` have to be
        // looked at before the text is used as one.
        EXPECT_EQ(result.name, "Syntax error in regular expression!");
    }
    // A changed search text is compiled again and clears the failure: in abc the a becomes b,
    // giving bbc.
    inputs.findText = "(a)";
    const TNewName fixed = Evaluate(inputs, "C:\\", "abc.txt");
    EXPECT_FALSE(fixed.regExprFailed);
    EXPECT_TRUE(fixed.valid);
    EXPECT_EQ(fixed.name, "bbc.txt");
    // Another engine compiles the expression for itself; without one nothing can match.
    std::unique_ptr<TMultiRenameRegExpr> other = testing_support::MakeTestRegExpr();
    // The context remembers what it has compiled, but that belongs to the former engine; the new
    // one has not seen the expression yet.
    context.services.regExpr = other.get();
    EXPECT_EQ(Evaluate(inputs, "C:\\", "abc.txt").name, "bbc.txt");
    // The search text is the same as before, so comparing the text alone would keep the old
    // expression and still match the A.
    inputs.caseSensitive = true;
    EXPECT_EQ(Evaluate(inputs, "C:\\", "ABC.txt").name, "ABC.txt") << "compiled again with the case switch";
    context.services.regExpr = nullptr;
    EXPECT_TRUE(Evaluate(inputs, "C:\\", "abc.txt").regExprFailed);
}

#ifdef _WIN32
// The program's engine stops a runaway expression at its limit; the standard library's has none.
TEST_F(MultiRenameMask, AnExpressionThatHitsTheEnginesLimitFlagsTheRow)
{
    TNewNameInputs inputs;
    inputs.regExp = true;
    // The inner and the outer repetition can split 40 letters a in 2^39 ways, and the b at the end
    // makes each of them fail.
    inputs.findText = "(a+)+$";
    inputs.replaceText = "x";
    const TNewName result = Evaluate(inputs, "C:\\", std::string(40, 'a') + "b");
    EXPECT_TRUE(result.regExprFailed);
    // The limit is a matter of the row, not of the expression: aaa matches at once and the flag
    // does not stick.
    EXPECT_EQ(Evaluate(inputs, "C:\\", "aaa").name, "x") << "the same expression on a short name";
}
#endif

TEST_F(MultiRenameMask, LoadedNamesReplaceTheMasks)
{
    const std::vector<std::string> names = {"one.txt", "two", "sub\\dir"};
    TNewNameInputs inputs;
    // A mask that would give a number, so any use of it in place of the loaded names would show.
    inputs.nameMask = "[C]";
    inputs.loadedNames = names;
    // The case style still applies to a loaded name, and to its name part only: one.txt becomes
    // ONE.txt.
    inputs.nameStyle = mrcsUpperCase;
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f", 0).name, "ONE.txt");
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f", 1).name, "TWO");
    const TNewName path = Evaluate(inputs, "C:\\", "f", 2);
    EXPECT_EQ(path.name, "SUB\\DIR");
    EXPECT_FALSE(path.valid) << "a loaded name is no path";
    // Index 3 lies behind the last of three names. The row gets an empty name, which is invalid,
    // and does not fall back on the mask.
    EXPECT_FALSE(Evaluate(inputs, "C:\\", "f", 3).valid) << "past the list: empty";
}

// Whatever gives a separator, a drive colon, "..", a reserved or an empty name: the text is what the
// language says, the name is marked invalid.
TEST_F(MultiRenameMask, NamesThatWouldLeaveTheFolderAreInvalid)
{
    struct Case
    {
        const char* what;
        const char* mask;
        const char* extension;
        std::function<void(TNewNameInputs&)> set = {};
    };
    // Each row is evaluated for abc.d at index 1. The con row therefore gives con.d, since a
    // device name stays reserved with an extension.
    const std::vector<Case> cases = {
        {"literal separator", "..\\up", ""},
        {"literal slash", "a/b", ""},
        {"dot dot", "..", ""},
        {"empty", "[N9]", ""},
        {"a date with a colon", "[hh:nn]", ""},
        {"a date separator", "[d/m]", "", {}},
        {"a device name", "con", "[E]"},
        {"a trailing dot", "[N].", ""},
        {"a trailing blank", "[N] ", ""},
        {"the replacement adds a separator", "[N]", "",
         [](TNewNameInputs& in)
         {
             // abc becomes a\c: the check has to come after find and replace, not only after the
             // mask.
             in.findText = "b";
             in.replaceText = "\\";
         }},
        {"a variable answer", "[V]", "", [this](TNewNameInputs&) { context.variables.BeginRun(); }},
        {"an invalid-character replacement of its own", "[A]", "",
         [](TNewNameInputs& in) { in.invalidCharReplacement = "/"; }},
        {"a counter beyond 64 bits", "[C9223372036854775807]", "", [](TNewNameInputs& in) { in.interval = "2"; }},
    };
    // A slash in a format stands for the date separator, so the settings have to name '/' for
    // [d/m] to give 4/3. Another separator might give a valid name.
    context.services.formatDateTime = [](std::string_view format, rtl::TDateTime time)
    {
        rtl::TFormatSettings slash = rtl::InvariantFormatSettings();
        slash.dateSeparator = '/';
        return std::optional<std::string>(rtl::FormatDateTime(format, time, slash));
    };
    context.services.inputQuery = [](const std::string&, const std::string&, std::string& value)
    {
        // The colon makes the answer unfit for a name, so typed text is checked like the rest.
        value = "a:b";
        return true;
    };
    for (const Case& c : cases)
    {
        TNewNameInputs inputs;
        inputs.nameMask = c.mask;
        inputs.extensionMask = c.extension;
        if (c.set)
            c.set(inputs);
        // Index 1 is needed by the counter row: 9223372036854775807 + 1 * 2 leaves the 64-bit
        // range, while index 0 would still fit.
        const TNewName result = Evaluate(inputs, "C:\\", "abc.d", 1);
        EXPECT_FALSE(result.valid) << c.what << ": " << result.name;
    }
    // The counter keeps its true value, without wrapping.
    TNewNameInputs inputs;
    inputs.nameMask = "[C9223372036854775807]";
    inputs.extensionMask = "";
    inputs.interval = "2";
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f", 1).name, "9223372036854775809");
    // The largest 64-bit value itself is a valid name; only going beyond it is refused.
    EXPECT_TRUE(Evaluate(inputs, "C:\\", "f", 0).valid);
    // The other end of the range: -2^63 + 3 * -2^63 is -2^65, or -36893488147419103232. Product
    // and sum both need more than 64 bits.
    inputs.nameMask = "[C-9223372036854775808]";
    inputs.interval = "-9223372036854775808";
    EXPECT_EQ(Evaluate(inputs, "C:\\", "f", 3).name, "-36893488147419103232");
}

TEST(MultiRenameNameValidator, ValidAndInvalidNames)
{
    // Device names are matched in either case and with whatever extension follows; a trailing dot
    // or blank is refused on an ordinary name too.
    for (const char* name :
         {"",    ".",         "..",  "a\\b",  "a/b",     "c:d",  "a*b",      "a?b",  "a\"b",  "a<b",  "a>b",
          "a|b", "tab\there", "CON", "con.d", "nul.txt", "COM1", "lpt9.log", "aux ", "name.", "name "})
        EXPECT_FALSE(IsValidNewName(name)) << '"' << name << '"';
    // Near misses that must pass: dots inside or in front, names that merely begin like a device,
    // COM10 with its two digits, and a device name used as the extension.
    for (const char* name :
         {"a..b", ".profile", "...a", "con2", "console", "COM10", "a b", "\xC3\xA9t\xC3\xA9", "x.con", "[N]"})
        EXPECT_TRUE(IsValidNewName(name)) << '"' << name << '"';
}

TEST(MultiRenameCaseStyles, Examples)
{
    EXPECT_EQ(ApplyCaseStyle(".TXT", mrcsFirstCharUpper), ".Txt");
    // A leading digit counts as the first character, so the n after it turns small, unlike the
    // leading dot above, which is passed over.
    EXPECT_EQ(ApplyCaseStyle("2ND FLOOR", mrcsFirstCharUpper), "2nd floor");
    EXPECT_EQ(ApplyCaseStyle("\xC3\xA9T\xC3\x89", mrcsFirstCharUpper), "\xC3\x89t\xC3\xA9");
    EXPECT_EQ(ApplyCaseStyle("hello world-foo", mrcsFirstCharOfEveryWordUpper), "Hello World-Foo");
    // Here a digit separates words, so the n after the 2 is a first letter and becomes a capital.
    EXPECT_EQ(ApplyCaseStyle("2nd place", mrcsFirstCharOfEveryWordUpper), "2Nd Place");
    EXPECT_EQ(ApplyCaseStyle("a  b", mrcsFirstCharOfEveryWordUpper), "A  B");
    EXPECT_EQ(ApplyCaseStyle("MiXeD", mrcsNoChange), "MiXeD");
}

} // namespace
} // namespace multirename
