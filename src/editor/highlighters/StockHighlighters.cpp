/*
 * Holds the per-language tables of the Lexilla-backed highlighters and the classes built on them.
 * A table names its lexer, groups the lexer's style numbers into named attributes with a light and
 * a dark colour, and may add key words, lexer properties and a file filter. Constructing a
 * highlighter converts the rows for TSynLexillaHighlighter, then sets the key words, properties,
 * light colours and filter from the same table. Row order and stored names tie the parts together:
 * recolouring goes by row index, while the fallback and the default kinds are looked up by name. A
 * new or renamed row therefore has to agree with every name in its table that refers to it.
 */
#include "editor/highlighters/StockHighlighters.h"

#include <memory>
#include <numeric>

namespace editor::highlighters
{

using framework::Color;
using framework::TSynHighlighterAttributes;

namespace
{

// Bold and italic are separate bits, 1 and 2. No row below combines them, and a row that names
// neither leaves the style at its default.
constexpr framework::TFontStyles kBold = 1;
constexpr framework::TFontStyles kItalic = 2;
// Stands for "no colour of its own". Plain-text rows use it in both palettes, and
// ApplyDefaultStyle uses it for every background.
constexpr Color kNone = framework::kColorNone;

// The palette: light colours as 0x00BBGGRR, and the lighter ones of the dark style.
constexpr Color kGreen = 0x00008000, kDarkGreen = 0x0070C070;
// With blue in the high byte, 0x00800000 is a half-strength blue and 0x00F0B070 is blue F0, green
// B0, red 70. A web-style RRGGBB value pasted in here would come out with red and blue exchanged.
constexpr Color kNavy = 0x00800000, kDarkNavy = 0x00F0B070;
constexpr Color kBlue = 0x00FF0000, kDarkBlue = 0x00C09B61;
constexpr Color kMaroon = 0x00000080, kDarkMaroon = 0x007080F0;
constexpr Color kRed = 0x000000FF, kDarkRed = 0x006060FF;
constexpr Color kPurple = 0x00800080, kDarkPurple = 0x00E090E0;
constexpr Color kTeal = 0x00808000, kDarkTeal = 0x00D0D060;
constexpr Color kOlive = 0x00008080, kDarkOlive = 0x0060C0C0;
constexpr Color kGray = 0x00808080, kDarkGray = 0x00A0A0A0;
constexpr Color kBrown = 0x00004080, kDarkBrown = 0x0060A0E0;

// Both ends belong to the result: Range(21, 28) yields the eight numbers 21 to 28, and Range(40,
// 41) yields two.
std::vector<int> Range(int from, int to)
{
    // The + 1 counts the upper end. With to equal to from - 1 the list is empty; anything lower
    // makes the count negative, which the cast turns into a huge size, and the vector throws
    // instead of returning a list.
    std::vector<int> styles(static_cast<size_t>(to - from + 1));
    std::iota(styles.begin(), styles.end(), from);
    return styles;
}

// Appends the parts in the order given, without sorting or dropping duplicates, so overlapping
// ranges would list a style twice. A braced part such as {31} is a list holding the one number 31,
// not 31 zeros: Join({Range(21, 28), {31}}) gives nine numbers and leaves 29 and 30 out.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> styles;
    for (const auto& part : parts)
        styles.insert(styles.end(), part.begin(), part.end());
    return styles;
}

// Letters, digits and underscore, for languages whose names are plain identifiers. PHP takes this
// set too, although it runs on the markup lexer.
constexpr const char* kWordChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
// Adds the hyphen, full stop and colon to the plain set, because markup names such as http-equiv
// or xml:lang contain them and should count as one word.
constexpr const char* kMarkupChars = "-.0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

// SynEdit's default kinds, by the stored names of each language.
std::vector<const char*> Defaults(const char* comment, const char* identifier, const char* keyword, const char* string,
                                  const char* space, const char* symbol)
{
    // The order is a contract with GetDefaultAttribute, which uses it as an index: 0 comment, 1
    // identifier, 2 key word, 3 string, 4 space, 5 symbol. A null pointer marks a kind the
    // language lacks. Any other entry must match the stored name of a row exactly, or the lookup
    // finds nothing.
    return {comment, identifier, keyword, string, space, symbol};
}

// Elements and attributes share one list because the hypertext lexer looks both up in its list 0;
// words such as style, span and title serve as both and appear twice. The words are lower case, as
// the lexer lowers the document's text before comparing. Adjacent literals are glued together, so
// each piece but the last must end in a blank: without the one after "col", the list would hold
// "colcolgroup".
constexpr const char* kHtmlWords =
    "a abbr address area article aside audio b base bdi bdo blockquote body br button canvas caption cite code col "
    "colgroup data datalist dd del details dfn dialog div dl dt em embed fieldset figcaption figure font footer form "
    "h1 h2 h3 h4 h5 h6 head header hr html i iframe img input ins kbd label legend li link main map mark meta meter "
    "nav noscript object ol optgroup option output p param picture pre progress q rp rt ruby s samp script section "
    "select small source span strong style sub summary sup table tbody td template textarea tfoot th thead time "
    "title tr track u ul var video wbr "
    "accept action align alink alt background bgcolor border cellpadding cellspacing charset checked class clear "
    "color cols colspan content coords dir disabled enctype face for frameborder height href hspace http-equiv id "
    "lang language link maxlength media method multiple name nowrap onblur onchange onclick onload onmouseover "
    "onsubmit readonly rel rows rowspan scrolling selected shape size span src start style summary tabindex target "
    "text title type usemap valign value vlink vspace width";
// Goes to list 1 of the hypertext lexer, for scripts embedded in a page. JavaScript is
// case-sensitive, so the spelling here has to be exact.
constexpr const char* kJavaScriptWords =
    "break case catch class const continue default delete do else export extends false finally for function if "
    "import in instanceof let new null return super switch this throw true try typeof var void while with";
// Goes to list 4 of the hypertext lexer. PHP key words ignore case and the lexer compares them
// lowered, so an entry with a capital would never match.
constexpr const char* kPhpWords =
    "and array as break case class const continue declare default die do echo else elseif empty enddeclare endfor "
    "endforeach endif endswitch endwhile eval exit extends false for foreach function global if include "
    "include_once isset list new null or print private protected public require require_once return static switch "
    "true unset use var while xor";

// Markup: the hypertext lexer's styles, shared by HTML and PHP.
std::vector<TStockAttribute> HtmlAttributes()
{
    // Returned by value, so a caller may extend its copy without changing another language's rows.
    // The Script ranges step around the styles that the Comment row claims: 42 to 44, 57 to 59,
    // 72, 82, 92 and 107 are the gaps between them. Moving a number from one row to the other
    // means changing both.
    return {
        {"Comment", {9, 20, 29, 30, 42, 43, 44, 57, 58, 59, 72, 82, 92, 107}, kGray, kDarkGray, kItalic},
        {"Tag", {1, 11}, kNavy, kDarkNavy, kBold},
        {"Unknown tag", {2}, kRed, kDarkRed, kBold},
        {"Attribute", {3}, kMaroon, kDarkMaroon},
        {"Unknown attribute", {4}, kRed, kDarkRed},
        {"Value", {5, 6, 7, 19, 17}, kBlue, kDarkBlue},
        {"Entity", {10}, kPurple, kDarkPurple},
        {"Symbol", {8}, kNavy, kDarkNavy},
        {"Text", {0}, kNone, kNone},
        {"DOCTYPE", Join({Range(21, 28), {31}}), kTeal, kDarkTeal},
        {"Processing instruction", {12, 13, 15, 16, 18}, kOlive, kDarkOlive, kBold},
        {"Script",
         Join({{14},
               Range(40, 41),
               Range(45, 56),
               Range(60, 71),
               Range(73, 81),
               Range(83, 91),
               Range(93, 106),
               Range(108, 117)}),
         kBrown, kDarkBrown},
    };
}

// Uses the same style numbering as the markup rows above, but with its own grouping and stored
// names. Styles 1 and 2, which HTML keeps apart as known and unknown tags, both count as Element
// here, and 3 and 4 both as Attribute, because XML has no fixed vocabulary and this table supplies
// no word list.
const TStockLanguage& XmlLanguage()
{
    // A function-local static is built on the first call, once even if several threads arrive
    // together, and does not depend on the order in which source files are initialised. The
    // reference handed out stays valid until the program shuts down. The other table functions
    // follow the same pattern.
    static const TStockLanguage language{
        "xml",
        {
            {"Comment", {9, 29}, kGray, kDarkGray, kItalic},
            {"Element", {1, 2, 11}, kNavy, kDarkNavy, kBold},
            {"Attribute", {3, 4}, kMaroon, kDarkMaroon},
            {"Attribute Value", {5, 6, 7, 19}, kBlue, kDarkBlue},
            {"CDATA", {17}, kOlive, kDarkOlive},
            {"DOCTYPE", Join({Range(21, 28), {31}}), kTeal, kDarkTeal},
            {"Entity Reference", {10}, kPurple, kDarkPurple},
            {"Processing Instruction", {12, 13, 18}, kTeal, kDarkTeal, kBold},
            {"Symbol", {8}, kNavy, kDarkNavy},
            {"Text", {0}, kNone, kNone},
        },
        "Text",
        Defaults("Comment", "Element", nullptr, "Attribute Value", "Text", "Symbol"),
        {},
        {},
        kMarkupChars,
        "XML Document (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd"};
    return language;
}

// The fallback names the Script row, index 11 in the markup rows, and not Text. The default key
// word is null because no row stands for key words; Tag fills the identifier's place.
const TStockLanguage& HtmlLanguage()
{
    // The numbers beside the word lists are the lexer's own list slots, not positions in this
    // table: 0 is for elements and attributes, 1 for JavaScript.
    static const TStockLanguage language{"hypertext",
                                         HtmlAttributes(),
                                         "Script",
                                         Defaults("Comment", "Tag", nullptr, "Value", "Text", "Symbol"),
                                         {{0, kHtmlWords}, {1, kJavaScriptWords}},
                                         {},
                                         kMarkupChars,
                                         "HTML Document (*.htm,*.html)|*.htm;*.html"};
    return language;
}

const TStockLanguage& PhpLanguage()
{
    // The lambda is called on the spot, so the rows can be extended step by step and still end up
    // in a constant that is initialised only once.
    static const TStockLanguage language = []
    {
        // A fresh copy of the shared markup rows; the HTML table keeps its own.
        std::vector<TStockAttribute> attributes = HtmlAttributes();
        // PHP's rows go behind the twelve markup rows, at indexes 12 to 18. The markup rows keep
        // their indexes, so Script is still found at 11.
        attributes.push_back({"PHP comment", {124, 125}, kGreen, kDarkGreen, kItalic});
        attributes.push_back({"PHP identifier", {118}, kNone, kNone});
        attributes.push_back({"PHP key word", {121}, kNavy, kDarkNavy, kBold});
        attributes.push_back({"PHP variable", {104, 123, 126}, kMaroon, kDarkMaroon});
        attributes.push_back({"PHP string", {119, 120}, kBlue, kDarkBlue});
        attributes.push_back({"PHP number", {122}, kPurple, kDarkPurple});
        attributes.push_back({"PHP symbol", {127}, kRed, kDarkRed});
        // The default kinds point at the PHP rows, so a request for the comment attribute gives
        // "PHP comment" and not the markup's "Comment"; only the space kind stays with the
        // markup's Text. The word lists jump from 1 to 4 because the lexer reserves slots 2 and 3
        // for VBScript and Python.
        return TStockLanguage{
            "hypertext",
            attributes,
            "Script",
            Defaults("PHP comment", "PHP identifier", "PHP key word", "PHP string", "Text", "PHP symbol"),
            {{0, kHtmlWords}, {1, kJavaScriptWords}, {4, kPhpWords}},
            {},
            kWordChars,
            "PHP Files (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc"};
    }();
    return language;
}

// Known and unknown names are coloured alike: styles 6 and 7 are both Property, and 3 and 4 both
// belong to Selector. A property missing from the word lists therefore still looks like a
// property.
const TStockLanguage& CssLanguage()
{
    // The five word lists fill the CSS lexer's slots by number: 0, 2 and 3 take properties of
    // successive CSS levels, 1 takes pseudo-classes and 4 pseudo-elements. Moving a word to
    // another slot changes the style the lexer gives it. The word characters include the hyphen,
    // so that font-size is one word.
    static const TStockLanguage language{
        "css",
        {
            {"Comment", {9}, kGray, kDarkGray, kItalic},
            {"Selector", {1, 2, 3, 4, 10, 16, 18, 20, 21}, kNavy, kDarkNavy, kBold},
            {"Property", {6, 7, 15, 17, 19, 23}, kMaroon, kDarkMaroon},
            {"Value", {8}, kBlue, kDarkBlue},
            {"String", {13, 14}, kPurple, kDarkPurple},
            {"Symbol", {5}, kNavy, kDarkNavy},
            {"At-rule", {12, 22}, kTeal, kDarkTeal, kBold},
            {"Important", {11}, kRed, kDarkRed, kBold},
            {"Space", {0}, kNone, kNone},
        },
        "Space",
        Defaults("Comment", "Property", "At-rule", "String", "Space", "Symbol"),
        {{0, "background background-color border color display float font font-family font-size font-weight "
             "height letter-spacing line-height list-style margin padding position text-align text-decoration "
             "vertical-align width"},
         {1, "active first-child focus hover link visited"},
         {2, "bottom content cursor left max-height max-width min-height min-width outline overflow right top "
             "visibility z-index"},
         {3, "border-radius box-shadow opacity transform transition"},
         {4, "after before first-letter first-line"}},
        {},
        "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz",
        "Cascading Stylesheets (*.css)|*.css"};
    return language;
}

// Runs on Lexilla's "props" lexer. The string and space kinds name rows without any styles: the
// lexer never produces them, but the lookup by name still finds an attribute instead of null.
const TStockLanguage& IniLanguage()
{
    static const TStockLanguage language{"props",
                                         {
                                             {"Comment", {1}, kGreen, kDarkGreen, kItalic},
                                             {"Text", {0, 4}, kNone, kNone},
                                             {"Section", {2}, kNavy, kDarkNavy, kBold},
                                             {"Key", {5}, kMaroon, kDarkMaroon},
                                             // Lexilla's lexer of settings files does not tell numbers and quoted
                                             // values apart: the two stay for the colour sets that name them.
                                             {"Number", {}, kPurple, kDarkPurple},
                                             {"Space", {}, kNone, kNone},
                                             {"String", {}, kBlue, kDarkBlue},
                                             {"Symbol", {3}, kRed, kDarkRed},
                                         },
                                         "Text",
                                         Defaults("Comment", "Key", nullptr, "String", "Space", "Symbol"),
                                         {},
                                         {},
                                         kWordChars,
                                         "INI Files (*.ini)|*.ini"};
    return language;
}

// A patch is coloured by line, so there are no rows for identifiers, strings or symbols. Those
// three default kinds are null, and callers of GetDefaultAttribute must expect that.
const TStockLanguage& DiffLanguage()
{
    // Styles 8 to 11 are the lexer's marks for a patch of a patch. They join the plain added and
    // removed styles, 6 and 5, so such lines keep the familiar green and red.
    static const TStockLanguage language{"diff",
                                         {
                                             {"Comment", {1}, kGray, kDarkGray, kItalic},
                                             {"Diff command", {2}, kNavy, kDarkNavy, kBold},
                                             {"Header", {3}, kTeal, kDarkTeal, kBold},
                                             {"Position", {4}, kPurple, kDarkPurple},
                                             {"Removed", {5, 9, 11}, kRed, kDarkRed},
                                             {"Added", {6, 8, 10}, kGreen, kDarkGreen},
                                             {"Changed", {7}, kBlue, kDarkBlue},
                                             {"Unchanged", {0}, kNone, kNone},
                                         },
                                         "Unchanged",
                                         Defaults("Comment", nullptr, "Diff command", nullptr, "Unchanged", nullptr),
                                         {},
                                         {},
                                         kWordChars,
                                         "Diff Files (*.diff)|*.diff"};
    return language;
}

// Style 7, the lexer's operators, shares the uncoloured Identifier row, which is why there is no
// symbol row and the symbol kind is null. The string kind is null as well.
const TStockLanguage& BatLanguage()
{
    // Slot 0 holds the commands and words of the command interpreter itself, slot 1 external
    // programs such as xcopy. The lexer compares in lower case, so entries must be lower case too.
    static const TStockLanguage language{
        "batch",
        {
            {"Comment", {1}, kGreen, kDarkGreen, kItalic},
            {"Identifier", {0, 7}, kNone, kNone},
            {"Key", {2, 3, 4, 5}, kNavy, kDarkNavy, kBold},
            // The batch lexer gives numbers no style of their own; blanks lie in the default one.
            {"Number", {}, kPurple, kDarkPurple},
            {"Space", {}, kNone, kNone},
            {"Variable", {6}, kMaroon, kDarkMaroon},
        },
        "Identifier",
        Defaults("Comment", "Identifier", "Key", nullptr, "Space", nullptr),
        {{0, "call cd chdir cls copy date del dir do echo else endlocal erase errorlevel exist exit for goto if in "
             "md mkdir move not path pause popd prompt pushd rd rem ren rename rmdir set setlocal shift start time "
             "title type ver"},
         {1, "attrib choice find findstr more sort xcopy"}},
        {},
        kWordChars,
        "MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd"};
    return language;
}

// One row, Text, serves as identifier, string and space at once, so recolouring any of these kinds
// changes all three.
const TStockLanguage& PoLanguage()
{
    // Styles 2, 4 and 6 are the msgid, msgstr and msgctxt key words, and 3, 5 and 7 the texts that
    // follow them. Translator, programmer, reference, flag and fuzzy comments all fall under
    // Comment. The lexer knows its key words itself, so no list is passed.
    static const TStockLanguage language{"po",
                                         {
                                             {"Comment", {1, 8, 9, 10, 11}, kGreen, kDarkGreen, kItalic},
                                             {"Text", {0, 3, 5, 7, 12, 13, 14, 15}, kNone, kNone},
                                             {"Key", {2, 4, 6}, kNavy, kDarkNavy, kBold},
                                         },
                                         "Text",
                                         Defaults("Comment", "Text", "Key", "Text", "Text", nullptr),
                                         {},
                                         {},
                                         kWordChars,
                                         "po Files (*.po)|*.po"};
    return language;
}

// The word characters contain the backslash, written as an escape, so that \section counts as one
// word with its backslash. The underscore is left out, since in TeX it marks a subscript and is
// not part of a name.
const TStockLanguage& TeXLanguage()
{
    // Space and Round Bracket have no styles, so no text is shown through them; they remain as
    // named attributes, and Space still answers for the space kind.
    static const TStockLanguage language{"latex",
                                         {
                                             {"Comment", {4, 7}, kGray, kDarkGray, kItalic},
                                             {"Text", {0, 8, 10, 12}, kNone, kNone},
                                             {"Math Mode", {3, 6}, kGreen, kDarkGreen},
                                             {"Space", {}, kNone, kNone},
                                             {"TeX Command", {1, 2, 5, 9}, kNavy, kDarkNavy, kBold},
                                             {"Square Bracket", {11}, kPurple, kDarkPurple},
                                             // The lexer gives parentheses no style of their own.
                                             {"Round Bracket", {}, kPurple, kDarkPurple},
                                         },
                                         "Text",
                                         Defaults("Comment", "Text", "TeX Command", nullptr, "Space", nullptr),
                                         {},
                                         {},
                                         "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\\abcdefghijklmnopqrstuvwxyz",
                                         "TeX Files (*.tex)|*.tex"};
    return language;
}

// C and Java over the one lexer, with their own key words.
std::vector<TStockAttribute> CAttributes(bool preprocessor)
{
    // The two languages share these nine rows and their indexes, 0 to 8, so a change here shows in
    // both.
    std::vector<TStockAttribute> attributes = {
        {"Comment", {1, 2, 23, 24, 26}, kBlue, kDarkBlue, kBold},
        {"Documentation", {3, 15, 17, 18}, kTeal, kDarkTeal, kItalic},
        {"Identifier", {11, 16, 19}, kNone, kNone},
        {"Reserved word", {5}, kNavy, kDarkNavy, kBold},
        {"Number", {4}, kPurple, kDarkPurple},
        {"Space", {0}, kNone, kNone},
        {"String", {6, 12, 13, 20, 21, 22, 25, 27}, kMaroon, kDarkMaroon},
        {"Character", {7}, kOlive, kDarkOlive},
        {"Symbol", {10}, kRed, kDarkRed},
    };
    // Added last, at index 9, so that the rows before it sit at the same indexes with or without
    // it. Java has no preprocessor, and its table has no such attribute to offer.
    if (preprocessor)
        attributes.push_back({"Preprocessor", {9}, kGreen, kDarkGreen});
    return attributes;
}

// With preprocessor tracking on, which is the lexer's default, code in inactive #if branches gets
// its style number plus 64: a key word would be 69 instead of 5, which no row names. Setting the
// property to "0" keeps all code within the numbers listed in the rows.
const TStockLanguage& CppLanguage()
{
    static const TStockLanguage language{
        "cpp",
        CAttributes(true),
        "Identifier",
        Defaults("Comment", "Identifier", "Reserved word", "String", "Space", "Symbol"),
        {{0, "alignas alignof asm auto bool break case catch char char16_t char32_t char8_t class co_await "
             "co_return co_yield concept const const_cast consteval constexpr constinit continue decltype default "
             "delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline "
             "int long mutable namespace new noexcept nullptr operator private protected public register "
             "reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch "
             "template this thread_local throw true try typedef typeid typename union unsigned using virtual void "
             "volatile wchar_t while"}},
        {{"lexer.cpp.track.preprocessor", "0"}},
        kWordChars,
        "C++ Files (*.c,*.cpp,*.cc,*.cxx,*.h,*.hpp,*.hh,*.hxx)|*.c;*.cpp;*.cc;*.cxx;*.h;*.hpp;*.hh;*.hxx"};
    return language;
}

// The cpp lexer also handles Java; only the key words, the missing preprocessor row and the
// properties tell the two tables apart. Both properties switch off treatment of lines that begin
// with #, which mean nothing in Java.
const TStockLanguage& JavaLanguage()
{
    static const TStockLanguage language{
        "cpp",
        CAttributes(false),
        "Identifier",
        Defaults("Comment", "Identifier", "Reserved word", "String", "Space", "Symbol"),
        {{0, "abstract assert boolean break byte case catch char class const continue default do double else enum "
             "extends false final finally float for goto if implements import instanceof int interface long native "
             "new null package private protected public return short static strictfp super switch synchronized "
             "this throw throws transient true try var void volatile while"}},
        {{"lexer.cpp.track.preprocessor", "0"}, {"styling.within.preprocessor", "0"}},
        kWordChars,
        "Java Files (*.java)|*.java"};
    return language;
}

// Key words are stored in lower case because the lexer lowers each word of the text before looking
// it up, so SELECT and select both match.
const TStockLanguage& SqlLanguage()
{
    // Slot 1 feeds style 16, the Function row. It holds type names such as varchar and integer as
    // well as functions such as avg, so both get the same colour.
    static const TStockLanguage language{
        "sql",
        {
            {"Comment", {1, 2, 3, 13, 15, 17, 18}, kGreen, kDarkGreen, kItalic},
            {"Identifier", {11, 23}, kNone, kNone},
            {"Reserved word", {5, 8, 9}, kNavy, kDarkNavy, kBold},
            {"Function", {16}, kTeal, kDarkTeal},
            {"Number", {4}, kPurple, kDarkPurple},
            {"Space", {0}, kNone, kNone},
            {"String", {6, 7}, kMaroon, kDarkMaroon},
            {"Symbol", {10, 24}, kRed, kDarkRed},
        },
        "Identifier",
        Defaults("Comment", "Identifier", "Reserved word", "String", "Space", "Symbol"),
        {{0, "add all alter and as asc between by case check column constraint create cross default delete desc "
             "distinct drop else end exists foreign from full group having in index inner insert into is join key "
             "left like limit not null on or order outer primary references right select set table then union "
             "unique update values view when where"},
         {1, "avg char coalesce count date decimal float int integer length lower max min numeric real smallint "
             "substring sum text timestamp trim upper varchar"}},
        {},
        kWordChars,
        "SQL Files (*.sql)|*.sql"};
    return language;
}

// Pascal ignores case and the lexer compares lowered words, so the list must stay in lower case.
// Style 14 covers the body of an asm block, which gets a colour of its own.
const TStockLanguage& PasLanguage()
{
    static const TStockLanguage language{
        "pascal",
        {
            {"Comment", {2, 3, 4}, kGreen, kDarkGreen, kItalic},
            {"Directive", {5, 6}, kTeal, kDarkTeal},
            {"Identifier", {1}, kNone, kNone},
            {"Reserved word", {9}, kNavy, kDarkNavy, kBold},
            {"Number", {7, 8}, kPurple, kDarkPurple},
            {"Space", {0}, kNone, kNone},
            {"String", {10, 11}, kBlue, kDarkBlue},
            {"Character", {12}, kOlive, kDarkOlive},
            {"Symbol", {13}, kRed, kDarkRed},
            {"Assembler", {14}, kMaroon, kDarkMaroon},
        },
        "Identifier",
        Defaults("Comment", "Identifier", "Reserved word", "String", "Space", "Symbol"),
        {{0, "and array as asm begin case class const constructor destructor div do downto else end except file "
             "finalization finally for function goto if implementation in inherited initialization inline "
             "interface is label library mod nil not object of on or out packed private procedure program property "
             "protected public published raise record repeat set shl shr string then to try type unit until uses "
             "var while with xor"}},
        {},
        kWordChars,
        "Pascal Files (*.pas,*.dpr,*.dpk,*.inc)|*.pas;*.dpr;*.dpk;*.inc"};
    return language;
}

// Perl's many quoting forms, here-documents and interpolated variables each have a style. Those
// that hold text are gathered under String and those that hold patterns under Regular expression,
// so a new lexer style has to be added to one of them by hand.
const TStockLanguage& PerlLanguage()
{
    static const TStockLanguage language{
        "perl",
        {
            {"Comment", {2, 3, 21, 31}, kGreen, kDarkGreen, kItalic},
            {"Identifier", {11}, kNone, kNone},
            {"Reserved word", {5}, kNavy, kDarkNavy, kBold},
            {"Number", {4}, kPurple, kDarkPurple},
            {"Space", {0}, kNone, kNone},
            {"String", {6, 7, 19, 20, 22, 23, 24, 25, 26, 27, 28, 30, 43, 57, 61, 62, 64, 65}, kMaroon, kDarkMaroon},
            {"Regular expression", {17, 18, 29, 44, 54, 55, 66}, kTeal, kDarkTeal},
            {"Variable", {12, 13, 14, 15, 16}, kBrown, kDarkBrown},
            {"Symbol", {8, 10}, kRed, kDarkRed},
        },
        "Identifier",
        Defaults("Comment", "Identifier", "Reserved word", "String", "Space", "Symbol"),
        {{0, "and cmp continue defined delete do each else elsif eq exists for foreach ge gt if keys last le local "
             "lt my ne next no not or our package print printf require return sub unless until use while"}},
        {},
        kWordChars,
        "Perl Files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi"};
    return language;
}

// Python is case-sensitive, so False, None and True keep their capitals, unlike the lists of the
// languages that ignore case.
const TStockLanguage& PythonLanguage()
{
    // Slot 1 feeds style 14, the "Non reserved keyword" row, with built-in functions and the
    // conventional name self. Styles 8 and 9 put class names and function names in one row.
    // Documentation takes every triple-quoted string, including f-strings, whether or not it
    // documents anything.
    static const TStockLanguage language{
        "python",
        {
            {"Comment", {1, 12}, kGreen, kDarkGreen, kItalic},
            {"Identifier", {11, 20}, kNone, kNone},
            {"Reserved word", {5}, kNavy, kDarkNavy, kBold},
            {"Non reserved keyword", {14}, kTeal, kDarkTeal},
            {"Function name", {8, 9}, kBrown, kDarkBrown, kBold},
            {"Number", {2}, kPurple, kDarkPurple},
            {"Space", {0}, kNone, kNone},
            {"String", {3, 4, 13, 16, 17}, kMaroon, kDarkMaroon},
            {"Documentation", {6, 7, 18, 19}, kGray, kDarkGray},
            {"Symbol", {10}, kRed, kDarkRed},
            {"Decorator", {15}, kOlive, kDarkOlive},
        },
        "Identifier",
        Defaults("Comment", "Identifier", "Reserved word", "String", "Space", "Symbol"),
        {{0, "False None True and as assert async await break class continue def del elif else except finally for "
             "from global if import in is lambda nonlocal not or pass raise return try while with yield"},
         {1, "abs all any bool dict enumerate float int isinstance len list map max min open print range repr "
             "self set sorted str sum super tuple type zip"}},
        {},
        kWordChars,
        "Python Files (*.py)|*.py"};
    return language;
}

// Text in backticks, style 11, is coloured as a string, while here-documents keep a row of their
// own for both the delimiter and the body.
const TStockLanguage& ShellLanguage()
{
    static const TStockLanguage language{
        "bash",
        {
            {"Comment", {2}, kGreen, kDarkGreen, kItalic},
            {"Identifier", {8}, kNone, kNone},
            {"Reserved word", {4}, kNavy, kDarkNavy, kBold},
            {"Number", {3}, kPurple, kDarkPurple},
            {"Space", {0}, kNone, kNone},
            {"String", {5, 6, 11}, kMaroon, kDarkMaroon},
            {"Here document", {12, 13}, kGray, kDarkGray},
            {"Variable", {9, 10}, kBrown, kDarkBrown},
            {"Symbol", {7}, kRed, kDarkRed},
        },
        "Identifier",
        Defaults("Comment", "Identifier", "Reserved word", "String", "Space", "Symbol"),
        {{0, "alias break case cd continue do done echo elif else esac eval exec exit export fi for function if in "
             "local read readonly return set shift source then trap unset until while"}},
        {},
        kWordChars,
        "UNIX Shell Scripts (*.sh)|*.sh"};
    return language;
}

// A language with another default filter.
TStockLanguage WithFilter(const TStockLanguage& language, const char* filter)
{
    // Works on a full copy, so the stock table keeps its own filter, and the copy shares the same
    // lexer, rows and words. Each caller stores the result in a static, so the copy is made once.
    TStockLanguage copy = language;
    copy.filter = filter;
    return copy;
}

const TStockLanguage& DiffExLanguage()
{
    // A filter has the form "description|patterns". Only the part after the bar selects files,
    // with its patterns separated by semicolons; the list in the brackets is text for the user, so
    // a new extension belongs in both places.
    static const TStockLanguage language =
        WithFilter(DiffLanguage(), "Difference Files (*.diff,*.patch)|*.diff;*.patch");
    return language;
}

const TStockLanguage& IniExLanguage()
{
    static const TStockLanguage language =
        WithFilter(IniLanguage(), "INI Files (*.ini;*.desktop;*.service)|*.ini;*.desktop;*.service");
    return language;
}

const TStockLanguage& PasExLanguage()
{
    static const TStockLanguage language = WithFilter(
        PasLanguage(), "Pascal Files (*.pas,*.dpr,*.dpk,*.inc,*.pp,*.lpr)|*.pas;*.dpr;*.dpk;*.inc;*.pp;*.lpr");
    return language;
}

const TStockLanguage& PoExLanguage()
{
    static const TStockLanguage language = WithFilter(PoLanguage(), "Po Files (*.po,*.pot)|*.po;*.pot");
    return language;
}

// Converts the rows for the Lexilla base class, with the stored name serving as the display name
// as well. The order is kept, so attribute i of the base belongs to row i of the table, which
// IndexOf and ApplyDefaultStyle rely on.
std::vector<framework::TLexillaAttribute> LexillaAttributes(const TStockLanguage& language)
{
    std::vector<framework::TLexillaAttribute> attributes;
    for (const TStockAttribute& attribute : language.attributes)
        attributes.push_back({attribute.storedName, attribute.storedName, attribute.styles});
    return attributes;
}

// Finds the row by the text of its name, not by pointer. For HTML, "Script" gives 11; for XML,
// "Text" gives 9. The name must not be null, so a table has to name a fallback, unlike its default
// kinds, which may be null.
size_t IndexOf(const TStockLanguage& language, const char* storedName)
{
    for (size_t i = 0; i < language.attributes.size(); ++i)
    {
        if (std::string_view(language.attributes[i].storedName) == storedName)
            return i;
    }
    // No match gives the number of rows, one past the last valid index, so a fallback must be
    // spelled exactly like one of the table's rows.
    return language.attributes.size();
}

} // namespace

