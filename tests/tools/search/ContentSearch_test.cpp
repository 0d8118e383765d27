/*
 * Runs the text search, the replacing and the duplicate search over files held in memory, which
 * count reads, maps and saves and can be told to fail. The placement test builds a file of exact
 * size around each hit, moves the hit across the read boundaries and searches it with small and
 * large blocks. The other tables pair a search record with contents and the expected outcome, with
 * fresh files for each case. Duplicate cases hand their files to one finder in a fixed order,
 * because an answer depends on the files that came before. The office text loader is shared by all
 * searchers, so the test that sets it also clears it.
 */
#include "ContentTestFiles.h"
#include "foundation/ConvEncoding.h"
#include "tools/search/ContentSearch.h"
#include "tools/search/FindFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{

using namespace search;
using namespace search::test;

// It takes three bytes in UTF-8 where "k" takes one, so a hit can be longer in the file than the
// text looked for.
const std::string kKelvin = "\xE2\x84\xAA"; // U+212A KELVIN SIGN, folds to "k"

TContentSearchSettings Settings(int64_t bufferSize, bool mapped = false)
{
    TContentSearchSettings settings;
    settings.BufferSize = bufferSize;
    settings.UseMmapInSearch = mapped;
    return settings;
}

// Filler of `length` bytes in the encoding, made of characters that are nowhere in the texts looked for.
std::string Filler(int64_t length, const std::string& encoding)
{
    // The unit must be at least one byte long after the conversion, or the loop below would never
    // end.
    const std::string unit = foundation::ConvertTextEncoding("\xC3\xA9", "utf8", encoding); // é
    std::string filler;
    while (static_cast<int64_t>(filler.size()) + static_cast<int64_t>(unit.size()) <= length)
        filler += unit;
    // Dots fill what is too short for a whole unit, so the length is exact and the hit lands at
    // the wanted offset. Five bytes of UTF-8 are two é of two bytes each and one dot.
    filler.append(static_cast<size_t>(length) - filler.size(), '.');
    return filler;
}

struct SearchCase
{
    const char* label;
    TSearchTemplateRec record;
    std::string hit;  // the bytes the file holds where the text is
    int64_t unit = 1; // the alignment of text in the file
};

// The hit is written in the last encoding of its record, which EncodingOf relies on to choose the
// filler. Hits differ from the text in case or length where folding is tested: "Kelvin" has six
// bytes, its hit with the sign has eight. The hexadecimal hit is built with a length because it
// ends in a zero byte.
std::vector<SearchCase> SearchCases()
{
    return {
        {"ASCII, caseless", TextRecord("needle", "UTF-8"), "NeEdLe"},
        {"ASCII, exact", TextRecord("Needle", "UTF-8", true), "Needle"},
        {"Straße, caseless", TextRecord("Straße", "UTF-8"), "sTrAßE"},
        // Twelve bytes in the file for four in the text: the carry must cover the longer form.
        {"Kelvin signs", TextRecord("kkkk", "UTF-8"), kKelvin + kKelvin + kKelvin + kKelvin},
        {"Kelvin in a word", TextRecord("Kelvin", "UTF-8"), kKelvin + "ELVIN"},
        {"UTF-16LE", TextRecord("Привет", "UTF-16LE"), foundation::ConvertTextEncoding("пРИВЕТ", "utf8", "utf16le"), 2},
        {"UTF-16BE", TextRecord("Привет", "UTF-16BE"), foundation::ConvertTextEncoding("пРИВЕТ", "utf8", "utf16be"), 2},
        {"cp1251, caseless", TextRecord("Привет", "cp1251"),
         foundation::ConvertTextEncoding("пРИВЕТ", "utf8", "cp1251")},
        {"hexadecimal with spaces", TextRecord("de ad BE ef 00", "UTF-8", false, true),
         std::string("\xDE\xAD\xBE\xEF\x00", 5)},
        {"the second of several encodings", TextRecord("Привет", "UTF-8|UTF-16LE"),
         foundation::ConvertTextEncoding("привет", "utf8", "utf16le"), 2},
    };
}

