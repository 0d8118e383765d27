/*
 * Turns the XML of a highlighter scheme into a tree of ranges, splits text lines into tokens with
 * that tree, and writes the tree back as XML. Loading empties the old tree, picks the older or
 * newer layout, and ends by rebuilding the filter and the attribute list and telling the editors.
 * Scanning starts in SetRange and SetLine and goes on with Next, which moves the current range up
 * and down the tree. The ranges themselves carry scan state (parent, link count), so lines have to
 * be scanned in order from a known range. Assign copies a scheme by writing the source and reading
 * the text.
 */
#include "editor/scheme/SynUniHighlighter.h"

#include "foundation/LocalClock.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Convert.h"
#include "platform/xml/XmlReader.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace editor::scheme
{

namespace
{

bool NameIs(std::string_view name, std::string_view expected) noexcept
{
    return rtl::EqualsIgnoringAsciiCase(name, expected);
}

// A leading slash or backslash counts, and so does a colon as second character, so "C:x.xml"
// passes as absolute and is never joined to the scheme's folder.
bool IsAbsoluteFileName(std::string_view name) noexcept
{
    return (!name.empty() && (name[0] == '/' || name[0] == '\\')) || (name.size() >= 2 && name[1] == ':');
}

// The folder part of a file name with its delimiter; empty when the name has none.
std::string FolderOf(std::string_view fileName)
{
    // The last delimiter of either kind counts: "a/b\c.xml" gives "a/b\". As the delimiter is
    // kept, a file name can be appended directly.
    const size_t slash = fileName.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
}

// Counts the range itself and everything nested in it, so a lone root gives 1. The scanner uses
// the number to bound its walks along Parent, which links can turn into a ring.
int CountRanges(const TSynRange& range)
{
    int count = 1;
    for (const auto& subRange : range.Ranges)
        count += CountRanges(*subRange);
    return count;
}

int32_t StrToInt(const std::string& text)
{
    // Left unset on purpose of the flow: it is read only after TryStrToInt has succeeded, and any
    // other text raises EConvertError, which ends the load.
    int32_t value;
    if (!rtl::TryStrToInt(text, value))
        throw rtl::EConvertError("\"" + text + "\" is an invalid integer");
    return value;
}

} // namespace

// Rewrites the old short quote entity before parsing, since an XML reader knows only the
// predefined "&quot;". For example "a&qt;b" becomes "a&quot;b": at the ampersand five bytes
// remain, six are written and four are skipped. All other bytes are copied unchanged.
std::string FixLegacyQuoteEntities(std::string_view bytes)
{
    std::string fixed;
    fixed.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size())
    {
        if (bytes.size() - i >= 5 && bytes.compare(i, 3, "&qt") == 0)
        {
            fixed += "&quot;";
            i += 4;
        }
        else
            fixed += bytes[i++];
    }
    return fixed;
}

TSynUniSyn::TSynUniSyn(void* owner)
    : TSynCustomHighlighter(owner)
    , m_rootRange(std::make_unique<TSynRange>())
    , m_currRange(m_rootRange.get())
{
    m_rootRange->Name = "Root";
    // The root is its own parent, so a walk upwards has to stop by comparing with the root;
    // waiting for a null parent would never end there.
    m_rootRange->Parent = m_rootRange.get();
}

TSynUniSyn::~TSynUniSyn()
{
    // The rules refer to the styles they share, so they go first.
    m_rootRange.reset();
    m_styles.reset();
}

framework::TSynCustomHighlighterClass TSynUniSyn::StaticClassInfo()
{
    // A single static object, so its address identifies the class; SynUniSynRegistered finds the
    // class by comparing these pointers.
    static const framework::TSynHighlighterClassInfo info{"UniLanguage", TSynCustomHighlighter::StaticClassInfo(),
                                                          [](void* owner)
                                                          { return std::make_unique<TSynUniSyn>(owner); }};
    return &info;
}

void RegisterSynUniSyn()
{
    framework::TSynCustomHighlighter::RegisterClass(TSynUniSyn::StaticClassInfo());
}