// The stock base

TSynStockHighlighter::TSynStockHighlighter(const TStockLanguage& language, void* owner)
    : TSynLexillaHighlighter(language.lexer, LexillaAttributes(language), IndexOf(language, language.fallback), owner)
    , m_language(language)
{
    // The base has by now received the rows through the constructor's parameter, since m_language
    // is set only after the base. The update pair brackets all the settings below, so that they
    // count as one change.
    BeginUpdate();
    // The index is the lexer's slot number and need not run on without gaps: PHP sets 0, 1 and 4.
    for (const auto& [index, words] : language.keywords)
        SetKeywords(index, words);
    for (const auto& [key, value] : language.properties)
        SetProperty(key, value);
    // Every new highlighter starts in the light palette; the dark one has to be asked for
    // afterwards.
    ApplyDefaultStyle(false);
    SetDefaultFilter(language.filter);
    EndUpdate();
}

framework::TSynCustomHighlighterClass TSynStockHighlighter::StaticClassInfo()
{
    // The null factory means that this shared parent cannot be created through its class entry; it
    // is there as a link between the language classes and TSynLexillaHighlighter. The entry is
    // static because its address serves as the class value and must stay the same from call to
    // call.
    static const framework::TSynHighlighterClassInfo info{"", TSynLexillaHighlighter::StaticClassInfo(), nullptr};
    return &info;
}