std::string EncodingOf(const SearchCase& c)
{
    // Bytes given as numbers have no encoding of their own; in cp1252 the filler é is the single
    // byte E9, which is not among those looked for.
    if (c.record.HexValue)
        return "cp1252";
    // Takes what follows the last bar: "UTF-8|UTF-16LE" gives "UTF-16LE". Without a bar, rfind
    // returns npos, adding 1 wraps it to 0 and the whole name is taken.
    const std::string all = c.record.TextEncoding;
    return foundation::NormalizeEncodingName(all.substr(all.rfind('|') + 1));
}

// Where the text is put: at the start, at the end, and cut by every read boundary in every place.
std::vector<int64_t> Placements(int64_t bufferSize, int64_t hitLength, int64_t fileSize, int64_t unit)
{
    std::vector<int64_t> at = {0, fileSize - hitLength};
    // Every cut for the small block; the large one is cut once, in the middle.
    const int64_t first = bufferSize > 1024 ? std::max<int64_t>(hitLength / 2, 1) : 1;
    // The loop variable `before` counts the bytes of the hit that lie in front of the boundary. It
    // runs from 1 to hitLength - 1, so at least one byte is on each side: a hit of six bytes at
    // boundary 64 starts at 63, 62, 61, 60 and 59. The large block gets a single value, half the
    // hit.
    const int64_t last = bufferSize > 1024 ? first + 1 : hitLength;
    for (int64_t boundary = bufferSize; boundary < fileSize; boundary += bufferSize)
        for (int64_t before = first; before < last; ++before)
            if (boundary - before >= 0 && boundary - before + hitLength <= fileSize)
                at.push_back(boundary - before);
    // UTF-16 text can't start in the middle of a unit, so odd offsets are dropped there: of 63 and
    // 62 only 62 stays.
    std::vector<int64_t> aligned;
    for (const int64_t p : at)
        if (p % unit == 0)
            aligned.push_back(p);
    return aligned;
}

TEST(ContentSearchTest, FindsTheTextWhereverItLies)
{
    for (const int64_t bufferSize : {int64_t{64}, int64_t{524288}})
        for (const SearchCase& c : SearchCases())
        {
            const std::string encoding = EncodingOf(c);
            const auto hitLength = static_cast<int64_t>(c.hit.size());
            // Two boundaries for the small block, one for the large one.
            const int64_t fileSize = bufferSize < 1024 ? 2 * bufferSize + 40 : bufferSize + 64;
            for (const int64_t at : Placements(bufferSize, hitLength, fileSize, c.unit))
            {
                FakeFiles files;
                files.files["f"].bytes = Filler(at, encoding) + c.hit + Filler(fileSize - at - hitLength, encoding);
                // Only the small block is also searched mapped at these placements; for the large
                // one both entries are false.
                for (const bool mapped : {false, bufferSize < 1024})
                {
                    TContentSearcher searcher(c.record, files, Settings(bufferSize, mapped));
                    EXPECT_TRUE(searcher.FindInFile("f", c.record.CaseSensitive, false))
                        << c.label << ", block " << bufferSize << ", at " << at << (mapped ? ", mapped" : "");
                }
            }
            // Without the text, neither way finds it.
            FakeFiles files;
            // The same size and filler without the hit show that the hits above don't come from
            // the filler.
            files.files["f"].bytes = Filler(fileSize, encoding);
            for (const bool mapped : {false, true})
            {
                TContentSearcher searcher(c.record, files, Settings(bufferSize, mapped));
                EXPECT_FALSE(searcher.FindInFile("f", c.record.CaseSensitive, false)) << c.label;
            }
        }
}