bool SynUniSynRegistered() noexcept
{
    const auto& classes = framework::TSynCustomHighlighter::RegisteredClasses();
    return std::find(classes.begin(), classes.end(), TSynUniSyn::StaticClassInfo()) != classes.end();
}

framework::TSynCustomHighlighterClass TSynUniSyn::ClassInfo() const
{
    return StaticClassInfo();
}

void TSynUniSyn::ClearScheme()
{
    // The root object is emptied, not replaced, so pointers to it stay valid. The current range
    // and token may point into what is being cleared, and are therefore reset here as well.
    m_rootRange->Clear();
    m_currRange = m_rootRange.get();
    m_currToken = nullptr;
    Info.Clear();
    m_attributeList.clear();
    m_attributeIndex.clear();
}

void TSynUniSyn::LoadFromFile(const std::string& fileName)
{
    // Set before the file is opened, so the new name stays even when opening raises. Assign later
    // takes the folder for relative style files from it.
    FileName = fileName;
    const std::string bytes = rtl::OpenFileStream(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone)->ReadRest();
    ReadScheme(bytes, FolderOf(fileName));
}

void TSynUniSyn::LoadFromStream(rtl::TStream& stream)
{
    // A stream has no folder, so a relative style file name cannot be resolved and no style file
    // is read for it; an absolute name still works.
    ReadScheme(stream.ReadRest(), {});
}

void TSynUniSyn::ReadScheme(std::string_view bytes, const std::string& baseFolder)
{
    try
    {
        // The text is parsed completely before ReadDocument touches anything, so malformed XML
        // leaves the previous scheme in place. An error raised later, such as a bad integer,
        // leaves what had been read up to then.
        const std::unique_ptr<xml::Document> document = xml::ReadXml(FixLegacyQuoteEntities(bytes));
        ReadDocument(*document, baseFolder);
    }
    catch (...)
    {
        // A failed load still needs these steps: ReadDocument may have emptied the tree and taken
        // the change notices off the attributes, and UpdateAttributeList puts them back. The
        // base's SetDefaultFilter is named explicitly, because the override would derive the
        // extensions from the filter again.
        TSynCustomHighlighter::SetDefaultFilter(GetDefaultFilter());
        UpdateAttributeList();
        DefHighlightChange();
        throw;
    }
    TSynCustomHighlighter::SetDefaultFilter(GetDefaultFilter());
    UpdateAttributeList();
    DefHighlightChange();
}

void TSynUniSyn::ReadDocument(const xml::Document& document, const std::string& baseFolder)
{
    // Editors keep range objects of the tree per line: they let go of them before the tree goes.
    DefHighlightChange();
    // Until the scheme is read whole, its colours change without a notice each.
    UpdateAttributeList();
    for (framework::TSynHighlighterAttributes* attributes : m_attributeList)
        attributes->onChange = nullptr;
    ClearScheme();
    const xml::Element& root = *document.Root();
    // Another root element is no error: the scheme simply stays empty after ClearScheme.
    if (!NameIs(root.Name(), "UniHighlighter"))
        return;
    // The older layout is recognised by a root element without attributes. SaveToStream writes a
    // version attribute, so its output takes the newer path.
    if (root.Attributes().empty())
    {
        ReadOldDocument(root);
        return;
    }
    for (const xml::Node* node = root.FirstChild(); node; node = node->NextSibling())
    {
        const xml::Element* child = node->AsElement();
        if (!child)
            continue;
        if (NameIs(child->Name(), "Info"))
            Info.LoadFromXml(*child);
        else if (NameIs(child->Name(), "Scheme"))
            ReadSchemeElement(*child, baseFolder);
        else if (NameIs(child->Name(), "Range"))
        {
            // The style list has to be in place before the rules are read, as they look up their
            // style names in it. Reading stops after this first range, so "Info" and "Scheme"
            // elements count only when they stand before it.
            m_rootRange->Styles = m_styles.get();
            m_rootRange->LoadFromXml(child);
            break;
        }
    }
}

