/*
 * Turns the XML parts of a zip archive into one plain text, with a walk class for each kind of
 * part. ReadPart unpacks a part and feeds its events to a walk, which finds its place by element
 * names and, except in DocxWalk, by a count of the depth. What a walk gathers stays apart from the
 * result until the part has parsed to its end or filled the limit, so a damaged part leaves no
 * half text. Spreadsheets need an order: shared strings and cell formats are read before the
 * sheets, whose cells hold indexes into both. Running out of room travels as a TextFull exception
 * from the walk to ReadPart, which counts it as success.
 */
#include "viewer/OfficeXml.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/xml/XmlReader.h"
#include "viewer/NumberFormats.h"

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace viewer
{
namespace
{

constexpr std::string_view kLineBreak = "\r\n";
constexpr char kCellSeparator = '\x1A';
// Spreadsheets number their formats below this; a larger id is no format of theirs.
constexpr int kMaxNumberFormatId = 65535;

// Thrown by a walk whose text reached the limit: what it has gathered is kept.
struct TextFull
{
};

// A part's text, kept apart until the part has parsed whole, and never past the document's limit.
class PartText
{
public:
    explicit PartText(size_t limit)
        : m_limit(limit)
    {
    }

    void Append(std::string_view data)
    {
        // The subtraction cannot wrap, as both branches leave m_text no longer than m_limit. With
        // a limit of 10 and 8 bytes held, "abcd" adds "ab" and throws, while "ab" just fits and
        // the throw comes with the next piece that is not empty.
        if (data.size() > m_limit - m_text.size())
        {
            m_text.append(data.substr(0, m_limit - m_text.size()));
            throw TextFull();
        }
        m_text.append(data);
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }

    std::string& Text() noexcept { return m_text; }

private:
    size_t m_limit;
    std::string m_text;
};

// Null means that the attribute is missing, which callers tell apart from one that is there but
// empty. The pointer leads into the event's own attributes, so a value needed after the event has
// to be copied.
const std::string* FindAttribute(std::span<const xml::Attribute> attributes, std::string_view name) noexcept
{
    for (const xml::Attribute& attribute : attributes)
        if (attribute.name == name)
            return &attribute.value;
    return nullptr;
}

// Spreadsheet parts name their elements with or without the "x:" prefix; a child is looked for
// by its plain name first, then with the prefix. 0 for the plain name, 1 for the prefixed, -1 else.
int NameVariant(std::string_view name, std::string_view plain) noexcept
{
    if (name == plain)
        return 0;
    // For the plain name "row", "x:row" has 3 + 2 characters and gives 1, while "x:rows" and
    // "y:row" give -1.
    if (name.size() == plain.size() + 2 && name.starts_with("x:") && name.substr(2) == plain)
        return 1;
    return -1;
}

// Reads one part through a walk. False when the part is missing, damaged or no XML; a walk that
// filled the text has what fitted.
bool ReadPart(TZipReader& zip, std::string_view name, xml::XmlEventHandler& walk)
{
    const TZipEntry* entry = zip.Find(name);
    std::string data;
    if (!entry || !zip.Read(*entry, data))
        return false;
    try
    {
        // The walk takes in events while the parser is still going, so when damage is met it
        // already holds what came before. Callers must therefore drop the walk's results when this
        // function returns false.
        xml::ReadXmlEvents(data, walk);
    }
    catch (const xml::EXMLReadError&)
    {
        return false;
    }
    catch (const TextFull&)
    {
    }
    // Reached after TextFull too: the exception ends the parse at the cut, so damage further on in
    // the part goes unnoticed and the text is kept.
    return true;
}

// Appends a part's text when the part has been read whole.
template <typename Walk> void AppendPart(TZipReader& zip, std::string_view name, std::string& text)
{
    // With no room left there is no point in unpacking the part, and for a text past the limit the
    // subtraction below would wrap to a huge number.
    if (text.size() >= kMaxOfficeTextSize)
        return;
    PartText part(kMaxOfficeTextSize - text.size());
    Walk walk(part);
    if (ReadPart(zip, name, walk))
        text += part.Text();
}

// The break is written when a paragraph opens, not when it closes, so paragraphs "a" and "b" give
// CR LF CR LF a CR LF CR LF b. No depth is needed: one flag says whether the characters that come
// next belong to a "w:t".
class DocxWalk final : public xml::XmlEventHandler
{
public:
    explicit DocxWalk(PartText& out)
        : m_out(out)
    {
    }

    void StartElement(std::string_view name, std::span<const xml::Attribute>) override
    {
        // Cleared before the name is looked at, so a child element inside "w:t" ends its text for
        // good; only another "w:t" sets the flag again.
        m_inRunText = false;
        if (name == "w:t")
            m_inRunText = true;
        else if (name == "w:p")
            m_out.Append("\r\n\r\n");
        else if (name == "w:br" || name == "w:cr")
            m_out.Append(kLineBreak);
        else if (name == "w:tab")
            m_out.Append('\t');
    }

    void EndElement(std::string_view) override { m_inRunText = false; }

    // Only the run's first child counts: its text, up to whatever comes next.
    void Characters(std::string_view data) override
    {
        if (m_inRunText)
            m_out.Append(data);
    }

    void CommentData(std::string_view) override { m_inRunText = false; }

private:
    PartText& m_out;
    bool m_inRunText = false;
};

// Gathers one paragraph at a time, from the start of an outermost "text:p" or "text:h" to its end.
// Text of nested elements, such as a span or a paragraph within the paragraph, joins the outer
// one. m_paragraphDepth and m_skipDepth are 0 when not in use, a depth that no open element has.
class OdfWalk final : public xml::XmlEventHandler
{
public:
    explicit OdfWalk(PartText& out)
        : m_out(out)
    {
    }

    void StartElement(std::string_view name, std::span<const xml::Attribute>) override
    {
        ++m_depth;
        // Content of a space, tab or line break element is passed over until that element ends;
        // the depth above is still counted, or the end would not be recognised.
        if (m_skipDepth != 0)
            return;
        if (m_paragraphDepth == 0)
        {
            if (name == "text:p" || name == "text:h")
            {
                m_paragraphDepth = m_depth;
                m_hasChildren = false;
                m_paragraph.clear();
            }
            return;
        }
        m_hasChildren = true;
        // A run of spaces counts as one.
        if (name == "text:s")
            m_paragraph += ' ';
        else if (name == "text:tab")
            m_paragraph += '\t';
        else if (name == "text:line-break")
            m_paragraph += kLineBreak;
        else
            return;
        m_skipDepth = m_depth;
    }

    void EndElement(std::string_view) override
    {
        // m_depth still counts the element that is closing, which is why it is lowered last. With
        // a paragraph at depth 4 and a "text:s" at 5, the end at 5 only clears the skip, and the
        // end at 4 writes the paragraph.
        if (m_skipDepth == m_depth)
            m_skipDepth = 0;
        else if (m_skipDepth == 0 && m_paragraphDepth == m_depth)
        {
            // An empty paragraph adds not even a line break.
            if (m_hasChildren)
            {
                m_out.Append(m_paragraph);
                m_out.Append(kLineBreak);
            }
            m_paragraphDepth = 0;
        }
        --m_depth;
    }

    void Characters(std::string_view data) override
    {
        if (m_paragraphDepth != 0 && m_skipDepth == 0)
        {
            m_hasChildren = true;
            m_paragraph += data;
        }
    }

    void CommentData(std::string_view) override
    {
        // A comment adds no text but counts as a child, so a paragraph that holds nothing else
        // still gives its line break.
        if (m_paragraphDepth != 0 && m_skipDepth == 0)
            m_hasChildren = true;
    }

private:
    PartText& m_out;
    size_t m_depth = 0;
    size_t m_paragraphDepth = 0;
    size_t m_skipDepth = 0;
    bool m_hasChildren = false;
    std::string m_paragraph;
};

// Tracks the first child of the document element of each name variant, and whether the walk is in
// it now.
class ChildChoice
{
public:
    // Only a view of the name is kept, so it must outlive this object; the walks pass literals.
    explicit ChildChoice(std::string_view name)
        : m_name(name)
    {
    }

    // At depth 2 (a child of the document element): enters it when it is the first of its variant.
    void Start(std::string_view name)
    {
        const int variant = NameVariant(name, m_name);
        if (variant >= 0 && !m_seen[static_cast<size_t>(variant)])
        {
            // A later element of the same variant does not get here: m_current stays -1 and its
            // children are passed over.
            m_seen[static_cast<size_t>(variant)] = true;
            m_current = variant;
        }
    }
    // Called at the end of each child of the document element, entered or not; for one that was
    // not entered m_current is -1 already.
    void End() noexcept { m_current = -1; }

    // The variant the walk is in, or -1.
    int Current() const noexcept { return m_current; }
    // The variant that counts: the plain one when the part has it.
    size_t Chosen() const noexcept { return m_seen[0] ? 0 : 1; }

private:
    std::string_view m_name;
    std::array<bool, 2> m_seen{};
    int m_current = -1;
};

// Names are gathered apart for each variant, because a plain "sheets" may come after a prefixed
// one and then still wins. Which list counts is known only when the whole part has been read.
class WorkbookWalk final : public xml::XmlEventHandler
{
public:
    void StartElement(std::string_view name, std::span<const xml::Attribute> attributes) override
    {
        ++m_depth;
        if (m_depth == 2)
            m_sheets.Start(name);
        else if (m_depth == 3 && m_sheets.Current() >= 0 && NameVariant(name, "sheet") >= 0)
        {
            const std::string* sheetName = FindAttribute(attributes, "name");
            // A sheet without a name still takes its place in the list: LoadFromXlsx pairs names
            // with sheet parts by position, and a gap would shift the names after it.
            m_names[static_cast<size_t>(m_sheets.Current())].push_back(sheetName ? *sheetName : std::string());
        }
    }

    void EndElement(std::string_view) override
    {
        if (m_depth == 2)
            m_sheets.End();
        --m_depth;
    }

    void Characters(std::string_view) override {}

    // Moves the chosen list out, so it is to be called once, after the walk has ended.
    std::vector<std::string> TakeNames() { return std::move(m_names[m_sheets.Chosen()]); }

private:
    size_t m_depth = 0;
    ChildChoice m_sheets{"sheets"};
    std::array<std::vector<std::string>, 2> m_names;
};

// Shared strings kept end to end in one text: a part of many tiny strings then takes little more
// memory than the part itself.
class SharedStrings
{
public:
    size_t Count() const noexcept { return m_ends.size(); }
    // Needs an index below Count(). m_ends holds where each item stops, and an item starts where
    // the one before it stops: "ab", "" and "c" give the text "abc" and the ends 2, 2, 3, so item
    // 1 is empty and item 2 is the one character from 2 on.
    std::string_view Item(size_t index) const noexcept
    {
        const size_t start = index == 0 ? 0 : m_ends[index - 1];
        return std::string_view(m_text).substr(start, m_ends[index] - start);
    }

    // Opens an empty item at the end of the text. It must come before AppendToItem, which moves
    // the last end and needs one to exist; only the newest item can grow.
    void StartItem() { m_ends.push_back(m_text.size()); }
    void AppendToItem(std::string_view data)
    {
        m_text += data;
        m_ends.back() = m_text.size();
    }

private:
    std::string m_text;
    std::vector<size_t> m_ends;
};

// Joins the text at every depth within an item, so a string split into several runs comes out as
// one. Plain and prefixed items go into a single list in document order.
class SharedStringsWalk final : public xml::XmlEventHandler
{
public:
    explicit SharedStringsWalk(SharedStrings& strings)
        : m_strings(strings)
    {
    }

    void StartElement(std::string_view name, std::span<const xml::Attribute>) override
    {
        ++m_depth;
        if (m_depth == 2 && NameVariant(name, "si") >= 0)
        {
            m_inItem = true;
            // Done at the start and not at the first characters, so that an item without text is
            // counted too; otherwise the indexes in the cells would point to the wrong strings
            // after it.
            m_strings.StartItem();
        }
    }

    void EndElement(std::string_view) override
    {
        if (m_depth == 2)
            m_inItem = false;
        --m_depth;
    }

    void Characters(std::string_view data) override
    {
        if (m_inItem)
            m_strings.AppendToItem(data);
    }

private:
    SharedStrings& m_strings;
    size_t m_depth = 0;
    bool m_inItem = false;
};

// Gathers the two lists that decide how a number shows: format codes by their id, and cell formats
// by their position. They are joined only in CellFormats, after the walk, so it does not matter
// which list comes first in the part.
class StylesWalk final : public xml::XmlEventHandler
{
public:
    struct CellFormat
    {
        std::optional<int> numberFormatId;
        // Stays true when the attribute is missing or cannot be read as a boolean.
        bool applyNumberFormat = true;
    };

    void StartElement(std::string_view name, std::span<const xml::Attribute> attributes) override
    {
        ++m_depth;
        if (m_depth == 2)
        {
            m_numberFormats.Start(name);
            m_cellFormats.Start(name);
            return;
        }
        if (m_depth != 3)
            return;
        if (const int variant = m_numberFormats.Current(); variant >= 0 && NameVariant(name, "numFmt") >= 0)
        {
            const std::string* id = FindAttribute(attributes, "numFmtId");
            const std::string* code = FindAttribute(attributes, "formatCode");
            int value;
            // Ids are kept in a map: a huge one must not make a list of that length.
            if (id && rtl::TryStrToInt(*id, value) && value >= 0 && value <= kMaxNumberFormatId)
                m_codes[static_cast<size_t>(variant)][value] = code ? *code : std::string();
        }
        else if (const int cellVariant = m_cellFormats.Current(); cellVariant >= 0 && NameVariant(name, "xf") >= 0)
        {
            CellFormat format;
            int value;
            if (const std::string* id = FindAttribute(attributes, "numFmtId"); id && rtl::TryStrToInt(*id, value))
                format.numberFormatId = value;
            bool apply;
            if (const std::string* text = FindAttribute(attributes, "applyNumberFormat");
                text && rtl::TryStrToBool(*text, apply))
                format.applyNumberFormat = apply;
            // Added even when neither attribute could be read, since a cell names its format by
            // the position in this list.
            m_formats[static_cast<size_t>(cellVariant)].push_back(format);
        }
    }

    void EndElement(std::string_view) override
    {
        if (m_depth == 2)
        {
            m_numberFormats.End();
            m_cellFormats.End();
        }
        --m_depth;
    }

    void Characters(std::string_view) override {}

    // The format of each cell format by its position; null where the cell's value shows as it is.
    std::vector<const TsNumFormatParams*> CellFormats(TsNumFormatList& list) const
    {
        std::map<int, std::string> codes;
        for (int id = 0; id <= 163; ++id)
            if (const std::string_view builtin = BuiltinNumberFormat(id); !builtin.empty())
                codes[id] = std::string(builtin);
        // The document's own codes go in after the built-in ones, so they replace those with the
        // same id.
        for (const auto& [id, code] : m_codes[m_numberFormats.Chosen()])
            codes[id] = code;
        std::vector<const TsNumFormatParams*> result;
        for (const CellFormat& format : m_formats[m_cellFormats.Chosen()])
        {
            // Stays null when the cell format has no id or does not apply it, and when the id is
            // unknown or its code is empty or "General". The null is added all the same, to keep
            // the positions that cells refer to.
            const TsNumFormatParams* params = nullptr;
            if (format.numberFormatId && format.applyNumberFormat)
                if (const auto code = codes.find(*format.numberFormatId);
                    code != codes.end() && !code->second.empty() &&
                    !rtl::EqualsIgnoringAsciiCase(code->second, "General"))
                    params = list.Add(code->second);
            result.push_back(params);
        }
        return result;
    }

private:
    size_t m_depth = 0;
    ChildChoice m_numberFormats{"numFmts"};
    ChildChoice m_cellFormats{"cellXfs"};
    std::array<std::map<int, std::string>, 2> m_codes;
    std::array<std::vector<CellFormat>, 2> m_formats;
};

// What the sheets have in common, filled before the first of them is walked. The pointers in
// cellFormats belong to a TsNumFormatList, which must live until the last sheet is done.
struct Workbook
{
    SharedStrings sharedStrings;
    std::vector<const TsNumFormatParams*> cellFormats;
    const rtl::TFormatSettings* settings = nullptr;
};

// The rows of a sheet, written for both name variants of "sheetData" into one limited text; the
// plain one counts when the part has it.
class SheetWalk final : public xml::XmlEventHandler
{
public:
    SheetWalk(const Workbook& workbook, size_t limit)
        : m_workbook(workbook)
        , m_limit(limit)
    {
    }

    void StartElement(std::string_view name, std::span<const xml::Attribute> attributes) override
    {
        // The depth tells what an element can be: 2 for the sheet data, 3 for a row, 4 for a cell
        // and 5 for a cell's value.
        ++m_depth;
        if (m_depth == 2)
            m_sheetData.Start(name);
        else if (m_sheetData.Current() < 0)
            return;
        else if (m_depth == 3)
            m_inRow = NameVariant(name, "row") >= 0;
        else if (m_depth == 4 && m_inRow && NameVariant(name, "c") >= 0)
            StartCell(attributes);
        else if (m_depth == 5 && m_inCell)
        {
            // StartCell has set m_type by now. An inline string has its text in "is", so a "v" in
            // such a cell is passed over, as is an "is" in a cell of another type.
            const std::string_view valueName = m_type == "inlineStr" ? "is" : "v";
            const int variant = NameVariant(name, valueName);
            if (variant >= 0 && !m_valueSeen[static_cast<size_t>(variant)])
            {
                m_valueSeen[static_cast<size_t>(variant)] = true;
                m_valueVariant = variant;
            }
        }
    }

    void EndElement(std::string_view) override
    {
        if (m_depth == 2)
            m_sheetData.End();
        else if (m_sheetData.Current() >= 0)
        {
            if (m_depth == 3 && m_inRow)
            {
                // Written for a row without cells too, which gives an empty line.
                Append(kLineBreak);
                m_inRow = false;
            }
            else if (m_depth == 4 && m_inCell)
                EndCell();
            else if (m_depth == 5)
                m_valueVariant = -1;
        }
        --m_depth;
    }

    void Characters(std::string_view data) override
    {
        // Elements below the value leave m_valueVariant as it is, so text split over several of
        // them within an "is" is joined.
        if (m_inCell && m_valueVariant >= 0)
            m_value[static_cast<size_t>(m_valueVariant)] += data;
    }

    // To be called after the walk. If the limit stopped it early, the choice rests on the variants
    // met by then.
    std::string& Text() { return m_text[m_sheetData.Chosen()]; }

private:
    void StartCell(std::span<const xml::Attribute> attributes)
    {
        m_inCell = true;
        const std::string* type = FindAttribute(attributes, "t");
        m_type = type ? *type : std::string();
        const std::string* style = FindAttribute(attributes, "s");
        m_style = style ? *style : std::string();
        m_hasStyle = style != nullptr;
        // Without this reset a second cell's value would be passed over as already seen, and the
        // first cell's value written again in its place.
        m_valueSeen = {};
        m_value[0].clear();
        m_value[1].clear();
        m_valueVariant = -1;
    }

    void EndCell()
    {
        m_inCell = false;
        // The separator goes before the value, and also out for a cell without one: a row with 1,
        // an empty cell and 2 gives separator, 1, separator, separator, 2 and the line break.
        // Types not handled below leave just the separator.
        Append(std::string_view(&kCellSeparator, 1));
        if (!m_valueSeen[0] && !m_valueSeen[1])
            return;
        const std::string& value = m_value[m_valueSeen[0] ? 0 : 1];
        if (m_type == "s")
        {
            int index;
            // An index that cannot be read becomes -1, and the range check then leaves the cell
            // empty instead of reading outside the list.
            if (!rtl::TryStrToInt(value, index))
                index = -1;
            if (index >= 0 && static_cast<size_t>(index) < m_workbook.sharedStrings.Count())
                Append(m_workbook.sharedStrings.Item(static_cast<size_t>(index)));
        }
        else if (m_type == "inlineStr" || m_type == "str")
            Append(value);
        else if (m_type.empty() || m_type == "n")
            Append(NumberText(value));
    }

    // Gives the stored text unchanged when the cell has no usable style, the style has no format
    // or the value is no number. The value is parsed with invariant settings, as the file does not
    // follow the user's separators, and written with the workbook's: under "0.00" with a decimal
    // comma, "1.5" becomes "1,50".
    std::string NumberText(const std::string& value) const
    {
        int style;
        double number;
        if (m_hasStyle && rtl::TryStrToInt(m_style, style) && style >= 0 &&
            static_cast<size_t>(style) < m_workbook.cellFormats.size() &&
            m_workbook.cellFormats[static_cast<size_t>(style)] &&
            rtl::TryStrToFloat(value, number, rtl::InvariantFormatSettings()))
            return FormatNumber(number, *m_workbook.cellFormats[static_cast<size_t>(style)], *m_workbook.settings);
        return value;
    }

    void Append(std::string_view data)
    {
        std::string& text = m_text[static_cast<size_t>(m_sheetData.Current())];
        // Both variants draw on the same limit, so their sum stays within it and the subtraction
        // cannot wrap. The index above needs a current variant; EndElement makes sure of one
        // before it writes.
        const size_t used = m_text[0].size() + m_text[1].size();
        if (data.size() > m_limit - used)
        {
            text.append(data.substr(0, m_limit - used));
            throw TextFull();
        }
        text.append(data);
    }

    const Workbook& m_workbook;
    size_t m_limit;
    size_t m_depth = 0;
    ChildChoice m_sheetData{"sheetData"};
    std::array<std::string, 2> m_text;
    bool m_inRow = false;
    bool m_inCell = false;
    std::string m_type;
    std::string m_style;
    bool m_hasStyle = false;
    std::array<bool, 2> m_valueSeen{};
    std::array<std::string, 2> m_value;
    int m_valueVariant = -1;
};

// Cuts silently instead of throwing, as it runs outside a walk where nothing would catch TextFull.
// The inner minimum makes the room 0 for a text already past the limit.
void AppendLimited(std::string& text, std::string_view data)
{
    text.append(data.substr(0, kMaxOfficeTextSize - std::min(text.size(), kMaxOfficeTextSize)));
}

template <typename Loader> bool LoadFromFile(const std::string& fileName, std::string& text, Loader loader)
{
    // Cleared before the archive is opened, so that a failure does not leave the text of an
    // earlier file behind.
    text.clear();
    TZipReader zip;
    if (!zip.Open(fileName))
        return false;
    return loader(zip, text);
}

} // namespace

const foundation::TMaskList& OfficeMask()
{
    // Built once, on the first call, even if several threads make it at the same time.
    static const foundation::TMaskList s_mask("*.docx;*.xlsx;*.odt;*.ods", ";", 0);
    return s_mask;
}

bool LoadFromDocx(TZipReader& zip, std::string& text)
{
    text.clear();
    // Each number from 0 to 9 is tried, and one that is missing adds nothing, so gaps do no harm.
    // The result has headers first, then the body, then footers.
    for (int i = 0; i < 10; ++i)
        AppendPart<DocxWalk>(zip, "word/header" + std::to_string(i) + ".xml", text);
    AppendPart<DocxWalk>(zip, "word/document.xml", text);
    for (int i = 0; i < 10; ++i)
        AppendPart<DocxWalk>(zip, "word/footer" + std::to_string(i) + ".xml", text);
    return !text.empty();
}

bool LoadFromOdf(TZipReader& zip, std::string& text)
{
    text.clear();
    AppendPart<OdfWalk>(zip, "content.xml", text);
    return !text.empty();
}

bool LoadFromXlsx(TZipReader& zip, std::string& text)
{
    text.clear();
    WorkbookWalk workbookWalk;
    std::vector<std::string> sheetNames;
    if (ReadPart(zip, "xl/workbook.xml", workbookWalk))
        sheetNames = workbookWalk.TakeNames();
    if (sheetNames.empty())
        return false;

    Workbook workbook;
    workbook.settings = &rtl::DefaultFormatSettings();
    {
        // A damaged part gives no strings, not the ones before the damage.
        SharedStringsWalk walk(workbook.sharedStrings);
        if (!ReadPart(zip, "xl/sharedStrings.xml", walk))
            workbook.sharedStrings = SharedStrings();
    }
    // Declared out here because cellFormats points to what it owns until the loop below ends. If
    // the styles cannot be read, cellFormats stays empty and numbers show as they are stored.
    TsNumFormatList formats;
    if (StylesWalk walk; ReadPart(zip, "xl/styles.xml", walk))
        workbook.cellFormats = walk.CellFormats(formats);

    for (size_t k = 1; k <= sheetNames.size() && text.size() < kMaxOfficeTextSize; ++k)
    {
        // The name line goes out before the sheet is read, so a missing or damaged sheet still
        // shows its name.
        AppendLimited(text, sheetNames[k - 1]);
        AppendLimited(text, kLineBreak);
        // The walk gets the room left after the name line, so its text can be added whole without
        // passing the limit.
        SheetWalk walk(workbook, kMaxOfficeTextSize - std::min(text.size(), kMaxOfficeTextSize));
        if (ReadPart(zip, "xl/worksheets/sheet" + std::to_string(k) + ".xml", walk))
            text += walk.Text();
    }
    return !text.empty();
}

bool LoadFromDocx(const std::string& fileName, std::string& text)
{
    // The lambda picks the overload that takes an open archive; the bare function name would be
    // ambiguous as a template argument.
    return LoadFromFile(fileName, text, [](TZipReader& zip, std::string& out) { return LoadFromDocx(zip, out); });
}

bool LoadFromOdf(const std::string& fileName, std::string& text)
{
    return LoadFromFile(fileName, text, [](TZipReader& zip, std::string& out) { return LoadFromOdf(zip, out); });
}

bool LoadFromXlsx(const std::string& fileName, std::string& text)
{
    return LoadFromFile(fileName, text, [](TZipReader& zip, std::string& out) { return LoadFromXlsx(zip, out); });
}

bool LoadFromOffice(const std::string& fileName, std::string& text)
{
    const size_t slash = fileName.find_last_of("/\\");
    const size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/file" has its dot at 2 and its slash
    // at 4, so the extension is empty and the file is read as OpenDocument. The extension keeps
    // its dot.
    const std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                      ? std::string()
                                      : rtl::AsciiLowerCase(std::string_view(fileName).substr(dot));
    if (extension == ".docx")
        return LoadFromDocx(fileName, text);
    if (extension == ".xlsx")
        return LoadFromXlsx(fileName, text);
    return LoadFromOdf(fileName, text);
}

} // namespace viewer