TEST(ContentSearchTest, ComparesWhatTheOptionsSay)
{
    // The contents show what must be kept apart. In UTF-16LE "Hi" has a zero byte between its
    // letters, so the UTF-8 form of the text is not in it. An empty text matches nothing, not
    // everything.
    struct Case
    {
        const char* label;
        TSearchTemplateRec record;
        std::string content;
        bool found;
    } cases[] = {
        // Bytes given as numbers are exact, whatever the case option says.
        {"hexadecimal 61 is not A", TextRecord("61 62", "UTF-8", false, true), "xxABxx", false},
        {"hexadecimal 61 is a", TextRecord("61 62", "UTF-8", false, true), "xxabxx", true},
        {"exact case", TextRecord("Needle", "UTF-8", true), "a needle", false},
        {"cp1252 caseless", TextRecord("Ärger", "cp1252"),
         foundation::ConvertTextEncoding("viel äRGER", "utf8", "cp1252"), true},
        {"UTF-16LE text is not UTF-8", TextRecord("Hi", "UTF-8"),
         foundation::ConvertTextEncoding("Hi", "utf8", "utf16le"), false},
        {"a file shorter than the text", TextRecord("needle", "UTF-8"), "need", false},
        {"an empty text", TextRecord("", "UTF-8"), "anything", false},
    };
    for (const Case& c : cases)
    {
        FakeFiles files;
        files.files["f"].bytes = c.content;
        TContentSearcher searcher(c.record, files, Settings(64));
        EXPECT_EQ(searcher.FindInFile("f", c.record.CaseSensitive, false), c.found) << c.label;
    }

    // A file shorter than the text is not read at all.
    FakeFiles files;
    files.files["f"].bytes = "need";
    TContentSearcher searcher(TextRecord("needle", "UTF-8"), files, Settings(64));
    EXPECT_FALSE(searcher.FindInFile("f", false, false));
    // Four bytes can't hold a text of six, so the size alone must decide before the first read.
    EXPECT_EQ(files.reads, 0);
}

TEST(ContentSearchTest, ReportsWhatStopsASearch)
{
    FakeFiles files;
    files.files["f"].bytes = std::string(1000, 'a') + "needle";
    const std::string longText(65, 'n');

    // A text longer than the read block, in the order of the encodings.
    TContentSearcher tooLong(TextRecord(longText, "UTF-8"), files, Settings(64));
    // The message is checked too, which EXPECT_THROW can't do. The searcher is built outside the
    // try block: the size of the block is checked by the search and not by the constructor.
    try
    {
        tooLong.FindInFile("f", false, false);
        ADD_FAILURE() << "no error";
    }
    catch (const EContentSearch& error)
    {
        EXPECT_STREQ(error.what(), "Buffer too small");
    }
    TSearchTemplateRec firstFits = TextRecord("needle", "UTF-8|UTF-16LE");
    // "needle" takes 6 bytes in UTF-8 and 12 in UTF-16LE. With a block of 6 the first encoding
    // fits and finds the text, so the second is never a problem; in the reverse order the one that
    // doesn't fit comes first and raises.
    TContentSearcher fits(firstFits, files, Settings(6));
    EXPECT_TRUE(fits.FindInFile("f", false, false));
    TContentSearcher secondFirst(TextRecord("needle", "UTF-16LE|UTF-8"), files, Settings(6));
    EXPECT_THROW(secondFirst.FindInFile("f", false, false), EContentSearch);

    // Missing and unreadable files raise; a file that can't be mapped is read.
    TContentSearcher searcher(TextRecord("needle", "UTF-8"), files, Settings(64, true));
    EXPECT_THROW(searcher.FindInFile("missing", false, false), rtl::EFOpenError);
    files.unmappable.insert("f");
    EXPECT_TRUE(searcher.FindInFile("f", false, false));
    EXPECT_EQ(files.maps, 0);
    // The read fails at 500, before the text at 1000. The error must come out, since a plain false
    // would look like a file without the text.
    files.files["f"].failAt = 500;
    EXPECT_THROW(searcher.FindInFile("f", false, false), rtl::EReadError);

    // A stop between reads ends the search without a hit.
    std::atomic<bool> stop = true;
    files.files["f"].failAt = -1;
    TContentSearcher stopped(TextRecord("needle", "UTF-8"), files, Settings(64), [&stop] { return stop.load(); });
    EXPECT_FALSE(stopped.FindInFile("f", false, false));

    // Hexadecimal text that is not hexadecimal fails when the search is prepared.
    EXPECT_THROW(TContentSearcher(TextRecord("4G", "UTF-8", false, true), files, Settings(64)), rtl::EConvertError);
}

