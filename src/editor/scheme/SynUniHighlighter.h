// The editor highlighter whose rules come from a scheme file ("*.hgl"): it owns the rule tree, the
// scheme's information and style list, reads the current and the older scheme format and writes the
// current one.
#pragma once

#include "editor/scheme/SynUniRules.h"
#include "platform/framework/editor/SynHighlighter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace xml
{
class Document;
}

namespace editor::scheme
{

class TSynUniSyn : public framework::TSynCustomHighlighter
{
public:
    explicit TSynUniSyn(void* owner = nullptr);
    ~TSynUniSyn() override;

    framework::TSynCustomHighlighterClass ClassInfo() const override;
    static framework::TSynCustomHighlighterClass StaticClassInfo();

    // The scheme file last given to LoadFromFile.
    std::string FileName;
    TSynInfo Info;
    // The older format's scheme names and the index of the one its colours come from.
    rtl::TStringList Schemes;
    int32_t SchemeIndex = -1;
    // The "File" and "Name" of the scheme's "Scheme" element, as written there.
    std::string SchemeFileName;
    std::string SchemeName;

    TSynRange* RootRange() const noexcept { return m_rootRange.get(); }
    // None when no style file was loaded.
    TSynUniStyles* Styles() const noexcept { return m_styles.get(); }

    // Reads the file, which others may go on reading and writing meanwhile. A relative style-file name
    // in it is taken from the scheme file's folder.
    void LoadFromFile(const std::string& fileName);
    // Reads a scheme document of either format; a relative style-file name in it loads nothing, since
    // a stream has no folder. Errors reach the caller, leaving what was read before them.
    void LoadFromStream(rtl::TStream& stream);
    // The current format: the information, the style file's name and the root range with everything
    // below it.
    void SaveToStream(rtl::TStream& stream) const;
    void ReadSchemes(const xml::Element& schemes);
    // Empties the rule tree below the root and the information.
    void ClearScheme();

    // Scanning, for the editor: the range a line ends in is the whole state kept per line.
    void SetLine(std::string_view line, int lineNumber) override;
    void Next() override;
    bool GetEol() const override { return m_eol; }
    void GetTokenEx(const char*& token, int& length) const override;
    framework::TSynHighlighterAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override { return 1; }
    int GetTokenPos() const override { return m_tokenPos; }
    std::intptr_t GetRange() const override { return reinterpret_cast<std::intptr_t>(m_currRange); }
    void SetRange(std::intptr_t range) override;
    void ResetRange() override { m_currRange = m_rootRange.get(); }
    framework::TSynHighlighterAttributes* GetDefaultAttribute(int index) const override;
    std::string GetIdentChars() const override;
    bool IsKeyword(std::string_view word) const override;
    std::string GetSampleSource() const override;
    void SetSampleSource(std::string_view text);
    // "Name|*.ext1;*.ext2" from the information; empty without extensions.
    std::string GetDefaultFilter() const;
    // The extensions from the masks after "|"; the name stays.
    void SetDefaultFilter(std::string_view filter);
    std::string DefaultFilterOfClass() const override { return GetDefaultFilter(); }
    TSynRange* CurrRange() const noexcept { return m_currRange; }
    TSynSymbol* CurrToken() const noexcept { return m_currToken; }

    // The attributes of every rule, each shared style once, in the order of the tree from the root.
    int AttrCount() const override;
    framework::TSynHighlighterAttributes* Attribute(int index) const override;
    int AttributeIndex(const framework::TSynHighlighterAttributes* attribute) const override;

    // The CRC-32 of every rule's colours, styles and parent flags.
    uint32_t GetHashCode() const;
    // Takes a copy of another scheme highlighter's scheme, unless it is the same already.
    void Assign(const framework::TSynCustomHighlighter& source) override;

private:
    void ReadScheme(std::string_view bytes, const std::string& baseFolder);
    void ReadDocument(const xml::Document& document, const std::string& baseFolder);
    void ReadSchemeElement(const xml::Element& scheme, const std::string& baseFolder);
    void ReadOldDocument(const xml::Element& highlighter);
    void ReadOldInfo(const xml::Element& info);
    void CloseRange();
    // Leaves further ranges after one that allows its predecessors to close; `leaves` says which.
    template <class Leaves> void ClosePredecessors(Leaves leaves);
    void FollowLink(TSynRangeLink& link);
    void UpdateAttributeList() const;

    std::unique_ptr<TSynRange> m_rootRange;
    std::unique_ptr<TSynUniStyles> m_styles;

    // The line with its closing byte 0.
    std::string m_line;
    int m_lineNumber = 0;
    int m_run = 0;
    int m_tokenPos = 0;
    TSynSymbol* m_currToken = nullptr;
    TSynRange* m_currRange = nullptr;
    bool m_atLineEnd = false;
    bool m_eol = false;
    // A bound for walks along the ways back, which range links can bend into loops.
    int m_rangeCount = 1;
    // What the editor styles by: rebuilt whenever it asks for the count.
    mutable std::vector<framework::TSynHighlighterAttributes*> m_attributeList;
    mutable std::unordered_map<const framework::TSynHighlighterAttributes*, int> m_attributeIndex;
};

// Adds TSynUniSyn to the highlighter classes, once, at start-up.
void RegisterSynUniSyn();
bool SynUniSynRegistered() noexcept;

// Older files wrote the quote entity as "&qt" and one more byte: each such group becomes "&quot;".
std::string FixLegacyQuoteEntities(std::string_view bytes);

} // namespace editor::scheme