void TSynUniSyn::ReadSchemeElement(const xml::Element& scheme, const std::string& baseFolder)
{
    SchemeFileName.clear();
    SchemeName.clear();
    for (const xml::Attribute& attribute : scheme.Attributes())
    {
        if (NameIs(attribute.name, "File"))
            SchemeFileName = attribute.value;
        else if (NameIs(attribute.name, "Name"))
            SchemeName = attribute.value;
    }
    // A relative name is the scheme file's neighbour, not one in whatever folder is current.
    std::string styleFile;
    if (IsAbsoluteFileName(SchemeFileName))
        styleFile = SchemeFileName;
    else if (!SchemeFileName.empty() && !baseFolder.empty())
        styleFile = baseFolder + SchemeFileName;
    // With no usable style file the load goes on without an error. SchemeFileName keeps the name,
    // so saving writes it out again. For example "c.xml" beside a scheme in "/s/" is looked for as
    // "/s/c.xml".
    if (styleFile.empty() || !IsRegularFile(styleFile))
        return;
    // The root range outlives a load and may still show a style of the list that goes now.
    m_rootRange->OwnAttributes();
    m_rootRange->Styles = nullptr;
    m_styles = std::make_unique<TSynUniStyles>();
    m_styles->FileName = styleFile;
    m_styles->Load();
}

void TSynUniSyn::ReadOldDocument(const xml::Element& highlighter)
{
    // Zero applies when the element is missing. The index and the number of schemes are handed to
    // the range when it is met, so both elements have to come before "Range" to take effect.
    SchemeIndex = 0;
    for (const xml::Node* node = highlighter.FirstChild(); node; node = node->NextSibling())
    {
        const xml::Element* child = node->AsElement();
        if (!child)
            continue;
        if (NameIs(child->Name(), "Info"))
            ReadOldInfo(*child);
        else if (NameIs(child->Name(), "SchemeIndex"))
            SchemeIndex = StrToInt(ElementText(*child));
        else if (NameIs(child->Name(), "Schemes"))
            ReadSchemes(*child);
        else if (NameIs(child->Name(), "Range"))
            m_rootRange->LoadFromXml(child, Schemes.Count(), SchemeIndex);
    }
}

void TSynUniSyn::ReadSchemes(const xml::Element& schemes)
{
    Schemes.Clear();
    for (const xml::Node* node = schemes.FirstChild(); node; node = node->NextSibling())
    {
        // An empty "S" element still adds an entry, so the count and the positions that the scheme
        // index refers to are kept. Unlike the element names above, this one is matched by exact
        // case.
        if (node->IsElement() && node->AsElement()->Name() == "S")
            Schemes.Add(ElementText(*node->AsElement()));
    }
}

// Fills Info from the older layout, where each property is a child element of its group. Group and
// field names are matched by exact case and unknown ones are skipped; fields that are missing keep
// the values ClearScheme left.
void TSynUniSyn::ReadOldInfo(const xml::Element& info)
{
    for (const xml::Node* node = info.FirstChild(); node; node = node->NextSibling())
    {
        const xml::Element* group = node->AsElement();
        if (!group)
            continue;
        const std::string& groupName = group->Name();
        if (groupName == "History" || groupName == "Sample")
        {
            rtl::TStringList& lines = groupName == "History" ? Info.History : Info.Sample;
            const char* lineName = groupName == "History" ? "H" : "S";
            lines.Clear();
            for (const xml::Node* line = group->FirstChild(); line; line = line->NextSibling())
            {
                if (line->IsElement() && line->AsElement()->Name() == lineName)
                    lines.Add(ElementText(*line->AsElement()));
            }
            continue;
        }
        for (const xml::Node* item = group->FirstChild(); item; item = item->NextSibling())
        {
            const xml::Element* field = item->AsElement();
            if (!field)
                continue;
            const std::string& name = field->Name();
            const std::string text = ElementText(*field);
            if (groupName == "General")
            {
                if (name == "Name")
                    Info.General.Name = text;
                else if (name == "FileTypeName")
                    Info.General.Extensions = text;
            }
            else if (groupName == "Author")
            {
                TAuthorInfo& author = Info.Author;
                std::string* target = name == "Name"        ? &author.Name
                                      : name == "Email"     ? &author.Email
                                      : name == "Web"       ? &author.Web
                                      : name == "Copyright" ? &author.Copyright
                                      : name == "Company"   ? &author.Company
                                      : name == "Remark"    ? &author.Remark
                                                            : nullptr;
                if (target)
                    *target = text;
            }
            else if (groupName == "Version")
            {
                if (name == "Version")
                    Info.Version.Version = rtl::StrToIntDef(text, 0);
                else if (name == "Revision")
                    Info.Version.Revision = rtl::StrToIntDef(text, 0);
                else if (name == "Type")
                    Info.Version.VersionType = text == "Beta" ? vkBeta : text == "Release" ? vkRelease : vkOther;
            }
        }
    }
}

