/*
 * Pins down which new file names are refused and which part of a name each repeated rename command
 * selects, without a window or a disk. CheckNewFileName reports a bad name by throwing,
 * ReservedFileNameError returns the bare error code, and RenameFileInFileSource has to apply the
 * check before it turns to its source. In the selection tests, Open or Next chooses a kind of
 * selection, and Select turns that kind, the current selection and the caret into a start and a
 * length. TRenameSelection carries state from call to call, so a walk begins with a new object and
 * Open.
 */
#include "filesources/FileProperty.h"
#include "fileviews/RenameInPlace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using namespace fileviews;

TEST(CheckNewFileName, RefusesAnythingButOnePlainName)
{
    // The name with the control character is split into two literals because a hex escape takes in
    // every hex digit that follows: "\x01b" in one piece would be the single character 0x1B.
    const std::vector<std::string> refused = {"",
                                              ".",
                                              "..",
                                              "a\\b",
                                              "..\\x",
                                              "a/b",
                                              "C:x",
                                              "a<b",
                                              "a>b",
                                              "a\"b",
                                              "a|b",
                                              "a?b",
                                              "a*b",
                                              "a\x01"
                                              "b",
                                              "a\tb"};
    for (const std::string& name : refused)
        EXPECT_THROW(CheckNewFileName(name), filesources::EInvalidFileProperty) << name;
    // The last name starts with a two-byte UTF-8 letter. Where char is signed those bytes are
    // negative, so a plain "less than space" test for control characters would wrongly refuse it.
    const std::vector<std::string> accepted = {"a", "a.b.c.txt", ".hidden", "x y-z_1", "\xC3\xA4rger.txt"};
    for (const std::string& name : accepted)
        EXPECT_NO_THROW(CheckNewFileName(name)) << name;
}

// Names the file system would store only literally, which most programs then can neither open nor
// delete: refused with the error whose text the shell shows.
TEST(CheckNewFileName, RefusesReservedNamesWithTheSystemsError)
{
    struct Case
    {
        const char* name;
        uint32_t error; // 0: accepted
    };
    constexpr uint32_t kInvalidName = 123;
    constexpr uint32_t kBadDevice = 1200;
    // A trailing blank or dot outranks a device name: "con " gives 123, not 1200. The device is
    // looked for before the first dot, with blanks there ignored, so "NUL.tar.gz" and "Nul .txt"
    // match but "a.con" does not. COM and LPT need exactly one digit, and a superscript one or
    // three counts too, while "COM10" passes.
    const Case cases[] = {
        {"report.txt ", kInvalidName},
        {"report.", kInvalidName},
        {"report...", kInvalidName},
        {"con ", kInvalidName},
        {"CON", kBadDevice},
        {"con", kBadDevice},
        {"nul.txt", kBadDevice},
        {"NUL.tar.gz", kBadDevice},
        {"Nul .txt", kBadDevice},
        {"prn", kBadDevice},
        {"aux.c", kBadDevice},
        {"COM1", kBadDevice},
        {"lpt9.log", kBadDevice},
        {"com0", kBadDevice},
        {"COM\xC2\xB9", kBadDevice},
        {"lpt\xC2\xB3.txt", kBadDevice},
        {"console", 0},
        {"conx.txt", 0},
        {"nul_", 0},
        {"COM10", 0},
        {"LPT", 0},
        {"com\xC2\xB4", 0},
        {"a.con", 0},
        {".hidden", 0},
        {" leading.txt", 0},
        {"a..b", 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ReservedFileNameError(c.name), c.error) << c.name;
        if (c.error == 0)
        {
            EXPECT_NO_THROW(CheckNewFileName(c.name)) << c.name;
            continue;
        }
        // EXPECT_THROW would check only the type; the catch also compares the code the exception
        // carries.
        try
        {
            CheckNewFileName(c.name);
            ADD_FAILURE() << c.name << " accepted";
        }
        catch (const EReservedFileName& error)
        {
            EXPECT_EQ(error.SystemError(), c.error) << c.name;
        }
    }
}

TEST(RenameFileInFileSource, AnInvalidNameNeverReachesTheSource)
{
    // A null source would fail; the name is refused before.
    const filesources::TFile file("C:\\dir\\");
    EXPECT_THROW(RenameFileInFileSource(nullptr, file, "..\\up.txt", false, true), filesources::EInvalidFileProperty);
    // A valid name gets as far as the null source and comes back as a result, not an exception, so
    // the throw above is due to the name alone.
    EXPECT_EQ(RenameFileInFileSource(nullptr, file, "fine.txt", false, true), filesources::rfrFailed);
}

// Runs the rename command `times` times after opening on `name`; the selected texts in order.
std::vector<std::u16string> Sequence(std::u16string_view name, bool onlyName, int times, bool isDirectory = false)
{
    TRenameSelection selection;
    std::vector<std::u16string> texts;
    TTextSelection current = selection.Select(selection.Open(name, isDirectory, onlyName), {}, 0);
    texts.emplace_back(name.substr(current.start, current.length));
    for (int i = 0; i < times; ++i)
    {
        // The caret is passed as the end of the last selection. In "a.b.c.txt" the word "a" has
        // start 0 and length 1, so the caret is 1 and the next word is "b" at 2.
        current = selection.Select(selection.Next(onlyName), current, current.start + current.length);
        texts.emplace_back(name.substr(current.start, current.length));
    }
    return texts;
}

TEST(RenameSelection, RepeatedCommandsWalkThroughTheName)
{
    EXPECT_EQ(Sequence(u"a.b.c.txt", false, 7),
              (std::vector<std::u16string>{u"a.b.c.txt", u"a.b.c", u"txt", u"a", u"b", u"c", u"txt", u"a"}));
    // Starting with the bare name only swaps the first two steps; the extension and the words
    // follow as before.
    EXPECT_EQ(Sequence(u"a.b.c.txt", true, 4),
              (std::vector<std::u16string>{u"a.b.c", u"a.b.c.txt", u"txt", u"a", u"b"}));
    // Without an extension the words come at once; runs of delimiters count as one.
    EXPECT_EQ(Sequence(u"one  two-three", false, 3),
              (std::vector<std::u16string>{u"one  two-three", u"one", u"two", u"three"}));
    // A directory opens on its whole name even with "RenameSelOnlyName".
    EXPECT_EQ(Sequence(u"dir.d", true, 0, true), (std::vector<std::u16string>{u"dir.d"}));
}

TEST(RenameSelection, AMovedCaretSelectsTheWordAtIt)
{
    const std::u16string name = u"alpha beta.gamma.txt";
    TRenameSelection selection;
    TTextSelection current = selection.Select(selection.Open(name, false, false), {}, 0);
    // The caret moved into "beta" with nothing selected.
    selection.CaretMoved();
    // Without CaretMoved this second command would select "alpha beta.gamma", the name without its
    // extension.
    const TRenameSelectionKind kind = selection.Next(false);
    EXPECT_EQ(kind, rskWordAtCaret);
    // Caret 8 stands inside "beta", which covers 6 to 9. The selection therefore ends at 10, and
    // the next word starts behind the dot at 11.
    current = selection.Select(kind, {8, 0}, 8);
    EXPECT_EQ(name.substr(current.start, current.length), u"beta");
    // Then word by word.
    EXPECT_EQ(selection.Next(false), rskNextWord);
    current = selection.Select(rskNextWord, current, current.start + current.length);
    EXPECT_EQ(name.substr(current.start, current.length), u"gamma");
}

} // namespace
