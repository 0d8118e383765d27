/*
 * Parses translation files given as text and checks what a lookup returns. An entry is found by
 * its identifier first and by its English text second. Translate hands the English text back when
 * nothing usable is found, while Find returns null, so the tests use Find where a fallback would
 * hide the difference.
 */
#include "config/PoFile.h"

#include <gtest/gtest.h>

namespace
{

using config::TPOFile;

// One file with the shapes the parser has to cope with: a byte order mark, CRLF line ends, flags,
// a context, strings over several lines and entries with no blank line between them. The literal
// is split after \x9F because the "e" that follows would otherwise be read as another hexadecimal
// digit.
constexpr const char* kPoText = "\xEF\xBB\xBF"
                                "msgid \"\"\r\n"
                                "msgstr \"\"\r\n"
                                "\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n"
                                "\"X-Native-Language: Deutsch\\n\"\r\n"
                                "\r\n"
                                "#: ulng.rsmsglogsuccess\r\n"
                                "msgid \"Done: \"\r\n"
                                "msgstr \"Fertig: \"\r\n"
                                "\r\n"
                                "#: ulng.rsmsgnotranslation\r\n"
                                "msgid \"Untouched\"\r\n"
                                "msgstr \"\"\r\n"
                                "\r\n"
                                "#: ulng.rsmsgfuzzy\r\n"
                                "#, fuzzy\r\n"
                                "msgid \"Fuzzy text\"\r\n"
                                "msgstr \"Unsicher\"\r\n"
                                "\r\n"
                                "#: ulng.rsmsgbadformat\r\n"
                                "#, c-format, badformat\r\n"
                                "msgid \"%d files\"\r\n"
                                "msgstr \"%s Dateien\"\r\n"
                                "\r\n"
                                "#: tfrmmain.btnok.caption\r\n"
                                "msgctxt \"tfrmmain.btnok.caption\"\r\n"
                                "msgid \"OK\"\r\n"
                                "msgstr \"Gut\"\r\n"
                                "\r\n"
                                "#: ulng.rsmultiline\r\n"
                                "msgid \"\"\r\n"
                                "\"First line\\n\"\r\n"
                                "\"Second \\\"quoted\\\" \\\\ tab\\t\"\r\n"
                                "msgstr \"\"\r\n"
                                "\"Erste Zeile\\n\"\r\n"
                                "\"Zweite \\\"zitiert\\\" \\\\ Tab\\t\"\r\n"
                                "#: ulng.rsnoblankline\r\n"
                                "msgid \"Close\"\r\n"
                                "msgstr \"Schlie\xC3\x9F"
                                "en\"\r\n"
                                "#~ msgid \"Obsolete\"\r\n"
                                "#~ msgstr \"Veraltet\"\r\n"
                                "msgid \"One file\"\r\n"
                                "msgid_plural \"%d files\"\r\n"
                                "msgstr[0] \"Eine Datei\"\r\n"
                                "msgstr[1] \"%d Dateien\"\r\n";

// Covers both ways to find an entry. The first lookup passes a wrong English text and still
// succeeds through the identifier.
TEST(PoFile, TranslatesByIdentifierFirstThenByEnglishText)
{
    const TPOFile po(kPoText);
    // Identifiers compare without regard to case.
    EXPECT_EQ(po.Translate("ULNG.rsMsgLogSuccess", "Something else"), "Fertig: ");
    // The identifier is unknown, so the English text decides.
    EXPECT_EQ(po.Translate("unknown.rsid", "Done: "), "Fertig: ");
    EXPECT_EQ(po.Translate("tfrmmain.btnok.caption", "OK"), "Gut");
    EXPECT_EQ(po.Translate("", "Close"), "Schlie\xC3\x9F"
                                         "en");
    // The English text is empty, so only the identifier can find this entry. Its lines are joined
    // without anything added between them, and each escape becomes one character.
    EXPECT_EQ(po.Translate("ulng.rsmultiline", ""), "Erste Zeile\nZweite \"zitiert\" \\ Tab\t");
}

// The identifiers and texts all occur in the file, so getting the English text back means that the
// entry was refused, not that it was missed.
TEST(PoFile, EmptyFuzzyBadFormatObsoleteAndPluralEntriesTranslateNothing)
{
    const TPOFile po(kPoText);
    EXPECT_EQ(po.Translate("ulng.rsmsgnotranslation", "Untouched"), "Untouched");
    EXPECT_EQ(po.Translate("ulng.rsmsgfuzzy", "Fuzzy text"), "Fuzzy text");
    EXPECT_EQ(po.Translate("ulng.rsmsgbadformat", "%d files"), "%d files");
    EXPECT_EQ(po.Find("", "Obsolete"), nullptr);
    // An entry with a plural is left out altogether, even under its singular text.
    EXPECT_EQ(po.Find("", "One file"), nullptr);
    EXPECT_EQ(po.Find("", "Nowhere"), nullptr);
}

TEST(PoFile, HeaderAndNativeLanguage)
{
    const TPOFile po(kPoText);
    // The header is the translation of the empty msgid, with its escapes already decoded: the "\n"
    // searched for here is a real line end.
    EXPECT_NE(po.Header().find("X-Native-Language: Deutsch\n"), std::string::npos);
    EXPECT_EQ(config::NativeLanguageOfPoText(kPoText), "Deutsch");
    EXPECT_EQ(config::NativeLanguageOfPoText("msgid \"\"\nmsgstr \"\"\n"), "Unknown");
    // Only the first 257 lines are looked at.
    std::string late(257, '\n');
    late += "\"X-Native-Language: Deutsch\\n\"\n";
    EXPECT_EQ(config::NativeLanguageOfPoText(late), "Unknown");
}

TEST(PoFile, DamagedEntriesAreSkippedAndTheRestIsRead)
{
    // An entry ends at a blank line here, so damage in one must not spill into the next. The text
    // "X" may go to neither "A" nor "B", and "Save" after three broken entries still has to be
    // read.
    const TPOFile po("msgid \"Open\nmsgstr \"Offen\"\n\n"         // unterminated quote
                     "msgid \"A\"\nmsgid \"B\"\nmsgstr \"X\"\n\n" // two ids
                     "\"stray continuation\"\n\n"                 // no keyword
                     "msgid \"Save\"\nmsgstr \"Sichern\"\n");
    // Find is used because Translate would return "Open" in either case.
    EXPECT_EQ(po.Find("", "Open"), nullptr);
    EXPECT_EQ(po.Find("", "A"), nullptr);
    EXPECT_EQ(po.Find("", "B"), nullptr);
    EXPECT_EQ(po.Translate("", "Save"), "Sichern");
}

TEST(PoFile, CommentsBeforeTheContextBelongToItsEntry)
{
    // gettext writes the reference and the flags before msgctxt.
    const TPOFile po("#: tfrmmain.btncancel.caption\n"
                     "#, fuzzy\n"
                     "msgctxt \"tfrmmain.btncancel.caption\"\n"
                     "msgid \"Cancel\"\n"
                     "msgstr \"Abbrechen\"\n"
                     "#: tfrmmain.btnok.caption\n"
                     "msgctxt \"tfrmmain.btnok.caption\"\n"
                     "msgid \"OK\"\n"
                     "msgstr \"Gut\"\n");
    // If a new entry began only at msgctxt, the fuzzy flag would go to the entry before it and
    // "Abbrechen" would be accepted. The flag must not reach the following entry either, so "OK"
    // is still translated.
    EXPECT_EQ(po.Find("tfrmmain.btncancel.caption", "Cancel"), nullptr);
    EXPECT_EQ(po.Translate("tfrmmain.btnok.caption", "OK"), "Gut");
}

TEST(PoFile, HexadecimalEscapesAreDecoded)
{
    // \x41 gives "A" and \x62 gives "b"; the "z" behind it is no hexadecimal digit and stays as it
    // is. C3 and a4 are the two UTF-8 bytes of one letter, in either case of digit. An \x without
    // digits leaves a plain "x".
    const TPOFile po("msgid \"A\"\nmsgstr \"\\x41\\x62z \\xC3\\xa4 \\x\"\n");
    EXPECT_EQ(po.Translate("", "A"), "Abz \xC3\xA4 x");
}

} // namespace