TEST(ContentSearchTest, OfficeDocumentsAreSearchedInTheirText)
{
    FakeFiles files;
    TSearchTemplateRec record = TextRecord("straße", "UTF-8");
    record.OfficeXML = true;
    TContentSearcher searcher(record, files, Settings(64));
    // Without a reader, office documents match nothing (and are not read as bytes).
    files.files["a.docx"].bytes = "STRASSE straße";
    SetOfficeTextLoader({});
    EXPECT_FALSE(searcher.FindInFile("a.docx", false, false));

    // The loader fills in matching text even for "broken.ODS" and then returns false, so the
    // search must heed the result and ignore the text. That file is not in memory either, yet
    // nothing is raised: the extension counts as an office one in capitals too.
    SetOfficeTextLoader(
        [](const std::string& name, std::string& text)
        {
            text = "Die STRAßE";
            return name != "broken.ODS";
        });
    EXPECT_TRUE(searcher.FindInFile("a.docx", false, false));
    // Only the case argument differs from the call above: "STRAßE" is not "straße" when case
    // counts.
    EXPECT_FALSE(searcher.FindInFile("a.docx", true, false));
    EXPECT_FALSE(searcher.FindInFile("broken.ODS", false, false));
    // Other files are searched as bytes.
    files.files["a.txt"].bytes = "straße";
    EXPECT_TRUE(searcher.FindInFile("a.txt", false, false));
    SetOfficeTextLoader({});
}

TEST(ContentSearchTest, ReplacesWithoutLosingTheFile)
{
    // The hit is replaced at its length in the file, not at that of the text: "O" with the Kelvin
    // sign has four bytes for the two of "ok", and all four must go to give "dog!". Where nothing
    // would change, even when "dog" replaces "dog", no save is expected.
    struct Case
    {
        const char* label;
        TSearchTemplateRec record;
        std::string content;
        std::string replaced; // empty: left as it was
    } cases[] = {
        {"every occurrence, caseless", TextRecord("cat", "UTF-8"), "Cat cAT concatenate", "dog dog condogenate"},
        {"exact case", TextRecord("cat", "UTF-8", true), "Cat cat", "Cat dog"},
        {"a longer form in the file", TextRecord("ok", "UTF-8"), "O" + kKelvin + "!", "dog!"},
        {"cp1251", TextRecord("кот", "cp1251"), foundation::ConvertTextEncoding("КОТ и кот", "utf8", "cp1251"),
         foundation::ConvertTextEncoding("dog и dog", "utf8", "cp1251")},
        {"UTF-16LE", TextRecord("cat", "UTF-16LE"), foundation::ConvertTextEncoding("a CAT", "utf8", "utf16le"),
         foundation::ConvertTextEncoding("a dog", "utf8", "utf16le")},
        // Only the first encoding is replaced in.
        {"not in the first encoding", TextRecord("cat", "UTF-16LE|UTF-8"), "a cat", ""},
        {"an empty file", TextRecord("cat", "UTF-8"), "", ""},
        {"a replacement equal to the text", TextRecord("dog", "UTF-8", true), "dog", ""},
    };
    for (Case& c : cases)
    {
        c.record.IsReplaceText = true;
        c.record.ReplaceText = "dog";
        FakeFiles files;
        files.files["f"].bytes = c.content;
        TContentSearcher searcher(c.record, files, Settings(64));
        const bool rewritten = searcher.ReplaceInFile("f", c.record.CaseSensitive, false);
        // An empty `replaced` stands for three things at once: a false result, no save and the old
        // bytes.
        EXPECT_EQ(rewritten, !c.replaced.empty()) << c.label;
        EXPECT_EQ(files.saves, rewritten ? 1 : 0) << c.label;
        EXPECT_EQ(files.files["f"].bytes, c.replaced.empty() ? c.content : c.replaced) << c.label;
    }

    // A failed write or a failed read raises and leaves the file as it was.
    TSearchTemplateRec record = TextRecord("cat", "UTF-8");
    record.IsReplaceText = true;
    record.ReplaceText = "dog";
    FakeFiles files;
    files.files["f"].bytes = std::string(9000, 'x') + "cat";
    TContentSearcher searcher(record, files, Settings(64));
    files.failSaves = true;
    EXPECT_THROW(searcher.ReplaceInFile("f", false, false), rtl::EWriteError);
    files.failSaves = false;
    // The read fails before it gets to "cat" at 9000. Saves work again by now, so a replacement
    // made from the part already read would show up in the count and the bytes below.
    files.files["f"].failAt = 5000;
    EXPECT_THROW(searcher.ReplaceInFile("f", false, false), rtl::EReadError);
    EXPECT_EQ(files.saves, 0);
    EXPECT_EQ(files.files["f"].bytes, std::string(9000, 'x') + "cat");
}