framework::TSynCustomHighlighterClass TSynStockHighlighter::ClassInfo() const
{
    return StaticClassInfo();
}

// Resets every attribute to the table's values, so any foreground, background or font style set
// before is lost. The flag chooses only the foreground: bold and italic are the same in both
// palettes.
void TSynStockHighlighter::ApplyDefaultStyle(bool dark)
{
    // The constructor calls this inside its own update pair, so the pairs nest and must stay
    // balanced.
    BeginUpdate();
    for (size_t i = 0; i < m_language.attributes.size(); ++i)
    {
        const TStockAttribute& stock = m_language.attributes[i];
        // Row and attribute are matched by index alone, which holds because LexillaAttributes kept
        // the order of the rows.
        TSynHighlighterAttributes* attribute = Attribute(static_cast<int>(i));
        attribute->SetForeground(dark ? stock.dark : stock.light);
        attribute->SetBackground(kNone);
        attribute->SetStyle(stock.style);
    }
    EndUpdate();
}

// Returns the first attribute whose stored name is exactly equal, case included, or null when
// there is none. The search is linear, over a dozen or so attributes.
TSynHighlighterAttributes* TSynStockHighlighter::AttributeNamed(std::string_view storedName) const
{
    for (int i = 0; i < AttrCount(); ++i)
    {
        if (Attribute(i)->StoredName() == storedName)
            return Attribute(i);
    }
    return nullptr;
}

