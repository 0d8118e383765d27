/*
 * Exercises the reader and writer of the form description in its two shapes, text and binary
 * stream. One sample form is parsed and compared value by value, then sent through both writers
 * and read back, which has to give an equal tree. The remaining tests feed damaged, too deeply
 * nested or truncated input, for which the result has to hold no form. For malformed text and a
 * false length the exact message is checked as well, with its line or byte offset.
 */
#include "filesources/plugins/FormText.h"

#include <gtest/gtest.h>

#include <string>

namespace filesources
{
namespace
{

// The sample for the reading, round-trip and stream tests. It mixes doubled quotes, character
// codes, joined strings, a dotted property name, hexadecimal, exponent and smallest 64-bit
// numbers, filled and empty sets, a list with an empty line, and both the object and inherited
// keywords. The checks below index its properties and children by position, so reordering lines
// here breaks them.
constexpr const char* kForm = R"(object DialogBox: TDialogBox
  Caption = 'Settings of ''test'''
  ClientWidth = 320
  OnShow = DialogBoxShow
  object gbOptions: TGroupBox
    Caption = 'Options'#13#10'two' + 'joined'
    Font.Size = -11
    Anchors = [akTop, akLeft]
    object cbItems: TComboBox
      Items.Strings = (
        'one'
        'tw'#228'o'
        ''
      )
      Position = $FF
      Scale = 1.5E3
      Empty = []
      OnChange = ComboBoxChange
    end
  end
  inherited btnOK: TButton
    Tag = -9223372036854775808
    ModalResult = mrOk
  end
end
)";

TEST(FormText, ReadsNestingQuotingNumbersSetsListsAndBindings)
{
    const TFormReadResult read = ReadFormText(kForm);
    // A dereference of an empty result would be undefined, so the test stops here and prints the
    // reader's message.
    ASSERT_TRUE(read.form) << read.error;
    const TFormObject& form = *read.form;
    EXPECT_EQ(form.name, "DialogBox");
    EXPECT_EQ(form.className, "TDialogBox");
    ASSERT_EQ(form.properties.size(), 3u);
    EXPECT_EQ(form.properties[0].value, TFormValue{std::string("Settings of 'test'")});
    EXPECT_EQ(form.properties[1].value, TFormValue{int64_t{320}});
    // A bare word becomes an identifier value, distinct from a string with the same letters.
    EXPECT_EQ(form.properties[2].value, TFormValue{TFormIdentifier{"DialogBoxShow"}});
    ASSERT_EQ(form.children.size(), 2u);
    const TFormObject& group = form.children[0];
    // Adjacent quoted pieces and codes join into one string: #13#10 gives the line break, and the
    // plus sign appends 'joined' without a blank.
    EXPECT_EQ(group.properties[0].value, TFormValue{std::string("Options\r\ntwojoined")});
    EXPECT_EQ(group.properties[1].name, "Font.Size");
    EXPECT_EQ(group.properties[1].value, TFormValue{int64_t{-11}});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(group.properties[2].value, (TFormValue{TFormSet{{"akTop", "akLeft"}}}));
    ASSERT_EQ(group.children.size(), 1u);
    const TFormObject& combo = group.children[0];
    // Code 228 is U+00E4 and is stored as the two UTF-8 bytes C3 A4. The empty line stays in the
    // list as an empty string.
    const TFormList lines{{{std::string("one")}, {std::string("tw\xC3\xA4o")}, {std::string()}}};
    EXPECT_EQ(combo.properties[0].value, TFormValue{lines});
    EXPECT_EQ(combo.properties[1].value, TFormValue{int64_t{255}});
    EXPECT_EQ(combo.properties[2].value, TFormValue{1500.0});
    EXPECT_EQ(combo.properties[3].value, TFormValue{TFormSet{}});
    // The digits alone are one more than INT64_MAX, so the sign has to count in the range check
    // for this value to be accepted.
    EXPECT_EQ(form.children[1].properties[0].value, TFormValue{INT64_MIN});
}

TEST(FormText, RoundTripsThroughTextAndStreamWithoutLoss)
{
    const TFormReadResult read = ReadFormText(kForm);
    ASSERT_TRUE(read.form) << read.error;
    const std::string text = WriteFormText(*read.form);
    const TFormReadResult again = ReadFormText(text);
    ASSERT_TRUE(again.form) << again.error << "\n" << text;
    EXPECT_EQ(*again.form, *read.form);
    // The written text is compared with itself after a second pass and not with kForm, because the
    // tree keeps values and not spellings: $FF is stored as 255.
    EXPECT_EQ(WriteFormText(*again.form), text);

    const std::string stream = WriteFormStream(*read.form);
    // The stream starts with these four bytes, ahead of the root object's name.
    EXPECT_EQ(stream.substr(0, 4), "RVF1");
    const TFormReadResult fromStream = ReadFormStream(stream);
    ASSERT_TRUE(fromStream.form) << fromStream.error;
    EXPECT_EQ(*fromStream.form, *read.form);
    EXPECT_EQ(WriteFormText(*fromStream.form), text);
    // ReadFormData accepts either shape, so it has to tell from the data which one it was given.
    ASSERT_TRUE(ReadFormData(stream).form);
    ASSERT_TRUE(ReadFormData(text).form);
}

TEST(FormText, WritesControlCharactersAsCodesAndFloatsAsFloats)
{
    const TFormObject form{
        "F", "TDialogBox", {{"A", {std::string("a'b\tc")}}, {"B", {2.0}}, {"C", {std::string()}}}, {}};
    // The quote is doubled and the tab leaves the quoted part as #9. The float keeps its ".0",
    // since a plain 2 would be read back as an integer and the round trip would change the type.
    EXPECT_EQ(WriteFormText(form), "object F: TDialogBox\n  A = 'a''b'#9'c'\n  B = 2.0\n  C = ''\nend\n");
}

TEST(FormText, RefusesMalformedTextWithTheLine)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 1: object expected"},
        {"thing A: TB\nend", "line 1: object expected"},
        {"object A TB\nend", "line 1: ':' expected"},
        {"object A: TB\n  X = 1\n", "line 3: end expected"},
        {"object A: TB\n  X 1\nend", "line 2: '=' expected"},
        {"object A: TB\n  X = 'open\nend", "line 2: unterminated string"},
        {"object A: TB\n  X = 99999999999999999999\nend", "line 2: number out of range"},
        {"object A: TB\n  X = 1e999\nend", "line 2: bad number"},
        {"object A: TB\n  X = #55296\nend", "line 2: character code out of range"},
        {"object A: TB\n  X = [a b]\nend", "line 2: ',' expected"},
        {"object A: TB\n  X = (1\nend", "line 3: ')' expected"},
        {"object A: TB\nend\nend", "line 3: text after the last end"},
        {"object A.: TB\nend", "line 1: bad name \"A.\""},
    };
    for (const auto& c : cases)
    {
        const TFormReadResult read = ReadFormText(c.text);
        EXPECT_FALSE(read.form) << c.text;
        EXPECT_EQ(read.error, c.error) << c.text;
    }
}