// The duplicate search over files in memory: a name, a size as listed and the bytes now.
struct Listed
{
    std::string folder;
    std::string name;
    // This is what the finder is told, and it may differ from the number of bytes the file holds
    // when it is opened.
    int64_t size;
    bool expectDuplicate;
    // Looked at only for entries expected to be duplicates, so the others leave it empty.
    std::vector<TDuplicateResult> results = {};
};

TSearchTemplateRec DuplicateRecord(bool name, bool size, bool hash, bool content)
{
    TSearchTemplateRec record;
    record.Duplicates = true;
    record.DuplicateName = name;
    record.DuplicateSize = size;
    record.DuplicateHash = hash;
    record.DuplicateContent = content;
    return record;
}

void RunDuplicates(const char* label, const TSearchTemplateRec& record, FakeFiles& files,
                   const std::vector<Listed>& listed)
{
    // One finder takes the whole list, since it has to remember the earlier files; a new one per
    // entry would never find a duplicate.
    TDuplicateFinder finder(record, files, TContentSearchSettings());
    for (const Listed& entry : listed)
    {
        const std::string fullName = entry.folder + "\\" + entry.name;
        const bool duplicate = finder.FindDuplicate(entry.folder, entry.name, 0x20, entry.size);
        EXPECT_EQ(duplicate, entry.expectDuplicate) << label << ": " << fullName;
        if (!duplicate)
            continue;
        // Must be asked before the next FindDuplicate, as it speaks of the last match. The second
        // file of a group brings the first one along, because that was no duplicate when it was
        // met; a third file brings only itself.
        const std::vector<TDuplicateResult> results = finder.ResultsOfLastMatch(fullName);
        // The loop below indexes both lists, so their sizes must agree. A failure here leaves this
        // helper only, and the remaining cases still run.
        ASSERT_EQ(results.size(), entry.results.size()) << label << ": " << fullName;
        for (size_t i = 0; i < results.size(); ++i)
        {
            EXPECT_EQ(results[i].Name, entry.results[i].Name) << label;
            EXPECT_EQ(results[i].Group, entry.results[i].Group) << label;
        }
    }
}