// Turns a default kind into an attribute in two steps, from index to stored name and from name to
// attribute. For PHP, index 2 gives "PHP key word" and then that attribute; for batch files, index
// 3 is a null entry, so the result is null.
TSynHighlighterAttributes* TSynStockHighlighter::GetDefaultAttribute(int index) const
{
    // The test for a negative index must come first, because the cast would turn it into a huge
    // number. Only then is the entry read, and a null one returns here, before it could be made
    // into a string view.
    if (index < 0 || static_cast<size_t>(index) >= m_language.defaults.size() || !m_language.defaults[index])
        return nullptr;
    return AttributeNamed(m_language.defaults[index]);
}

// The classes: each its registry entry, its language and sample.

#define RAVLEN_STOCK_CLASS(Class, Base, languageName, Language)                                                        \
    Class::Class(void* owner)                                                                                          \
        : Base(Language(), owner)                                                                                      \
    {                                                                                                                  \
    }                                                                                                                  \
    Class::Class(const TStockLanguage& language, void* owner)                                                          \
        : Base(language, owner)                                                                                        \
    {                                                                                                                  \
    }                                                                                                                  \
    framework::TSynCustomHighlighterClass Class::StaticClassInfo()                                                     \
    {                                                                                                                  \
        static const framework::TSynHighlighterClassInfo info{                                                         \
            languageName, Base::StaticClassInfo(),                                                                     \
            [](void* owner) -> std::unique_ptr<framework::TSynCustomHighlighter>                                       \
            { return std::make_unique<Class>(owner); }};                                                               \
        return &info;                                                                                                  \
    }                                                                                                                  \
    framework::TSynCustomHighlighterClass Class::ClassInfo() const                                                     \
    {                                                                                                                  \
        return StaticClassInfo();                                                                                      \
    }

