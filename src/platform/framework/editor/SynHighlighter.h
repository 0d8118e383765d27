// The highlighter base of the editor control: a highlighter cuts one line at a time into tokens, each
// with an attribute (colours, style, frame), and hands the editor a pointer-sized range that the next
// line starts from. The editor keeps the range at every line's end, so that an edit re-colours only
// the lines whose start state changed. Portable: the editor maps attributes onto Scintilla's styles.
#pragma once

#include "platform/framework/Color.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{

enum class TSynFrameStyle
{
    slsSolid,
    slsDashed,
    slsDotted,
    slsWaved,
};

enum class TSynFrameEdges
{
    sfeNone,
    sfeAround,
    sfeBottom,
    sfeLeft,
};

// Text styles as the font's bits (FontBold, FontItalic, FontUnderline, FontStrikeOut).
using TFontStyles = unsigned;

class TSynHighlighterAttributes
{
public:
    TSynHighlighterAttributes(std::string storedName, std::string caption);

    const std::string& StoredName() const noexcept { return m_storedName; }
    const std::string& Caption() const noexcept { return m_caption; }
    void SetCaption(std::string caption) { m_caption = std::move(caption); }
    // kColorNone: the editor's own colour.
    Color Foreground() const noexcept { return m_foreground; }
    Color Background() const noexcept { return m_background; }
    Color FrameColor() const noexcept { return m_frameColor; }
    TSynFrameStyle FrameStyle() const noexcept { return m_frameStyle; }
    TSynFrameEdges FrameEdges() const noexcept { return m_frameEdges; }
    TFontStyles Style() const noexcept { return m_style; }
    // The style bits this attribute decides; the others come from the text beneath.
    TFontStyles StyleMask() const noexcept { return m_styleMask; }
    void SetForeground(Color color);
    void SetBackground(Color color);
    void SetFrameColor(Color color);
    void SetFrameStyle(TSynFrameStyle style);
    void SetFrameEdges(TSynFrameEdges edges);
    void SetStyle(TFontStyles style);
    void SetStyleMask(TFontStyles mask);
    // Everything but the stored name, which names the attribute in saved colour sets.
    void Assign(const TSynHighlighterAttributes& source);
    bool HasFrame() const noexcept { return m_frameColor != kColorNone && m_frameEdges != TSynFrameEdges::sfeNone; }

    std::function<void()> onChange;

private:
    void Changed();

    std::string m_storedName;
    std::string m_caption;
    Color m_foreground = kColorNone;
    Color m_background = kColorNone;
    Color m_frameColor = kColorNone;
    TSynFrameStyle m_frameStyle = TSynFrameStyle::slsSolid;
    TSynFrameEdges m_frameEdges = TSynFrameEdges::sfeAround;
    TFontStyles m_style = 0;
    TFontStyles m_styleMask = 0;
};

// Indexes of GetDefaultAttribute.
enum TSynDefaultAttribute : int
{
    SYN_ATTR_COMMENT = 0,
    SYN_ATTR_IDENTIFIER = 1,
    SYN_ATTR_KEYWORD = 2,
    SYN_ATTR_STRING = 3,
    SYN_ATTR_WHITESPACE = 4,
    SYN_ATTR_SYMBOL = 5,
};

class TSynCustomHighlighter;
using TSynCustomHighlighterClass = const struct TSynHighlighterClassInfo*;

// What the class registry knows of a highlighter class: its language, its base and a maker.
struct TSynHighlighterClassInfo
{
    std::string languageName;
    TSynCustomHighlighterClass base = nullptr;
    std::function<std::unique_ptr<TSynCustomHighlighter>(void* owner)> create;
};

class TSynCustomHighlighter
{
public:
    explicit TSynCustomHighlighter(void* owner = nullptr);
    virtual ~TSynCustomHighlighter();
    TSynCustomHighlighter(const TSynCustomHighlighter&) = delete;
    TSynCustomHighlighter& operator=(const TSynCustomHighlighter&) = delete;

