#include "editor/scheme/SynUniHighlighter.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Convert.h"
#include "platform/xml/XmlReader.h"

namespace editor::scheme
{

namespace
{

bool NameIs(std::string_view name, std::string_view expected) noexcept
{
    return rtl::EqualsIgnoringAsciiCase(name, expected);
}

bool IsAbsoluteFileName(std::string_view name) noexcept
{
    return (!name.empty() && (name[0] == '/' || name[0] == '\\')) || (name.size() >= 2 && name[1] == ':');
}

// The folder part of a file name with its delimiter; empty when the name has none.
std::string FolderOf(std::string_view fileName)
{
    const size_t slash = fileName.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
}

int32_t StrToInt(const std::string& text)
{
    int32_t value;
    if (!rtl::TryStrToInt(text, value))
        throw rtl::EConvertError("\"" + text + "\" is an invalid integer");
    return value;
}

} // namespace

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
{
    m_rootRange->Name = "Root";
}

TSynUniSyn::~TSynUniSyn()
{
    // The rules refer to the styles they share, so they go first.
    m_rootRange.reset();
    m_styles.reset();
}

framework::TSynCustomHighlighterClass TSynUniSyn::StaticClassInfo()
{
    static const framework::TSynHighlighterClassInfo info{"UniLanguage", TSynCustomHighlighter::StaticClassInfo(),
                                                          [](void* owner)
                                                          { return std::make_unique<TSynUniSyn>(owner); }};
    return &info;
}

framework::TSynCustomHighlighterClass TSynUniSyn::ClassInfo() const
{
    return StaticClassInfo();
}

void TSynUniSyn::ClearScheme()
{
    m_rootRange->Clear();
    Info.Clear();
}

void TSynUniSyn::LoadFromFile(const std::string& fileName)
{
    FileName = fileName;
    const std::string bytes = rtl::OpenFileStream(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone)->ReadRest();
    ReadScheme(bytes, FolderOf(fileName));
}

void TSynUniSyn::LoadFromStream(rtl::TStream& stream)
{
    ReadScheme(stream.ReadRest(), {});
}

void TSynUniSyn::ReadScheme(std::string_view bytes, const std::string& baseFolder)
{
    try
    {
        const std::unique_ptr<xml::Document> document = xml::ReadXml(FixLegacyQuoteEntities(bytes));
        ReadDocument(*document, baseFolder);
    }
    catch (...)
    {
        DefHighlightChange();
        throw;
    }
    DefHighlightChange();
}

void TSynUniSyn::ReadDocument(const xml::Document& document, const std::string& baseFolder)
{
    // Editors keep range objects of the tree per line: they let go of them before the tree goes.
    DefHighlightChange();
    ClearScheme();
    const xml::Element& root = *document.Root();
    if (!NameIs(root.Name(), "UniHighlighter"))
        return;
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
        if (node->IsElement() && node->AsElement()->Name() == "S")
            Schemes.Add(ElementText(*node->AsElement()));
    }
}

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

void TSynUniSyn::SetLine(std::string_view line, int)
{
    m_line = line;
    m_run = 0;
    m_tokenPos = 0;
    m_eol = false;
    Next();
}

void TSynUniSyn::Next()
{
    if (m_run >= static_cast<int>(m_line.size()) && m_tokenPos == m_run && m_run > 0)
    {
        m_eol = true;
        return;
    }
    m_tokenPos = m_run;
    m_run = static_cast<int>(m_line.size());
    if (m_line.empty() && m_tokenPos == 0 && m_run == 0)
        m_run = 0;
}

void TSynUniSyn::GetTokenEx(const char*& token, int& length) const
{
    token = m_line.data() + m_tokenPos;
    length = m_run - m_tokenPos;
}

framework::TSynHighlighterAttributes* TSynUniSyn::GetTokenAttribute() const
{
    return m_rootRange->Attributes();
}

framework::TSynHighlighterAttributes* TSynUniSyn::GetDefaultAttribute(int index) const
{
    return index >= 0 && index <= 4 ? m_rootRange->Attributes() : nullptr;
}

} // namespace editor::scheme