// The one-argument constructor takes the class's own table; the other passes a derived class's
// table through. TSynDiffSynEx(owner), for example, hands DiffExLanguage() through TSynDiffSyn to
// the stock base. The macro gets the table as a function name, so a table is built when the first
// object is made, not when class entries are read. The Ex variants repeat their base's language
// name, so that name alone does not tell the two apart; some, such as TSynCppSynEx, also share the
// table and differ only in their class.
RAVLEN_STOCK_CLASS(TSynXMLSyn, TSynStockHighlighter, "XML document", XmlLanguage)
RAVLEN_STOCK_CLASS(TSynHTMLSyn, TSynStockHighlighter, "HTML document", HtmlLanguage)
RAVLEN_STOCK_CLASS(TSynCssSyn, TSynStockHighlighter, "Cascading style sheets", CssLanguage)
RAVLEN_STOCK_CLASS(TSynIniSyn, TSynStockHighlighter, "INI file", IniLanguage)
RAVLEN_STOCK_CLASS(TSynDiffSyn, TSynStockHighlighter, "Diff File", DiffLanguage)
RAVLEN_STOCK_CLASS(TSynBatSyn, TSynStockHighlighter, "MS-DOS batch language", BatLanguage)
RAVLEN_STOCK_CLASS(TSynPoSyn, TSynStockHighlighter, "po language files", PoLanguage)
RAVLEN_STOCK_CLASS(TSynTeXSyn, TSynStockHighlighter, "TeX", TeXLanguage)
RAVLEN_STOCK_CLASS(TSynCppSyn, TSynStockHighlighter, "C++", CppLanguage)
RAVLEN_STOCK_CLASS(TSynJavaSyn, TSynStockHighlighter, "Java", JavaLanguage)
RAVLEN_STOCK_CLASS(TSynPHPSyn, TSynStockHighlighter, "PHP", PhpLanguage)
RAVLEN_STOCK_CLASS(TSynSQLSyn, TSynStockHighlighter, "SQL", SqlLanguage)
RAVLEN_STOCK_CLASS(TSynPasSyn, TSynStockHighlighter, "ObjectPascal", PasLanguage)
RAVLEN_STOCK_CLASS(TSynPerlSyn, TSynStockHighlighter, "Perl", PerlLanguage)
RAVLEN_STOCK_CLASS(TSynPythonSyn, TSynStockHighlighter, "Python", PythonLanguage)
RAVLEN_STOCK_CLASS(TSynUNIXShellScriptSyn, TSynStockHighlighter, "UNIX Shell Script", ShellLanguage)