// The order matters to ReadDocument: it stops at the first range, and the styles named by "Scheme"
// must be loaded before the rules that use them.
void TSynUniSyn::SaveToStream(rtl::TStream& stream) const
{
    TStreamWriter writer(stream);
    writer.WriteTag(0, "UniHighlighter");
    writer.WriteParam("version", "1.8", ">");
    Info.SaveToStream(writer, 2);
    writer.WriteTag(2, "Scheme");
    writer.WriteParam("File", SchemeFileName);
    writer.WriteParam("Name", SchemeName, "/>");
    m_rootRange->SaveToStream(writer, 2);
    writer.WriteCloseTag(0, "UniHighlighter");
}

// Scanning

void TSynUniSyn::SetRange(std::intptr_t range)
{
    // The value is the address of a range in this tree, with 0 for the root. It is valid only as
    // long as the tree lives, which is why a load sends its change notice before clearing.
    m_currRange = range ? reinterpret_cast<TSynRange*>(range) : m_rootRange.get();
}

void TSynUniSyn::SetLine(std::string_view line, int lineNumber)
{
    TSynRange* root = m_rootRange.get();
    // Opening ranges and following links changes Parent, and this lasts from line to line; a scan
    // from the first line therefore begins with the parents reset.
    if (lineNumber == 0)
        root->ResetParents(root);
    // Preparation waits until a line is scanned. The range count is taken here too, before
    // FollowLink or ClosePredecessors can need it as a bound.
    if (!m_currRange->Prepared)
    {
        root->Prepare(root);
        root->ComputeStartAnywhere();
        m_rangeCount = CountRanges(*root);
        UpdateAttributeList();
    }
    // A range that only a link leads to may have been left out of the tree's preparation.
    if (!m_currRange->Prepared)
        m_currRange->Prepare(m_currRange->Parent ? m_currRange->Parent : root);
    m_line.assign(line);
    // The closing byte 0 lets the scanner read the byte at m_run without testing the length, and
    // marks the line end. Tokens point into this copy, so they last only until the next SetLine.
    m_line += '\0';
    m_run = 0;
    m_tokenPos = 0;
    m_lineNumber = lineNumber;
    m_eol = false;
    m_atLineEnd = false;
    // The first token is ready on return, so callers read a token first and call Next afterwards.
    Next();
}

// Leaves the current range for its parent, undoing what FollowLink did. Say root holds A, A holds
// B, and B links back to A: A gets parent B and link count 1. Closing A lowers the count to 0 and
// returns to B; closing B returns to A; closing A once more restores the saved parent and returns
// to root. The root itself never closes.
void TSynUniSyn::CloseRange()
{
    TSynRange* range = m_currRange;
    if (range == m_rootRange.get())
        return;
    if (range->LinkCount >= 1)
        --range->LinkCount;
    else if (range->SavedParent)
    {
        range->Parent = range->SavedParent;
        range->SavedParent = nullptr;
    }
    m_currRange = range->Parent ? range->Parent : m_rootRange.get();
}

// Goes on closing outwards while the ranges reached satisfy the test, so one token or line end can
// end several nested ranges. The step bound stops it when links have made the parents a ring that
// does not contain the root.
template <class Leaves> void TSynUniSyn::ClosePredecessors(Leaves leaves)
{
    for (int steps = 0; steps < m_rangeCount && m_currRange != m_rootRange.get() && leaves(*m_currRange); ++steps)
        m_currRange = m_currRange->Parent ? m_currRange->Parent : m_rootRange.get();
}

