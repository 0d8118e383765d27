/*
 * Keeps the highlighters' colours for a light and a dark style and moves them between JSON, XML
 * and the live highlighters in dmHighl. ThemeStyles holds both styles as JSON, while the current
 * one is worked on in dmHighl; StoreStyle writes it back and ApplyStyle loads it, so a change of
 * style or a save has to store first. Built-in highlighters and schemes go under separate keys.
 * InstallHighlighterStyles ties this to the configuration hooks, and the first hook that needs the
 * highlighters creates them.
 */
#include "editor/manager/HighlighterStyles.h"

#include "config/ColorThemes.h"
#include "config/ConfigChain.h"
#include "editor/scheme/SynUniHighlighter.h"
#include "foundation/DebugLog.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Streams.h"
#include "platform/xml/XmlDom.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace editor::manager
{
namespace
{

using framework::TSynCustomHighlighter;
using framework::TSynHighlighterAttributes;
using scheme::TSynUniSyn;

// The position is the style index used for ThemeStyles and CurrentStyle: 0 is Light, 1 is Dark.
// Reordering the names would swap the stored styles.
constexpr std::array<std::string_view, 2> kStyleNames = {"Light", "Dark"};
// Load and Save copy both members through this list; the methods that fill or read the arrays
// spell out the same names and must agree with it.
constexpr std::array<std::string_view, 2> kStyleKeys = {"Highlighters", "UniHighlighters"};

// Gives -1 for a missing, non-string or unknown name, and the match is case-sensitive. Callers
// skip such an element.
int StyleIndexOf(const json::Value& element)
{
    const json::Value* name = element.Find("Name");
    if (!name || name->Type() != json::ValueType::String)
        return -1;
    for (size_t i = 0; i < kStyleNames.size(); ++i)
    {
        if (name->AsString() == kStyleNames[i])
            return static_cast<int>(i);
    }
    return -1;
}

// A member of another type counts as missing, so a damaged entry yields an empty string instead of
// a failed conversion.
std::string StringOf(const json::Value& object, std::string_view name)
{
    const json::Value* value = object.Find(name);
    return value && value->Type() == json::ValueType::String ? value->AsString() : std::string();
}

// The pointer goes into the object, so it is good as long as the object is neither changed nor
// destroyed.
const json::Value::Array* ArrayOf(const json::Value& object, std::string_view name)
{
    const json::Value* value = object.Find(name);
    return value && value->IsArray() ? &value->AsArray() : nullptr;
}

// The style's array under the key, emptied; made when missing or of another type.
json::Value::Array& EmptyArray(json::Value& style, std::string_view key)
{
    // Clearing makes a save replace the old entries instead of adding to them. The returned
    // reference points into style; callers finish with it before setting another member.
    json::Value* value = style.Find(key);
    if (!value || !value->IsArray())
        value = &style.Set(key, json::Value::MakeArray());
    value->AsArray().clear();
    return value->AsArray();
}

// CreateHighlighters and Clone store TSynCustomHighlighter pointers, so the cast restores the type
// that went in. Callers check for null.
TSynCustomHighlighter* Lookup(const TdmHighl& manager, std::string_view name)
{
    return static_cast<TSynCustomHighlighter*>(manager.SynHighlighterHashList.DataOf(name));
}

bool IsScheme(const TSynCustomHighlighter& highlighter)
{
    return highlighter.InheritsFrom(TSynUniSyn::StaticClassInfo());
}

// The common part of sets, key lists and ranges: the name is the key for loading, and the colours
// are one string that LoadRule hands to LoadFromString.
json::Value RuleElement(const scheme::TSynRule& rule)
{
    json::Value element = json::Value::MakeObject();
    element.Set("Name", rule.Name);
    element.Set("Attributes", rule.Attributes()->ToString());
    return element;
}

// Recurses through nested ranges, so the JSON tree has the shape of the scheme. Empty lists are
// left out; LoadRange reads a missing member as nothing to load.
json::Value RangeElement(const scheme::TSynRange& range)
{
    json::Value element = RuleElement(range);
    const auto rules = [&](std::string_view key, const auto& list)
    {
        if (list.empty())
            return;
        json::Value::Array array;
        for (const auto& rule : list)
            array.push_back(RuleElement(*rule));
        element.Set(key, std::move(array));
    };
    rules("Sets", range.Sets);
    rules("KeyLists", range.KeyLists);
    if (!range.Ranges.empty())
    {
        json::Value::Array array;
        for (const auto& sub : range.Ranges)
            array.push_back(RangeElement(*sub));
        element.Set("Ranges", std::move(array));
    }
    return element;
}

// The first match wins, so of siblings with the same name the later ones are not reached.
const json::Value* FindNamed(const json::Value::Array& array, std::string_view name)
{
    for (const json::Value& element : array)
    {
        if (element.IsObject() && StringOf(element, "Name") == name)
            return &element;
    }
    return nullptr;
}

// A missing or empty string keeps the colours the rule already has.
void LoadRule(scheme::TSynRule& rule, const json::Value& element)
{
    const std::string text = StringOf(element, "Attributes");
    if (!text.empty())
        rule.Attributes()->LoadFromString(text);
}

// Walks the scheme's own tree and looks up each name in the stored one. Stored entries for rules
// the scheme does not have are ignored, and rules without an entry keep their colours. A range not
// found by name ends the descent there, so its sub-ranges keep theirs too.
void LoadRange(scheme::TSynRange& range, const json::Value::Array& array)
{
    const json::Value* element = FindNamed(array, range.Name);
    if (!element)
        return;
    LoadRule(range, *element);
    const auto rules = [&](std::string_view key, auto& list)
    {
        const json::Value::Array* stored = ArrayOf(*element, key);
        if (list.empty() || !stored || stored->empty())
            return;
        for (auto& rule : list)
        {
            if (const json::Value* match = FindNamed(*stored, rule->Name))
                LoadRule(*rule, *match);
        }
    };
    rules("Sets", range.Sets);
    rules("KeyLists", range.KeyLists);
    const json::Value::Array* ranges = ArrayOf(*element, "Ranges");
    if (!range.Ranges.empty() && ranges && !ranges->empty())
    {
        for (auto& sub : range.Ranges)
            LoadRange(*sub, *ranges);
    }
}

// Opens with fmShareDenyNone, so the read does not lock others out. Both callers wrap the call in
// a try block and log the failure.
std::string ReadFileText(const std::string& fileName)
{
    return rtl::OpenFileStream(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone)->ReadRest();
}

bool ReadNumber(std::string_view text, int64_t& value)
{
    return foundation::TryParseInt64(text, value);
}

} // namespace

// Seven fields in a fixed order: background, foreground, frame colour, frame style, frame edges,
// text style, style mask. An example is "$00FFFFFF|$00000000|$00000000|0|0|1|0". With 32-bit
// integers the longest text is 3 * 9 + 2 * 11 + 2 * 10 characters plus 6 bars, 75 in sum, so 96
// holds it with the closing zero.
std::string AttributeValueText(const framework::TSynHighlighterAttributes& attribute)
{
    char text[96];
    std::snprintf(text, sizeof(text), "$%08X|$%08X|$%08X|%d|%d|%u|%u", static_cast<unsigned>(attribute.Background()),
                  static_cast<unsigned>(attribute.Foreground()), static_cast<unsigned>(attribute.FrameColor()),
                  static_cast<int>(attribute.FrameStyle()), static_cast<int>(attribute.FrameEdges()),
                  static_cast<unsigned>(attribute.Style()), static_cast<unsigned>(attribute.StyleMask()));
    return text;
}

// Returns false and touches nothing unless there are exactly seven pieces. With seven, each field
// stands on its own: one that is no number, or a frame value out of range, keeps the attribute's
// value while the others still apply.
bool ApplyAttributeValueText(framework::TSynHighlighterAttributes& attribute, std::string_view text)
{
    std::vector<std::string_view> pieces;
    while (!text.empty())
    {
        const size_t end = std::min(text.find('|'), text.size());
        // Empty pieces are dropped, so "1||2" counts as two, and a seven-field text with one field
        // left empty fails the count.
        if (end > 0)
            pieces.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    if (pieces.size() != 7)
        return false;
    // An int64_t takes a colour with its top bit set, such as 0x80000005 or 2147483653, without
    // overflow before the cast to Color.
    int64_t value = 0;
    if (ReadNumber(pieces[0], value))
        attribute.SetBackground(static_cast<framework::Color>(value));
    if (ReadNumber(pieces[1], value))
        attribute.SetForeground(static_cast<framework::Color>(value));
    if (ReadNumber(pieces[2], value))
        attribute.SetFrameColor(static_cast<framework::Color>(value));
    // Values from 0 to 3 are accepted for the frame style and, below, for the frame edges; another
    // number must not reach the cast.
    if (ReadNumber(pieces[3], value) && value >= 0 && value <= 3)
        attribute.SetFrameStyle(static_cast<framework::TSynFrameStyle>(value));
    if (ReadNumber(pieces[4], value) && value >= 0 && value <= 3)
        attribute.SetFrameEdges(static_cast<framework::TSynFrameEdges>(value));
    // Keeps the low four bits, so 19 becomes 3.
    if (ReadNumber(pieces[5], value))
        attribute.SetStyle(static_cast<framework::TFontStyles>(value & 15));
    if (ReadNumber(pieces[6], value))
        attribute.SetStyleMask(static_cast<framework::TFontStyles>(value & 15));
    return true;
}

// Updates attributes that exist and creates none. Elements with an unknown language, without an
// attribute array or naming a scheme are skipped; the last case arises when a scheme has replaced
// the built-in highlighter of that name.
void TdmHighl::LoadAttributes(const json::Value& style)
{
    const json::Value::Array* list = ArrayOf(style, "Highlighters");
    if (!list)
        return;
    for (const json::Value& element : *list)
    {
        TSynCustomHighlighter* highlighter = element.IsObject() ? Lookup(*this, StringOf(element, "Name")) : nullptr;
        const json::Value::Array* attributes = highlighter ? ArrayOf(element, "Attributes") : nullptr;
        // A non-null attributes pointer implies a non-null highlighter, which is why the
        // dereference may follow it.
        if (!attributes || IsScheme(*highlighter))
            continue;
        for (const json::Value& stored : *attributes)
        {
            if (!stored.IsObject())
                continue;
            const std::string name = StringOf(stored, "Name");
            if (name.empty())
                continue;
            for (int i = 0; i < highlighter->AttrCount(); ++i)
            {
                if (rtl::EqualsIgnoringAsciiCase(highlighter->Attribute(i)->StoredName(), name))
                {
                    // The result is ignored: a malformed value leaves this attribute as it was and
                    // the loop goes on with the next stored one.
                    ApplyAttributeValueText(*highlighter->Attribute(i), StringOf(stored, "Value"));
                    break;
                }
            }
        }
    }
}

// Writes the name from GetHighlighterLanguage, the key of the hash list, so that LoadAttributes
// finds the highlighter again. Schemes are left to SaveUniAttributes.
void TdmHighl::SaveAttributes(json::Value& style) const
{
    json::Value::Array& list = EmptyArray(style, "Highlighters");
    for (const THighlighterEntry& entry : SynHighlighterList.Entries())
    {
        const TSynCustomHighlighter& highlighter = *entry.highlighter;
        if (IsScheme(highlighter))
            continue;
        json::Value::Array attributes;
        for (int i = 0; i < highlighter.AttrCount(); ++i)
        {
            json::Value attribute = json::Value::MakeObject();
            attribute.Set("Name", highlighter.Attribute(i)->StoredName());
            attribute.Set("Value", AttributeValueText(*highlighter.Attribute(i)));
            attributes.push_back(std::move(attribute));
        }
        json::Value element = json::Value::MakeObject();
        element.Set("Name", GetHighlighterLanguage(highlighter));
        element.Set("Attributes", std::move(attributes));
        list.push_back(std::move(element));
    }
}

// The outer Ranges array holds the root range, as SaveUniAttributes writes it, so LoadRange must
// find the root's name there before anything below it is loaded.
void TdmHighl::LoadUniAttributes(const json::Value& style)
{
    const json::Value::Array* list = ArrayOf(style, "UniHighlighters");
    if (!list)
        return;
    for (const json::Value& element : *list)
    {
        TSynCustomHighlighter* highlighter = element.IsObject() ? Lookup(*this, StringOf(element, "Name")) : nullptr;
        const json::Value::Array* ranges = highlighter ? ArrayOf(element, "Ranges") : nullptr;
        if (!ranges || ranges->empty() || !IsScheme(*highlighter))
            continue;
        auto& scheme = static_cast<TSynUniSyn&>(*highlighter);
        if (scheme.RootRange())
        {
            LoadRange(*scheme.RootRange(), *ranges);
            // Called once per scheme, when its whole tree has been loaded.
            scheme.DefHighlightChange();
        }
    }
}

// Not const, unlike SaveAttributes, because a saved scheme is set to tag 0: from then on
// SetHighlighter takes the editor's colours from the scheme's own root range and not from plain
// text.
void TdmHighl::SaveUniAttributes(json::Value& style)
{
    json::Value::Array& list = EmptyArray(style, "UniHighlighters");
    for (const THighlighterEntry& entry : SynHighlighterList.Entries())
    {
        if (!IsScheme(*entry.highlighter))
            continue;
        auto& scheme = static_cast<TSynUniSyn&>(*entry.highlighter);
        json::Value::Array ranges;
        // Without a root range the array stays empty, and LoadUniAttributes skips such an element.
        if (scheme.RootRange())
            ranges.push_back(RangeElement(*scheme.RootRange()));
        json::Value element = json::Value::MakeObject();
        element.Set("Name", scheme.Info.General.Name);
        element.Set("Ranges", std::move(ranges));
        list.push_back(std::move(element));
        scheme.SetTag(0);
    }
}

// The order matters: ApplyStyle, at the end of LoadDefaults, uses both CurrentStyle and dmHighl,
// so they are set first. An empty styleIndex falls back to the colour theme's index.
THighlighters::THighlighters(THighlighterFolders folders, std::function<int()> styleIndex)
    : m_styleIndex(styleIndex ? std::move(styleIndex) : [] { return config::TColorThemes::StyleIndex(); })
{
    CurrentStyle = m_styleIndex();
    // Copied before folders is moved into the manager, after which its strings can no longer be
    // relied on.
    const std::string programDir = folders.programDir;
    dmHighl = std::make_unique<TdmHighl>(false, std::move(folders));
    LoadDefaults(programDir);
}

// Fills both styles, then applies the current one. Colours of built-in highlighters come from the
// resource, those of schemes from highlighters.json in the program's scheme folder; if that file
// is missing or cannot be parsed, UniHighlighters stays empty and the schemes keep the colours
// they were loaded with.
void THighlighters::LoadDefaults(const std::string& programDir)
{
    for (json::Value& style : ThemeStyles)
    {
        style = json::Value::MakeObject();
        style.Set("UniHighlighters", json::Value::MakeArray());
    }
    json::Value resource = json::Parse(HighlightersResource());
    TakeStyleArrays("Highlighters", resource);
    const std::string shipped = programDir + "highlighters.json";
    std::error_code error;
    if (!programDir.empty() &&
        std::filesystem::exists(std::filesystem::path(std::u8string(shipped.begin(), shipped.end())), error))
    {
        try
        {
            json::Value file = json::Parse(ReadFileText(shipped));
            TakeStyleArrays("UniHighlighters", file);
        }
        catch (const std::exception& e)
        {
            foundation::LogDebug("Cannot read ", shipped, ": ", e.what());
        }
    }
    ApplyStyle();
}

// Moves the arrays out of object, so the caller's JSON is used up; LoadDefaults parses it for this
// call and drops it. A style with an unknown name or without an array under the key changes
// nothing.
void THighlighters::TakeStyleArrays(std::string_view key, json::Value& object)
{
    json::Value* styles = object.Find("Styles");
    if (!styles || !styles->IsArray())
        return;
    for (json::Value& element : styles->AsArray())
    {
        const int index = StyleIndexOf(element);
        json::Value* member = index >= 0 ? element.Find(key) : nullptr;
        if (member && member->IsArray())
            ThemeStyles[static_cast<size_t>(index)].Set(key, std::move(*member));
    }
}

// Lays the style over what dmHighl holds: highlighters without an entry keep their present
// colours.
void THighlighters::ApplyStyle()
{
    dmHighl->LoadAttributes(ThemeStyles[static_cast<size_t>(CurrentStyle)]);
    dmHighl->LoadUniAttributes(ThemeStyles[static_cast<size_t>(CurrentStyle)]);
}

// Until this runs, edits made in dmHighl are not in ThemeStyles. It rewrites both arrays of the
// current style and, through SaveUniAttributes, sets the schemes' tags to 0.
void THighlighters::StoreStyle()
{
    dmHighl->SaveAttributes(ThemeStyles[static_cast<size_t>(CurrentStyle)]);
    dmHighl->SaveUniAttributes(ThemeStyles[static_cast<size_t>(CurrentStyle)]);
}

// Going from 0 to 1, the colours in dmHighl still belong to style 0 and are stored there before
// CurrentStyle becomes 1; with the two steps swapped the light colours would overwrite the dark
// ones. An unchanged or out-of-range index does nothing.
void THighlighters::UpdateStyle()
{
    const int index = m_styleIndex();
    if (index == CurrentStyle || index < 0 || index > 1)
        return;
    StoreStyle();
    CurrentStyle = index;
    ApplyStyle();
}

// Arrays found in root replace those in ThemeStyles; a style or key that is absent keeps what it
// had. The live colours are not stored first, so ApplyStyle overwrites them with what was read.
void THighlighters::Load(const json::Value& root)
{
    const json::Value::Array* styles = ArrayOf(root, "Styles");
    if (!styles)
        return;
    for (const json::Value& element : *styles)
    {
        const int index = StyleIndexOf(element);
        if (index < 0)
            continue;
        for (std::string_view key : kStyleKeys)
        {
            const json::Value* member = element.Find(key);
            if (member && member->IsArray())
                ThemeStyles[static_cast<size_t>(index)].Set(key, *member);
        }
    }
    ApplyStyle();
}

// Fills elements already present in root's Styles array and creates none, so whoever writes that
// array has to run earlier. The live colours are stored even when there is no array to fill.
void THighlighters::Save(json::Value& root)
{
    StoreStyle();
    json::Value* styles = root.Find("Styles");
    if (!styles || !styles->IsArray())
        return;
    for (json::Value& element : styles->AsArray())
    {
        const int index = StyleIndexOf(element);
        if (index < 0)
            continue;
        for (std::string_view key : kStyleKeys)
        {
            if (const json::Value* member = ThemeStyles[static_cast<size_t>(index)].Find(key))
                element.Set(key, *member);
        }
    }
}

// Reads tag and default filter for each highlighter known by name. A file below version 2 also
// carries colours, which are read into dmHighl and then stored in the current style. A file that
// cannot be read is logged and changes nothing.
void THighlighters::LoadFromXml(const std::string& fileName)
{
    foundation::TXmlConfig config;
    try
    {
        config.LoadFromString(ReadFileText(fileName));
    }
    catch (const std::exception& e)
    {
        foundation::LogDebug("Cannot read ", fileName, ": ", e.what());
        return;
    }
    const xml::Element* root = config.LocateNode(config.GetRootNode(), "Highlighters", false);
    if (!root)
        return;
    // A missing Version counts as 2, so no colours are read from such a file.
    const int version = config.ReadAttrInteger(root, "Version", 2);
    const xml::Element* first = config.LocateNode(root, "Highlighter", false);
    // Siblings can be nodes other than elements, such as comments, hence the AsElement test.
    for (const xml::Node* node = first; node; node = node->NextSibling())
    {
        const xml::Element* element = node->AsElement();
        if (!element)
            continue;
        TSynCustomHighlighter* highlighter = Lookup(*dmHighl, config.ReadAttr(element, "Name", ""));
        if (!highlighter)
            continue;
        // Without the attribute the tag becomes 1, with which SetHighlighter takes the default
        // colours from plain text.
        highlighter->SetTag(config.ReadAttrInteger(element, "Tag", 1));
        // The present filter is the fallback, so an element without DefaultFilter leaves it
        // unchanged.
        std::string filter = highlighter->DefaultFilter();
        if (IsScheme(*highlighter))
            static_cast<TSynUniSyn&>(*highlighter)
                .SetDefaultFilter(config.ReadString(element, "DefaultFilter", filter));
        else
            highlighter->SetDefaultFilter(config.ReadString(element, "DefaultFilter", filter));
        // From version 2 on the colours live in the theme JSON, so the rest of the element is not
        // looked at.
        if (version >= 2)
            continue;
        for (const xml::Node* child = element->FirstChild(); child; child = child->NextSibling())
        {
            const xml::Element* stored = child->AsElement();
            if (!stored || stored->Name() != "Attribute")
                continue;
            const std::string name = config.ReadAttr(stored, "Name", "");
            TSynHighlighterAttributes* attribute = nullptr;
            for (int i = 0; i < highlighter->AttrCount() && !attribute; ++i)
            {
                TSynHighlighterAttributes* candidate = highlighter->Attribute(i);
                // Accepts the stored name or the caption, so a file written with either one
                // matches; the loop condition stops at the first hit.
                if (rtl::EqualsIgnoringAsciiCase(candidate->StoredName(), name) ||
                    rtl::EqualsIgnoringAsciiCase(candidate->Caption(), name))
                    attribute = candidate;
            }
            if (!attribute)
                continue;
            // The current value is the fallback, so a missing entry leaves that property alone.
            const auto read = [&](std::string_view path, int64_t current)
            { return static_cast<int64_t>(config.ReadInt64(stored, path, current)); };
            attribute->SetStyle(static_cast<framework::TFontStyles>(read("Style", attribute->Style()) & 15));
            attribute->SetStyleMask(
                static_cast<framework::TFontStyles>(read("StyleMask", attribute->StyleMask()) & 15));
            attribute->SetForeground(static_cast<framework::Color>(read("Foreground", attribute->Foreground())));
            attribute->SetBackground(static_cast<framework::Color>(read("Background", attribute->Background())));
            attribute->SetFrameColor(static_cast<framework::Color>(read("FrameColor", attribute->FrameColor())));
            const int64_t frameStyle = read("FrameStyle", static_cast<int64_t>(attribute->FrameStyle()));
            // Same limits as in ApplyAttributeValueText: a number outside 0 to 3 is dropped.
            if (frameStyle >= 0 && frameStyle <= 3)
                attribute->SetFrameStyle(static_cast<framework::TSynFrameStyle>(frameStyle));
            const int64_t frameEdges = read("FrameEdges", static_cast<int64_t>(attribute->FrameEdges()));
            if (frameEdges >= 0 && frameEdges <= 3)
                attribute->SetFrameEdges(static_cast<framework::TSynFrameEdges>(frameEdges));
        }
    }
    if (version < 2)
    {
        // Puts the colours just read into ThemeStyles; otherwise a later ApplyStyle could bring
        // back the ones held there before.
        StoreStyle();
        // Keeps the document with its colours under a second name, since SaveToXml writes version
        // 2 without them.
        rtl::OpenFileStream(fileName + ".bak", rtl::fmCreate)->WriteString(config.SaveToString());
    }
}

// Writes tag, name and filter for each highlighter, schemes included. Colours are left out because
// they go into the theme JSON through Save, and version 2 tells LoadFromXml not to look for them.
void THighlighters::SaveToXml(const std::string& fileName)
{
    foundation::TXmlConfig config;
    config.SetFileName(fileName);
    xml::Element* root = config.LocateNode(config.GetRootNode(), "Highlighters", true);
    config.WriteAttrInteger(root, "Version", 2);
    for (const THighlighterEntry& entry : dmHighl->SynHighlighterList.Entries())
    {
        xml::Element* element = config.AppendNode(root, "Highlighter");
        config.WriteAttrInteger(element, "Tag", static_cast<int32_t>(entry.highlighter->Tag()));
        config.WriteAttr(element, "Name", GetHighlighterLanguage(*entry.highlighter));
        config.WriteString(element, "DefaultFilter", entry.highlighter->DefaultFilter());
    }
    SaveXmlFile(config);
}

namespace
{
bool s_installed = false;

// Creates the object on first use, so it does not matter which hook fires first. The constructor
// also makes dmHighl and loads the scheme files, so the configuration folders must be known by
// then.
THighlighters& EnsureHighlighters()
{
    if (!gHighlighters)
        gHighlighters = std::make_unique<THighlighters>();
    return *gHighlighters;
}
} // namespace

// A wrapped hook runs the earlier one first and then its own step. Calling this twice wraps the
// hooks again, so theme colours would be loaded and saved twice; HighlighterStylesInstalled lets a
// caller find out beforehand.
void InstallHighlighterStyles(config::ConfigChainHooks& hooks)
{
    // Once the configuration folder is final, where the user's scheme files are.
    hooks.afterMainConfigLoaded = [after = std::move(hooks.afterMainConfigLoaded)]
    {
        if (after)
            after();
        EnsureHighlighters();
    };
    // This hook and the next replace what was set before instead of chaining to it.
    hooks.loadHighlighters = [](const std::string& fileName) { EnsureHighlighters().LoadFromXml(fileName); };
    hooks.saveHighlighters = [](const std::string& fileName) { EnsureHighlighters().SaveToXml(fileName); };
    // The earlier hook is moved into the closure and may be empty, hence the test before the call.
    hooks.loadThemeColors = [load = std::move(hooks.loadThemeColors)](const json::Value& root)
    {
        if (load)
            load(root);
        EnsureHighlighters().Load(root);
    };
    // The earlier hook has to go first: Save fills the elements of a Styles array that must
    // already be in root.
    hooks.saveThemeColors = [save = std::move(hooks.saveThemeColors)](json::Value& root)
    {
        if (save)
            save(root);
        EnsureHighlighters().Save(root);
    };
    s_installed = true;
}

bool HighlighterStylesInstalled() noexcept
{
    return s_installed;
}

} // namespace editor::manager