TEST(ContentSearchTest, FindsDuplicatesByWhatWasAsked)
{
    struct Case
    {
        const char* label;
        TSearchTemplateRec record;
        // Cases that compare only names or sizes leave this empty: such a search must get by
        // without opening the files.
        std::map<std::string, std::string> contents;
        std::vector<Listed> listed;
        std::set<std::string> locked = {};
    };
    const std::string mib(1 << 20, 'm');
    // The same size and the same bytes up to the last one: a comparison that stopped a byte early
    // would take the two for equal.
    std::string mibOther = mib;
    mibOther.back() = 'n';
    // Several cases hold near misses. Joined without a separator, name "a1" with size 23 and name
    // "a12" with size 3 would both read "a123". The grown files begin with the very "12345" of the
    // first one, so comparing or hashing just the five listed bytes would wrongly match them.
    // Group numbers follow the first duplicate and not the first file: "y" is paired before "x"
    // and gets 1, though "x" was listed earlier.
    const std::vector<Case> cases = {
        {"by name: one group of three, listed at the second",
         DuplicateRecord(true, false, false, false),
         {},
         {{"C:\\a", "a.txt", 1, false},
          {"C:\\b", "A.TXT", 2, true, {{"C:\\a\\a.txt", 1}, {"C:\\b\\A.TXT", 1}}},
          {"C:\\c", "a.txt", 3, true, {{"C:\\c\\a.txt", 1}}}}},
        {"groups numbered in the order they got their first duplicate",
         DuplicateRecord(true, false, false, false),
         {},
         {{"C:\\a", "x", 1, false},
          {"C:\\a", "y", 1, false},
          {"C:\\b", "Y", 1, true, {{"C:\\a\\y", 1}, {"C:\\b\\Y", 1}}},
          {"C:\\b", "X", 1, true, {{"C:\\a\\x", 2}, {"C:\\b\\X", 2}}}}},
        {"name and size never run together",
         DuplicateRecord(true, true, false, false),
         {},
         {{"C:\\a", "a1", 23, false},
          {"C:\\b", "a12", 3, false},
          {"C:\\c", "A1", 23, true, {{"C:\\a\\a1", 1}, {"C:\\c\\A1", 1}}}}},
        {"two empty files by size and digest",
         DuplicateRecord(false, true, true, false),
         {{"C:\\a\\e1", ""}, {"C:\\b\\e2", ""}},
         {{"C:\\a", "e1", 0, false}, {"C:\\b", "e2", 0, true, {{"C:\\a\\e1", 1}, {"C:\\b\\e2", 1}}}}},
        {"by digest: equal sizes, other bytes",
         DuplicateRecord(false, true, true, false),
         {{"C:\\a\\1", "abc"}, {"C:\\a\\2", "abd"}, {"C:\\a\\3", "abd"}},
         {{"C:\\a", "1", 3, false},
          {"C:\\a", "2", 3, false},
          {"C:\\a", "3", 3, true, {{"C:\\a\\2", 1}, {"C:\\a\\3", 1}}}}},
        // The unreadable first file is taken over by the next; the unreadable later one is dropped.
        {"unreadable for the digest",
         DuplicateRecord(false, true, true, false),
         {{"C:\\a\\gone", "abc"}, {"C:\\a\\x", "abc"}, {"C:\\a\\locked", "abc"}, {"C:\\a\\z", "abc"}},
         {{"C:\\a", "gone", 3, false},
          {"C:\\a", "x", 3, false},
          {"C:\\a", "locked", 3, false},
          {"C:\\a", "z", 3, true, {{"C:\\a\\x", 1}, {"C:\\a\\z", 1}}}},
         {"C:\\a\\gone", "C:\\a\\locked"}},
        {"by content: 1 MiB differing in the last byte",
         DuplicateRecord(false, true, false, true),
         {{"C:\\a\\1", mib}, {"C:\\a\\2", mibOther}, {"C:\\a\\3", mib}},
         {{"C:\\a", "1", 1 << 20, false},
          {"C:\\a", "2", 1 << 20, false},
          {"C:\\a", "3", 1 << 20, true, {{"C:\\a\\1", 1}, {"C:\\a\\3", 1}}}}},
        // Listed at one size, holding another by the time they are compared.
        {"by name and content: a file that shrank or grew",
         DuplicateRecord(true, false, false, true),
         {{"C:\\a\\f", "12345"}, {"C:\\b\\f", "123"}, {"C:\\c\\f", "1234567"}},
         {{"C:\\a", "f", 5, false}, {"C:\\b", "f", 5, false}, {"C:\\c", "f", 5, false}}},
        {"by name and digest: a file that grew",
         DuplicateRecord(true, false, true, false),
         {{"C:\\a\\f", "12345"}, {"C:\\b\\f", "1234567"}},
         {{"C:\\a", "f", 5, false}, {"C:\\b", "f", 5, false}}},
    };
    for (const Case& c : cases)
    {
        FakeFiles files;
        for (const auto& [name, bytes] : c.contents)
            files.files[name].bytes = bytes;
        // Locked files keep their bytes in memory, so they are refused when read and not missing.
        files.locked = c.locked;
        RunDuplicates(c.label, c.record, files, c.listed);
    }
}