void TSynUniSyn::FollowLink(TSynRangeLink& link)
{
    TSynRange* target = link.Range;
    TSynRange* from = m_currRange;
    if (!target->Prepared)
        target->Prepare(from);
    // Finds out whether the target is already open, that is, the current range or one above it.
    // Only then does its Parent still serve the outer entry and have to be saved. The step bound
    // is needed because an earlier link may have closed the parents into a ring.
    bool ancestor = false;
    TSynRange* at = from;
    for (int steps = 0; at && steps <= m_rangeCount; ++steps)
    {
        if (at == target)
        {
            ancestor = true;
            break;
        }
        if (at == m_rootRange.get())
            break;
        at = at->Parent;
    }
    if (ancestor)
    {
        // Only the first link entry saves the parent; on a further one Parent already holds a
        // temporary value, and saving that would lose the real one.
        if (target->LinkCount == 0)
        {
            target->SavedParent = target->Parent;
            target->Parent = from;
            target->LinkCount = 1;
        }
        else
            ++target->LinkCount;
    }
    m_currRange = target;
}

void TSynUniSyn::Next()
{
    TSynRange* current = m_currRange;
    // The line end is handled one call after the last token, so that token can still be read
    // before m_eol is set. Ranges that end with the line close here, before the next line is
    // scanned. The flags are read from `current`, since CloseRange has already moved m_currRange.
    if (m_atLineEnd)
    {
        if (current->Rule.CloseOnEol || current->Rule.CloseOnTerm)
        {
            CloseRange();
            if (current->Rule.AllowPredClose)
                ClosePredecessors([](const TSynRange& range)
                                  { return range.Rule.CloseOnEol || range.Rule.CloseOnTerm; });
        }
        m_eol = true;
        return;
    }
    const auto byteAt = [this](int position) { return m_line[static_cast<size_t>(position)]; };
    m_tokenPos = m_run;
    if (current->Rule.CloseOnTerm && current->IsTerm(byteAt(m_run)))
    {
        CloseRange();
        if (current->Rule.AllowPredClose)
            ClosePredecessors([](const TSynRange& range) { return range.Rule.CloseOnTerm; });
        // The terminating character is not consumed: it is matched again from the same position,
        // now by the rules of the range that was returned to.
        current = m_currRange;
    }
    TSynSymbol* token = nullptr;
    // The cast keeps bytes above 127 from becoming negative indexes. The entry is used without a
    // null test, so a prepared range must have one for every byte value.
    const TAbstractSymbol* entry = current->SymbolTable[static_cast<unsigned char>(current->Fold(byteAt(m_run)))];
    if (entry->MatchToken(*current, m_line, m_run, token))
    {
        m_currToken = token;
        // Closing is tested before opening, so a symbol that is the range's closing symbol ends it
        // even if it could open another. Outer ranges are compared by the symbol's text, because
        // each may hold a symbol object of its own.
        if (token == current->ClosingSymbol)
        {
            CloseRange();
            if (current->Rule.AllowPredClose)
                ClosePredecessors([token](const TSynRange& range)
                                  { return range.ClosingSymbol && range.ClosingSymbol->Symbol == token->Symbol; });
        }
        else if (auto* link = dynamic_cast<TSynRangeLink*>(token->OpensRange))
            FollowLink(*link);
        else if (auto* range = dynamic_cast<TSynRange*>(token->OpensRange))
        {
            // The parent is set on each entry, so closing the range returns to where it was
            // opened. A symbol that opens nothing fails both casts and leaves the current range as
            // it is.
            range->Parent = current;
            m_currRange = range;
        }
    }
    else
    {
        m_currToken = current->DefaultSymbol.get();
        // Nothing but the stop set ends this loop, so the set must contain byte 0, which SetLine
        // puts at the end of the line.
        while (!current->StopsDefaultToken[static_cast<unsigned char>(byteAt(m_run))])
            ++m_run;
    }
    if (byteAt(m_run) == '\0')
        m_atLineEnd = true;
}

