// The one place that knows every highlighter of the program: one of each built-in class and one per
// scheme file found, each under its language name. It picks the highlighter that suits a file, gives
// an editor a highlighter with its default-text colours, and copies its whole set for the option page.
#pragma once

#include "foundation/StringHashListUtf8.h"
#include "platform/framework/editor/SynHighlighter.h"
#include "platform/rtl/ResourceStrings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace json
{
class Value;
}

namespace framework
{
class TSynEdit;
}

namespace editor::manager
{

inline const rtl::ResourceString rsSynLangPlainText{"ulng.rssynlangplaintext", "Plain text"};
inline const rtl::ResourceString rsSynDefaultText{"ulng.rssyndefaulttext", "Default text"};

// Scans nothing: it carries the shared "Default text" attribute, the name and the sample, and is never
// given to an editor.
class TSynPlainTextHighlighter : public framework::TSynCustomHighlighter
{
public:
    explicit TSynPlainTextHighlighter(void* owner = nullptr);
    framework::TSynCustomHighlighterClass ClassInfo() const override;
    static framework::TSynCustomHighlighterClass StaticClassInfo();

    void SetLine(std::string_view line, int lineNumber) override;
    void Next() override { m_eol = true; }
    bool GetEol() const override { return m_eol; }
    void GetTokenEx(const char*& token, int& length) const override;
    framework::TSynHighlighterAttributes* GetTokenAttribute() const override { return nullptr; }
    int GetTokenKind() const override { return 0; }
    int GetTokenPos() const override { return 0; }
    framework::TSynHighlighterAttributes* GetDefaultAttribute(int) const override { return nullptr; }
    std::string GetSampleSource() const override;

private:
    std::string_view m_line;
    bool m_eol = true;
};

// A language name with its highlighter; the list never owns the highlighter.
struct THighlighterEntry
{
    std::string name;
    framework::TSynCustomHighlighter* highlighter;
};

class THighlighterList
{
public:
    int Count() const noexcept { return static_cast<int>(m_entries.size()); }
    const THighlighterEntry& operator[](int index) const { return m_entries.at(static_cast<size_t>(index)); }
    THighlighterEntry& operator[](int index) { return m_entries.at(static_cast<size_t>(index)); }
    // ASCII case ignored; -1 when no entry has the name.
    int IndexOf(std::string_view name) const;
    void Add(std::string name, framework::TSynCustomHighlighter* highlighter);
    std::vector<THighlighterEntry>& Entries() noexcept { return m_entries; }
    const std::vector<THighlighterEntry>& Entries() const noexcept { return m_entries; }

private:
    std::vector<THighlighterEntry> m_entries;
};

// Where the scheme files are searched: the user's folder, when there is one, before the program's.
struct THighlighterFolders
{
    std::string programDir;
    std::string userDir;
};
// The program's "highlighters" folder, and the per-user one unless the configuration is portable.
THighlighterFolders SystemHighlighterFolders();

class TdmHighl
{
public:
    // A copy-only module creates no highlighters.
    explicit TdmHighl(bool copyOnly = false, THighlighterFolders folders = SystemHighlighterFolders());
    ~TdmHighl();
    TdmHighl(const TdmHighl&) = delete;
    TdmHighl& operator=(const TdmHighl&) = delete;

    THighlighterList SynHighlighterList;
    // Language name to highlighter, case-sensitive, for the style loaders; both of two schemes of one
    // name are in it.
    foundation::TStringHashListUtf8 SynHighlighterHashList{true};

    framework::TSynCustomHighlighter* GetHighlighterByIndex(int index) const;
    framework::TSynCustomHighlighter* GetHighlighterByClass(framework::TSynCustomHighlighterClass classInfo) const;
    // Never null: the extension (with its dot), then the first line, then plain text.
    framework::TSynCustomHighlighter* GetHighlighter(std::string_view extension, bool hasLines,
                                                     std::string_view firstLine) const;
    // The editor's extension and its first line (Windows).
    framework::TSynCustomHighlighter* GetHighlighter(const framework::TSynEdit& editor,
                                                     std::string_view extension) const;
    // Plain text leaves the editor without a highlighter; its default-text colours go to the editor
    // either way (Windows).
    void SetHighlighter(framework::TSynEdit& editor, framework::TSynCustomHighlighter* highlighter) const;
    // The attribute whose colours an editor takes with this highlighter.
    static const framework::TSynHighlighterAttributes* DefaultTextAttribute(
        const framework::TSynCustomHighlighter& highlighter);

    std::unique_ptr<TdmHighl> Clone() const;
    void Assign(const TdmHighl& source);

    void LoadAttributes(const json::Value& style);
    void SaveAttributes(json::Value& style) const;
    void LoadUniAttributes(const json::Value& style);
    void SaveUniAttributes(json::Value& style);

    static void CopyHighlighter(const framework::TSynCustomHighlighter& source,
                                framework::TSynCustomHighlighter& target);

private:
    void CreateHighlighters();
    void LoadUniHighlighters();
    framework::TSynCustomHighlighter* Own(std::unique_ptr<framework::TSynCustomHighlighter> highlighter);
    void Free(framework::TSynCustomHighlighter* highlighter);
    static void AddDefaultTextAttribute(framework::TSynCustomHighlighter& highlighter);

    THighlighterFolders m_folders;
    std::vector<std::unique_ptr<framework::TSynCustomHighlighter>> m_owned;
};

// The program's one manager, made by the styles' start (gHighlighters); null before.
inline std::unique_ptr<TdmHighl> dmHighl;

// The built-in classes in creation order; the first is plain text.
const std::vector<framework::TSynCustomHighlighterClass>& ManagerClasses();
std::string GetHighlighterLanguage(const framework::TSynCustomHighlighter& highlighter);
bool IsOtherHighlighter(const framework::TSynCustomHighlighter& highlighter);
// Bits: 1 background, 2 foreground, 4 frame colour, 8 text style, 32 frame style, 64 frame edges. A
// scheme's rules offer no frame; the owner tells them apart.
int GetAttributeFeatures(const framework::TSynHighlighterAttributes& attribute,
                         const framework::TSynCustomHighlighter& owner);
// The first highlighter one of whose masks after the "|" is "*" and the extension (ASCII case
// ignored); null for none or an empty extension.
framework::TSynCustomHighlighter* GetHighlighterFromFileExt(const THighlighterList* list, std::string_view extension);
// Plain text sorts first, the rest byte by byte.
bool CompareHighlighters(const THighlighterEntry& left, const THighlighterEntry& right);

} // namespace editor::manager