RAVLEN_STOCK_CLASS(TSynBatSynEx, TSynBatSyn, "MS-DOS batch language", BatLanguage)
RAVLEN_STOCK_CLASS(TSynCppSynEx, TSynCppSyn, "C++", CppLanguage)
RAVLEN_STOCK_CLASS(TSynDiffSynEx, TSynDiffSyn, "Diff File", DiffExLanguage)
RAVLEN_STOCK_CLASS(TSynHTMLSynEx, TSynHTMLSyn, "HTML document", HtmlLanguage)
RAVLEN_STOCK_CLASS(TSynIniSynEx, TSynIniSyn, "INI file", IniExLanguage)
RAVLEN_STOCK_CLASS(TSynPasSynEx, TSynPasSyn, "ObjectPascal", PasExLanguage)
RAVLEN_STOCK_CLASS(TSynPerlSynEx, TSynPerlSyn, "Perl", PerlLanguage)
RAVLEN_STOCK_CLASS(TSynPoSynEx, TSynPoSyn, "po language files", PoExLanguage)
RAVLEN_STOCK_CLASS(TSynTeXSynEx, TSynTeXSyn, "TeX", TeXLanguage)
RAVLEN_STOCK_CLASS(TSynUNIXShellScriptSynEx, TSynUNIXShellScriptSyn, "UNIX Shell Script", ShellLanguage)

#undef RAVLEN_STOCK_CLASS

} // namespace editor::highlighters