void TSynUniSyn::GetTokenEx(const char*& token, int& length) const
{
    token = m_line.data() + m_tokenPos;
    length = m_run - m_tokenPos;
}

framework::TSynHighlighterAttributes* TSynUniSyn::GetTokenAttribute() const
{
    // Falls back to the range's colours when the token has none of its own, or when there is no
    // token yet, as after ClearScheme.
    return m_currToken && m_currToken->Attributes ? m_currToken->Attributes : m_currRange->Attributes();
}

framework::TSynHighlighterAttributes* TSynUniSyn::GetDefaultAttribute(int index) const
{
    return index >= 0 && index <= 4 ? m_currRange->Attributes() : nullptr;
}

std::string TSynUniSyn::GetIdentChars() const
{
    // The answer depends on the range the scan is in, as delimiters belong to ranges. The space is
    // left out because it is an always-term character.
    TSynCharSet term = m_currRange->Delimiters | AlwaysTermChars();
    std::string chars;
    for (int c = 32; c < 256; ++c)
    {
        if (!term.test(static_cast<size_t>(c)))
            chars += static_cast<char>(c);
    }
    return chars;
}

bool TSynUniSyn::IsKeyword(std::string_view word) const
{
    // Whether an enabled key list of the current range holds the word, folded as the range folds.
    const TSynRange& range = *m_currRange;
    const auto fold = [&range](std::string_view text)
    {
        std::string folded(text);
        for (char& c : folded)
            c = range.Fold(c);
        return folded;
    };
    const std::string wanted = fold(word);
    for (const auto& keyList : range.KeyLists)
    {
        // A disabled list fails the loop condition at once and is passed over. Both the key and
        // the word are folded, so the range alone decides whether case matters.
        for (int i = 0; keyList->Enabled && i < keyList->KeyList.Count(); ++i)
        {
            if (fold(keyList->KeyList[i]) == wanted)
                return true;
        }
    }
    return false;
}

std::string TSynUniSyn::GetSampleSource() const
{
    std::string text;
    // Every line gets CR LF, the last one included.
    for (int i = 0; i < Info.Sample.Count(); ++i)
        text += Info.Sample[i] + "\r\n";
    return text;
}

void TSynUniSyn::SetSampleSource(std::string_view text)
{
    Info.Sample.SetText(text);
}

std::string TSynUniSyn::GetDefaultFilter() const
{
    std::string masks;
    std::string_view extensions = Info.General.Extensions;
    while (!extensions.empty())
    {
        // Comma and blank both separate, and the empty piece between them is dropped: "pas, dpr"
        // under the name "Pascal" gives "Pascal|*.pas;*.dpr". Without extensions the filter is
        // empty, name included.
        const size_t end = extensions.find_first_of(", ");
        const std::string_view piece = extensions.substr(0, end);
        if (!piece.empty())
            masks += (masks.empty() ? "*." : ";*.") + std::string(piece);
        extensions = end == std::string_view::npos ? std::string_view() : extensions.substr(end + 1);
    }
    return masks.empty() ? std::string() : Info.General.Name + "|" + masks;
}

void TSynUniSyn::SetDefaultFilter(std::string_view filter)
{
    // The reverse of GetDefaultFilter: "Pascal|*.pas;*.dpr" gives the extensions "pas,dpr". The
    // text before the bar is dropped, and the base receives a filter rebuilt with the scheme's own
    // name.
    const size_t bar = filter.find('|');
    std::string_view masks = bar == std::string_view::npos ? filter : filter.substr(bar + 1);
    std::string extensions;
    for (bool first = true;; first = false)
    {
        const size_t end = masks.find(';');
        std::string piece(masks.substr(0, end));
        if (const size_t star = piece.find("*."); star != std::string::npos)
            piece.erase(star, 2);
        extensions += (first ? "" : ",") + piece;
        if (end == std::string_view::npos)
            break;
        masks = masks.substr(end + 1);
    }
    Info.General.Extensions = extensions;
    TSynCustomHighlighter::SetDefaultFilter(GetDefaultFilter());
}

