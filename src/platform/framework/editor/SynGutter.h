// The editor control's gutters: a left and a right list of parts (marks, line numbers, changes, a
// separator, code folding, or a descendant's own), which the control lays out on Scintilla's margins,
// one margin a visible part. Portable: what a part shows and how wide it is; the control draws it.
#pragma once

#include "platform/framework/editor/SynHighlighter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework
{

class TSynGutter;

enum class TSynGutterSide
{
    gsLeft,
    gsRight,
};

// What a part's margin holds.
enum class TSynGutterMargin
{
    Nothing,   // no margin (width 0)
    Marks,     // the bookmark and user markers
    Numbers,   // the control's own line numbers
    LineText,  // the part's LineText for every line
    Changes,   // the change history's bars
    Separator, // a band in the markup's background
    Markers,   // the markers of the part's MarkerMask
    LineBars,  // a bar in the colour the part's LineBarColor gives each line
};

class TSynGutterPartBase
{
public:
    explicit TSynGutterPartBase(TSynGutter& gutter);
    virtual ~TSynGutterPartBase() = default;
    TSynGutterPartBase(const TSynGutterPartBase&) = delete;
    TSynGutterPartBase& operator=(const TSynGutterPartBase&) = delete;

    const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible);
    bool AutoSize() const noexcept { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    // Pixels; with AutoSize the preferred width for the font's digit width.
    int Width() const noexcept { return m_width; }
    void SetWidth(int width);
    int CurrentWidth(int characterWidth) const { return m_autoSize ? PreferredWidth(characterWidth) : m_width; }
    virtual int PreferredWidth(int characterWidth) const;
    TSynHighlighterAttributes& MarkupInfo() noexcept { return m_markupInfo; }
    const TSynHighlighterAttributes& MarkupInfo() const noexcept { return m_markupInfo; }

    virtual TSynGutterMargin Margin() const { return TSynGutterMargin::Nothing; }
    // For LineText margins: the text beside a line (1-based).
    virtual std::string LineText(int) const { return {}; }
    // For Markers margins: the marker numbers (bits) the margin shows.
    virtual unsigned MarkerMask() const { return 0; }
    // For LineBars margins: the bar's colour beside a line (1-based), kColorNone for none. At most
    // seven colours show at once.
    virtual Color LineBarColor(int) const { return kColorNone; }
    // The text's line count changed; a part whose width follows it says so through Changed.
    virtual void LineCountChanged(int) {}

    TSynGutter& Gutter() const noexcept { return m_gutter; }

protected:
    void Changed();

private:
    TSynGutter& m_gutter;
    std::string m_name;
    bool m_visible = true;
    bool m_autoSize = false;
    int m_width = 10;
    TSynHighlighterAttributes m_markupInfo{"Markup", "Markup"};
};

class TSynGutterMarks : public TSynGutterPartBase
{
public:
    explicit TSynGutterMarks(TSynGutter& gutter);
    TSynGutterMargin Margin() const override { return TSynGutterMargin::Marks; }
};

class TSynGutterLineNumber : public TSynGutterPartBase
{
public:
    explicit TSynGutterLineNumber(TSynGutter& gutter);
    // 2 to 12, 4 at first.
    int DigitCount() const noexcept { return m_digitCount; }
    void SetDigitCount(int count);
    bool LeadingZeros() const noexcept { return m_leadingZeros; }
    void SetLeadingZeros(bool leadingZeros);
    // The digits shown: DigitCount, or with AutoSize as many as the line count needs when more.
    int DigitsShown() const noexcept;
    int PreferredWidth(int characterWidth) const override;
    void LineCountChanged(int count) override;
    // The control's own numbers, unless the numbers are this part's (leading zeros, a descendant's).
    TSynGutterMargin Margin() const override;
    std::string LineText(int line) const override { return FormatLineNumber(line); }
    virtual std::string FormatLineNumber(int line) const;
    void Assign(const TSynGutterLineNumber& source);

protected:
    // A descendant that numbers lines itself (other numbers, marks for lines of its own) says so.
    virtual bool NumbersLinesItself() const { return m_leadingZeros; }

private:
    int m_digitCount = 4;
    bool m_leadingZeros = false;
    int m_lineCount = 0;
    // Copied from another part, in place of the line count's, until the line count next changes.
    int m_assignedDigits = 0;
};

class TSynGutterChanges : public TSynGutterPartBase
{
public:
    explicit TSynGutterChanges(TSynGutter& gutter);
    TSynGutterMargin Margin() const override { return TSynGutterMargin::Changes; }
};

class TSynGutterSeparator : public TSynGutterPartBase
{
public:
    explicit TSynGutterSeparator(TSynGutter& gutter);
    TSynGutterMargin Margin() const override { return TSynGutterMargin::Separator; }
};

// Folding is not offered: the part exists for the settings that name it and shows nothing.
class TSynGutterCodeFolding : public TSynGutterPartBase
{
public:
    explicit TSynGutterCodeFolding(TSynGutter& gutter);
    int PreferredWidth(int) const override { return 0; }
};

class TSynGutter
{
public:
    TSynGutter(void* owner, TSynGutterSide side);
    virtual ~TSynGutter() = default;
    TSynGutter(const TSynGutter&) = delete;
    TSynGutter& operator=(const TSynGutter&) = delete;

    TSynGutterSide Side() const noexcept { return m_side; }
    void* Owner() const noexcept { return m_owner; }
    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible);
    Color GetColor() const noexcept { return m_color; }
    void SetColor(Color color);

    int PartCount() const noexcept { return static_cast<int>(m_parts.size()); }
    TSynGutterPartBase& Part(int index) const;
    TSynGutterPartBase* PartByName(std::string_view name) const;
    template <typename Part, typename... Args> Part& AddPart(Args&&... args)
    {
        auto part = std::make_unique<Part>(*this, std::forward<Args>(args)...);
        Part& added = *part;
        m_parts.push_back(std::move(part));
        Changed();
        return added;
    }
    void ClearParts();
    // The parts a new control's gutter starts with: on the left marks, line numbers, changes, a
    // separator and code folding; none on the right.
    virtual void CreateDefaultGutterParts();

    void LineCountChanged(int count);
    // Any change that alters the margins.
    void Changed();
    std::function<void()> onChange;

private:
    void* m_owner;
    TSynGutterSide m_side;
    bool m_visible = true;
    Color m_color = kColorNone;
    std::vector<std::unique_ptr<TSynGutterPartBase>> m_parts;
};

} // namespace framework
