// The editor highlighter whose rules come from a scheme file ("*.hgl"): it owns the rule tree, the
// scheme's information and style list, reads the current and the older scheme format and writes the
// current one.
#pragma once

#include "editor/scheme/SynUniRules.h"
#include "platform/framework/editor/SynHighlighter.h"

#include <memory>
#include <string>
#include <string_view>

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

    // Scanning, for the editor.
    void SetLine(std::string_view line, int lineNumber) override;
    void Next() override;
    bool GetEol() const override { return m_eol; }
    void GetTokenEx(const char*& token, int& length) const override;
    framework::TSynHighlighterAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override { return 1; }
    int GetTokenPos() const override { return m_tokenPos; }
    framework::TSynHighlighterAttributes* GetDefaultAttribute(int index) const override;

private:
    void ReadScheme(std::string_view bytes, const std::string& baseFolder);
    void ReadDocument(const xml::Document& document, const std::string& baseFolder);
    void ReadSchemeElement(const xml::Element& scheme, const std::string& baseFolder);
    void ReadOldDocument(const xml::Element& highlighter);
    void ReadOldInfo(const xml::Element& info);

    std::unique_ptr<TSynRange> m_rootRange;
    std::unique_ptr<TSynUniStyles> m_styles;

    std::string m_line;
    int m_tokenPos = 0;
    int m_run = 0;
    bool m_eol = false;
};

// Older files wrote the quote entity as "&qt" and one more byte: each such group becomes "&quot;".
std::string FixLegacyQuoteEntities(std::string_view bytes);

} // namespace editor::scheme