void TSynUniSyn::UpdateAttributeList() const
{
    m_attributeList.clear();
    m_attributeIndex.clear();
    // As the base's own attributes do, a colour changed (by the options, say) tells the editors.
    const auto add = [this](TSynAttributes* attributes)
    {
        // A style shared by several rules is listed once, at its first place in the tree, because
        // the insertion fails for a pointer already known. The position stored is the list's size
        // before the object is appended, so index and list agree.
        if (m_attributeIndex.emplace(attributes, static_cast<int>(m_attributeList.size())).second)
        {
            m_attributeList.push_back(attributes);
            attributes->onChange = [this] { const_cast<TSynUniSyn*>(this)->DefHighlightChange(); };
        }
    };
    const auto visit = [&add](const TSynRange& range, const auto& self) -> void
    {
        add(range.Attributes());
        for (const auto& keyList : range.KeyLists)
            add(keyList->Attributes());
        for (const auto& set : range.Sets)
            add(set->Attributes());
        for (const auto& subRange : range.Ranges)
            self(*subRange, self);
    };
    visit(*m_rootRange, visit);
}

int TSynUniSyn::AttrCount() const
{
    // Counting rebuilds the list, while Attribute and AttributeIndex use it as last built; asking
    // for the count first gives them a list that matches the tree.
    UpdateAttributeList();
    return static_cast<int>(m_attributeList.size());
}

framework::TSynHighlighterAttributes* TSynUniSyn::Attribute(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_attributeList.size())
        throw std::out_of_range("attribute index out of range");
    return m_attributeList[static_cast<size_t>(index)];
}

int TSynUniSyn::AttributeIndex(const framework::TSynHighlighterAttributes* attribute) const
{
    const auto found = m_attributeIndex.find(attribute);
    return found == m_attributeIndex.end() ? -1 : found->second;
}

// Chains the attribute hashes of all rules in tree order into one CRC, so the order of the rules
// matters and a shared style counts once for each rule using it. Names, symbols and keywords do
// not enter it.
uint32_t TSynUniSyn::GetHashCode() const
{
    uLong crc = 0;
    const auto add = [&crc](const TSynRule& rule)
    {
        unsigned char bytes[4];
        const uint32_t hash = rule.Attributes()->GetHashCode();
        // Lowest byte first, whatever the machine's byte order, so the result does not depend on
        // it.
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<unsigned char>(hash >> (8 * i));
        crc = crc32(crc, bytes, 4);
    };
    const auto visit = [&add](const TSynRange& range, const auto& self) -> void
    {
        add(range);
        for (const auto& set : range.Sets)
            add(*set);
        for (const auto& subRange : range.Ranges)
            self(*subRange, self);
        for (const auto& keyList : range.KeyLists)
            add(*keyList);
    };
    visit(*m_rootRange, visit);
    return static_cast<uint32_t>(crc);
}

void TSynUniSyn::Assign(const framework::TSynCustomHighlighter& source)
{
    const auto* other = dynamic_cast<const TSynUniSyn*>(&source);
    if (!other)
    {
        TSynCustomHighlighter::Assign(source);
        return;
    }
    // The base would pair the rules' attributes by position, which says nothing of a scheme; the
    // filter comes through the scheme's information instead, and a copy that changes nothing keeps
    // the tag.
    if (other == this)
        return;
    // Sample and filter are taken over before the comparison, so a difference only in these does
    // not cause a reload.
    SetSampleSource(other->GetSampleSource());
    SetDefaultFilter(other->GetDefaultFilter());
    // Equal colours alone say nothing of the rules: only a scheme written the same way is the same.
    rtl::TStringStream written;
    other->SaveToStream(written);
    // The hash is compared first, so the own scheme is written out only when the colours already
    // agree.
    if (other->GetHashCode() == GetHashCode())
    {
        rtl::TStringStream own;
        SaveToStream(own);
        if (own.DataString() == written.DataString())
            return;
    }
    SetTag(-1);
    // Reading the written text builds separate rule objects, so the copy shares none with the
    // source. The source's folder is passed along so that a relative style file name leads to the
    // same file.
    ReadScheme(written.DataString(), FolderOf(other->FileName));
    Info.Version.ReleaseDate = foundation::LocalNow();
}

} // namespace editor::scheme