TEST(FormText, RefusesNestingBeyondTheLimit)
{
    // Each object is closed again, so the text is well formed and the depth, one more than
    // kFormMaxDepth, is the reason for refusing it.
    std::string deep;
    for (int i = 0; i < kFormMaxDepth + 1; ++i)
        deep += "object A" + std::to_string(i) + ": TPanel\n";
    for (int i = 0; i < kFormMaxDepth + 1; ++i)
        deep += "end\n";
    EXPECT_FALSE(ReadFormText(deep).form);
    // Nested lists count too: 200 opened and closed parentheses in one property are refused.
    EXPECT_FALSE(ReadFormText("object A: TB\n X = " + std::string(200, '(') + std::string(200, ')') + "\nend").form);
}

TEST(FormText, RefusesEveryCutStreamAndLyingCounts)
{
    const TFormReadResult read = ReadFormText(kForm);
    ASSERT_TRUE(read.form);
    const std::string stream = WriteFormStream(*read.form);
    // Tries each proper prefix, from the empty one to the stream without its last byte. Data after
    // the end is refused as well.
    for (size_t size = 0; size < stream.size(); ++size)
        EXPECT_FALSE(ReadFormStream(stream.substr(0, size)).form) << size;
    EXPECT_FALSE(ReadFormStream(stream + "x").form);

    // The name's length says four thousand million bytes.
    std::string lying = stream;
    // Bytes 4 to 7, right after the signature, hold the length of the root's name; all ones make
    // it 4294967295. The error at offset 8 shows that the count is compared with what is left once
    // it has been read.
    lying[4] = lying[5] = lying[6] = lying[7] = '\xFF';
    EXPECT_EQ(ReadFormStream(lying).error, "offset 8: count larger than the stream");
    // A name that is no identifier.
    const TFormObject bad{"a b", "TB", {}, {}};
    EXPECT_FALSE(ReadFormStream(WriteFormStream(bad)).form);
}

} // namespace
} // namespace filesources