    // The class: its registry entry (name, base); a class overrides it with its own.
    virtual TSynCustomHighlighterClass ClassInfo() const;
    static TSynCustomHighlighterClass StaticClassInfo();
    std::string LanguageName() const { return ClassInfo()->languageName; }
    // True when this highlighter is of the class or one derived from it.
    bool InheritsFrom(TSynCustomHighlighterClass classInfo) const;

    // Scanning: SetLine starts a line (0-based index) and finds its first token; Next moves on;
    // the last Next of a line finds no token and sets GetEol.
    virtual void SetLine(std::string_view line, int lineNumber) = 0;
    virtual void Next() = 0;
    virtual bool GetEol() const = 0;
    virtual std::string GetToken() const;
    // The token's first byte within the line and its length.
    virtual void GetTokenEx(const char*& token, int& length) const = 0;
    virtual TSynHighlighterAttributes* GetTokenAttribute() const = 0;
    virtual int GetTokenKind() const = 0;
    virtual int GetTokenPos() const = 0; // from 0
    virtual std::intptr_t GetRange() const { return 0; }
    virtual void SetRange(std::intptr_t) {}
    virtual void ResetRange() {}
    virtual TSynHighlighterAttributes* GetDefaultAttribute(int index) const = 0;
    virtual std::string GetIdentChars() const;
    virtual bool IsKeyword(std::string_view word) const;
    virtual std::string GetSampleSource() const { return {}; }

    const std::string& DefaultFilter() const noexcept { return m_defaultFilter; }
    void SetDefaultFilter(std::string filter) { m_defaultFilter = std::move(filter); }
    // Whether the filter differs from the class's own, so that saving it is worth while.
    bool IsFilterStored() const { return m_defaultFilter != DefaultFilterOfClass(); }
    virtual std::string DefaultFilterOfClass() const { return {}; }

    // The attributes in the order they were added; the special one, when there is one, last. A
    // highlighter whose attributes come from elsewhere (a scheme's rules) lists its own.
    virtual int AttrCount() const { return static_cast<int>(m_attributes.size()); }
    virtual TSynHighlighterAttributes* Attribute(int index) const;
    virtual int AttributeIndex(const TSynHighlighterAttributes* attribute) const;
    // One extra attribute per highlighter (the editor's default text); later calls give the same one.
    TSynHighlighterAttributes* AddSpecialAttribute(std::string storedName, std::string caption);
    TSynHighlighterAttributes* SpecialAttribute() const noexcept { return m_special; }

    // Takes the filter, the tag and each attribute's settings by position.
    virtual void Assign(const TSynCustomHighlighter& source);

    // Changes between these reach the editors once, at the end.
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    // Tells the attached editors that tokens or colours changed (their kept ranges go).
    void DefHighlightChange();
    // True while the highlighter is being destroyed, when its listeners hear of it a last time.
    bool Destroying() const noexcept { return m_destroying; }
    using ChangeListener = std::function<void()>;
    int AddChangeListener(ChangeListener listener);
    void RemoveChangeListener(int id);

    std::intptr_t Tag() const noexcept { return m_tag; }
    void SetTag(std::intptr_t tag) { m_tag = tag; }
    void* Owner() const noexcept { return m_owner; }

    // The registry of highlighter classes, in registration order.
    static void RegisterClass(TSynCustomHighlighterClass classInfo);
    static const std::vector<TSynCustomHighlighterClass>& RegisteredClasses();

protected:
    TSynHighlighterAttributes* AddAttribute(std::string storedName, std::string caption);
    static bool IsWordChar(char character);

private:
    void* m_owner;
    std::vector<std::unique_ptr<TSynHighlighterAttributes>> m_attributes;
    TSynHighlighterAttributes* m_special = nullptr;
    std::string m_defaultFilter;
    std::intptr_t m_tag = 0;
    int m_updateCount = 0;
    bool m_changedInUpdate = false;
    bool m_destroying = false;
    int m_nextListener = 1;
    std::map<int, ChangeListener> m_listeners;
};

} // namespace framework
