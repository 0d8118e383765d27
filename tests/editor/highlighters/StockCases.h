// The stock highlighters' table of fragments: per class a text of a few lines and the attribute each
// of its fragments gets, the multi-line constructs of each language included (block comments,
// here-documents, triple-quoted and raw strings, doc comments, CDATA, scripts and PHP inside HTML).
// The editor control, where Lexilla styles the whole text, and the line interface, each line from the
// range the line before ended in, must both give them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace editor::highlighters::testing_support
{

// One expectation about a piece of a case's text. The search for a fragment begins where the one
// before it ended and takes the first hit, even inside a longer word. In the Python case "f" finds
// the function's name because "def" is listed before it; without that entry it would hit the last
// letter of "def".
struct Expect
{
    // Matched byte for byte, so case and spaces count, and a fragment that is not found stops the
    // editor control's test for that case. It must lie within one token colour, since each of its
    // bytes is checked and not just the first.
    const char* fragment;
    // Compared as a whole with the attribute's StoredName, so it has to be spelt exactly as the
    // highlighter's class stores it. Names differ between languages for like things: a key word is
    // "Reserved word" in C++, "PHP key word" in PHP and "Key" in the batch language.
    const char* attribute;
};

// One parameter of the table-driven tests. A language may have several cases: C++ has three, one
// with ex set and two without. The strings in expected are pointers to literals, so a copied case
// stays valid.
struct StockCase
{
    // Looked up together with ex, since the name alone can fit two classes. It must equal the
    // class's languageName exactly; otherwise the lookup gives null and the test stops at its
    // first assertion.
    const char* language;
    // True picks the class whose base class has a language name of its own, false the one whose
    // base has none or that has no base.
    bool ex;
    // Lines end in a bare LF, and the editor control's test turns a byte offset into a line by
    // counting them. The HTML, PHP and CSS texts end without one, so that their last line runs up
    // to the end of the text.
    std::string text;
    // In the order of the text, because the search moves forward only. Bytes between fragments are
    // not checked: in the XML case nothing is said about the "x" before the entity. To prove that
    // a construct goes on over a line end, name a fragment from a later line, such as "two" in the
    // comments.
    std::vector<Expect> expected;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside StockCase; without it
// a failing parameter would be shown as raw bytes. The C++ cases print as "C++ (Ex)" and "C++",
// the latter for two of them.
inline void PrintTo(const StockCase& c, std::ostream* out)
{
    *out << c.language << (c.ex ? " (Ex)" : "");
}

// Each fragment lies after the end of the one before it, and all its bytes have the attribute.
inline const std::vector<StockCase>& StockCases()
{
    // Built at the first call, so it is ready however early a test suite asks for it. GoogleTest
    // names the tests by position, so a case put in the middle renumbers those after it. Several
    // texts hold a false ending on purpose: in R"x(one )" two the )" does not close the string,
    // because its delimiter is x, so "two" is still String and the string runs on to )x" in the
    // next line. The "int" listed after it shows that code begins again there.
    static const std::vector<StockCase> cases = {
        StockCase{"XML document",
                  false,
                  "<?xml version=\"1.0\"?>\n<!-- one\ntwo -->\n<a b=\"c\">x &amp; y<![CDATA[\n<z>\n]]></a>\n",
                  {{"<?", "Processing Instruction"},
                   {"two", "Comment"},
                   {"<a", "Element"},
                   {"b", "Attribute"},
                   {"\"c\"", "Attribute Value"},
                   {"&amp;", "Entity Reference"},
                   {"<z>", "CDATA"},
                   {"</a", "Element"}}},
        StockCase{"HTML document",
                  false,
                  "<p class=\"x\">a&nbsp;b</p>\n<script>\nvar n = 1; // c\n</script>\n<!--\nblock\n-->\n<bogus>",
                  {{"<p", "Tag"},
                   {"class", "Attribute"},
                   {"\"x\"", "Value"},
                   {"&nbsp;", "Entity"},
                   {"var", "Script"},
                   {"// c", "Comment"},
                   {"</script", "Tag"},
                   {"block", "Comment"},
                   {"<bogus", "Unknown tag"}}},
        StockCase{"PHP",
                  false,
                  "<b>x</b>\n<?php\n/* one\ntwo */\n$a = \"s\";\necho 12;\n?>\n<i>",
                  {{"<b", "Tag"},
                   {"<?php", "Processing instruction"},
                   {"two", "PHP comment"},
                   {"$a", "PHP variable"},
                   {"=", "PHP symbol"},
                   {"\"s\"", "PHP string"},
                   {"echo", "PHP key word"},
                   {"12", "PHP number"},
                   {"<i", "Tag"}}},
        StockCase{"Cascading style sheets",
                  false,
                  "/* a\nb */\n@media print {\np.x:hover { color: red !important; content: \"q\"; }\n}",
                  {{"b */", "Comment"},
                   {"media", "At-rule"},
                   {"hover", "Selector"},
                   {"color", "Property"},
                   {"red", "Value"},
                   {"important", "Important"},
                   {"\"q\"", "String"},
                   {"}", "Symbol"}}},
        StockCase{"INI file",
                  true,
                  "; one\n# two\n[Section]\nKey=Value\n",
                  {{"; one", "Comment"},
                   {"# two", "Comment"},
                   {"[Section]", "Section"},
                   {"Key", "Key"},
                   {"=", "Symbol"},
                   {"Value", "Text"}}},
        StockCase{"Diff File",
                  true,
                  "--- a/f\n+++ b/f\n@@ -1,2 +1,2 @@\n same\n-old\n+new\n",
                  {{"--- a/f", "Header"},
                   {"+++ b/f", "Header"},
                   {"@@ -1,2 +1,2 @@", "Position"},
                   {"-old", "Removed"},
                   {"+new", "Added"}}},
        StockCase{"MS-DOS batch language",
                  true,
                  "rem note\n:label\nset x=%1\necho %x%\n",
                  {{"rem note", "Comment"},
                   {":label", "Key"},
                   {"set", "Key"},
                   {"%1", "Variable"},
                   {"echo", "Key"},
                   {"%x%", "Variable"}}},
        StockCase{"po language files",
                  true,
                  "# c\nmsgid \"one\"\n\"two\"\nmsgstr \"\"\n",
                  {{"# c", "Comment"}, {"msgid", "Key"}, {"\"one\"", "Text"}, {"\"two\"", "Text"}, {"msgstr", "Key"}}},
        StockCase{
            "TeX",
            true,
            "% c\n\\section[short]{Title} $x^2$\n",
            {{"% c", "Comment"}, {"\\section", "TeX Command"}, {"[short]", "Square Bracket"}, {"x^2", "Math Mode"}}},
        StockCase{"C++",
                  true,
                  "#include <x>\n/* one\ntwo */ int a = 'c' + 12; // e\nconst char* s = R\"(raw\nlines)\";\n",
                  {{"#include", "Preprocessor"},
                   {"two */", "Comment"},
                   {"int", "Reserved word"},
                   {"a", "Identifier"},
                   {"=", "Symbol"},
                   {"'c'", "Character"},
                   {"12", "Number"},
                   {"// e", "Comment"},
                   {"R\"(raw", "String"},
                   {"lines)\"", "String"}}},
        StockCase{"C++",
                  false,
                  "auto s = R\"x(one )\" two\nthree)x\"; int after;\n",
                  {{"R\"x(one )\" two", "String"}, {"three)x\"", "String"}, {"int", "Reserved word"}}},
        // Lexilla reads the line after a "///" comment that ends in '<' as documentation too; the one
        // after that is code again.
        StockCase{"C++",
                  false,
                  "/// a list <\nint a;\nint b = 2;\n/** see <\n*/ int c;\n",
                  {{"/// a list <", "Documentation"},
                   {"int a;", "Documentation"},
                   {"int", "Reserved word"},
                   {"b", "Identifier"},
                   {"2", "Number"},
                   {"*/", "Documentation"},
                   {"int", "Reserved word"},
                   {"c", "Identifier"}}},
        StockCase{"Java",
                  false,
                  "/** doc\n * more */\nclass A { String s = \"x\"; }\n",
                  {{"more */", "Documentation"},
                   {"class", "Reserved word"},
                   {"String", "Identifier"},
                   {"\"x\"", "String"},
                   {";", "Symbol"}}},
        StockCase{"SQL",
                  false,
                  "/* c\nd */ SELECT count(id) FROM t WHERE n > 2 AND s = 'x'; -- e\n",
                  {{"d */", "Comment"},
                   {"SELECT", "Reserved word"},
                   {"count", "Function"},
                   {"id", "Identifier"},
                   {"2", "Number"},
                   {"'x'", "String"},
                   {"-- e", "Comment"}}},
        StockCase{"ObjectPascal",
                  true,
                  "{ one\ntwo } (* a *)\n{$R+}\nbegin\n  s := 'x' + #13;\n  asm\n    nop\n  end;\nend;\n",
                  {{"two }", "Comment"},
                   {"(* a *)", "Comment"},
                   {"{$R+}", "Directive"},
                   {"begin", "Reserved word"},
                   {"s", "Identifier"},
                   {"'x'", "String"},
                   {"#13", "Character"},
                   {"nop", "Assembler"}}},
        StockCase{"Perl",
                  true,
                  "my $x = 1; # c\nprint <<EOT;\nhere $x\nEOT\n=pod\nText\n=cut\n$x =~ /ab+/;\n",
                  {{"my", "Reserved word"},
                   {"$x", "Variable"},
                   {"1", "Number"},
                   {"# c", "Comment"},
                   {"here", "String"},
                   {"Text", "Comment"},
                   {"/ab+/", "Regular expression"}}},
        StockCase{"Python",
                  false,
                  "@dec\ndef f(x):\n    \"\"\"one\n    two\"\"\"\n    return len(x) + 1  # c\n",
                  {{"@dec", "Decorator"},
                   {"def", "Reserved word"},
                   {"f", "Function name"},
                   {"two\"\"\"", "Documentation"},
                   {"len", "Non reserved keyword"},
                   {"1", "Number"},
                   {"# c", "Comment"}}},
        StockCase{"UNIX Shell Script",
                  true,
                  "# c\ncat <<EOF\nbody $HOME\nEOF\nif [ \"$1\" = x ]; then exit 2; fi\n",
                  {{"# c", "Comment"},
                   {"<<EOF", "Here document"},
                   {"body", "Here document"},
                   {"if", "Reserved word"},
                   {"\"$1\"", "String"},
                   {"2", "Number"},
                   {"fi", "Reserved word"}}},
        StockCase{"Lazarus Form definition",
                  false,
                  "object F: TF\n  Caption = 'a''b'#13'c'\n  Left = -12\n  Data = {\n    0A0B\n  }\nend\n",
                  {{"object", "Key"},
                   {"F", "Identifier"},
                   {":", "Symbol"},
                   {"'a''b'#13'c'", "String"},
                   {"-12", "Number"},
                   {"{", "Symbol"},
                   {"0A0B", "Binary"},
                   {"}", "Symbol"},
                   {"end", "Key"}}}};
    // The static table lives until the program ends, so callers may keep the reference and
    // pointers into it. It is const because the tests share this one copy, and a change made by
    // one would reach the others.
    return cases;
}

} // namespace editor::highlighters::testing_support