TEST(ContentSearchTest, DuplicatesNeedTheWholeComparison)
{
    FakeFiles files;
    files.files["C:\\a\\f"].bytes = std::string(100000, 'q');
    files.files["C:\\b\\f"].bytes = std::string(100000, 'q');
    bool stop = false;
    TDuplicateFinder finder(DuplicateRecord(true, false, false, true), files, TContentSearchSettings(),
                            [&stop] { return stop; });
    EXPECT_TRUE(finder.CompareFileContents("C:\\a\\f", "C:\\b\\f", 100000));
    EXPECT_FALSE(finder.CompareFileContents("C:\\a\\f", "C:\\missing", 100000));
    // Shrunk to one block since it was listed: the buffers still hold that block's equal bytes.
    files.files["C:\\c\\f"].bytes = std::string(32768, 'q');
    files.files["C:\\d\\f"].bytes = std::string(40000, 'q');
    // The shorter file ends after 32768 of the 40000 bytes, leaving 7232 unmatched. Both orders
    // are tried, because either side may be the one that runs out.
    EXPECT_FALSE(finder.CompareFileContents("C:\\d\\f", "C:\\c\\f", 40000));
    EXPECT_FALSE(finder.CompareFileContents("C:\\c\\f", "C:\\d\\f", 40000));
    // Here a read error means "not equal" and does not raise, unlike in the text search.
    files.files["C:\\b\\f"].failAt = 70000;
    EXPECT_FALSE(finder.CompareFileContents("C:\\a\\f", "C:\\b\\f", 100000));
    // With the fault gone the two files are equal again, as in the first comparison, so the next
    // false can come only from the stop.
    files.files["C:\\b\\f"].failAt = -1;
    stop = true;
    EXPECT_FALSE(finder.CompareFileContents("C:\\a\\f", "C:\\b\\f", 100000));
    std::string hash;
    // A stopped hash must report failure; the digest of a part of the file could otherwise be
    // matched as if it were the whole.
    EXPECT_FALSE(finder.HashFile("C:\\a\\f", 100000, hash));
    stop = false;
    EXPECT_TRUE(finder.HashFile("C:\\a\\f", 100000, hash));
    EXPECT_EQ(hash.size(), 64u);

    // Folders and links are never duplicates.
    TDuplicateFinder byName(DuplicateRecord(true, false, false, false), files, TContentSearchSettings());
    // Both calls use the same name in different folders, so the second would be a duplicate by
    // name if the attribute did not rule it out. The pair of links below works the same way.
    EXPECT_FALSE(byName.FindDuplicate("C:\\a", "d", 0x10, 0));
    EXPECT_FALSE(byName.FindDuplicate("C:\\b", "d", 0x10, 0));
    EXPECT_FALSE(byName.FindDuplicate("C:\\a", "l", 0x400, 0));
    EXPECT_FALSE(byName.FindDuplicate("C:\\b", "l", 0x400, 0));
}

} // namespace
