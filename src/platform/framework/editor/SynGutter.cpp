/*
 * Keeps the gutter's list of parts and works out their widths and line-number texts. Notices go
 * up: a part reports a change to its gutter, whose `onChange` tells the listener to lay out again.
 * Line counts come down: the gutter passes them to its parts, and the line-number part reports
 * back only if its digits change. The gutter owns the parts and each part holds a reference to it,
 * so a part must not outlive its gutter.
 */
#include "platform/framework/editor/SynGutter.h"

#include <algorithm>
#include <stdexcept>

namespace framework
{

TSynGutterPartBase::TSynGutterPartBase(TSynGutter& gutter)
    : m_gutter(gutter)
{
    // Changes to the markup's colours and styles thus reach the gutter as well. Capturing `this`
    // holds because a part cannot be copied.
    m_markupInfo.onChange = [this] { Changed(); };
}

void TSynGutterPartBase::Changed()
{
    m_gutter.Changed();
}

void TSynGutterPartBase::SetVisible(bool visible)
{
    if (m_visible != visible)
    {
        m_visible = visible;
        Changed();
    }
}

void TSynGutterPartBase::SetAutoSize(bool autoSize)
{
    if (m_autoSize != autoSize)
    {
        m_autoSize = autoSize;
        Changed();
    }
}

void TSynGutterPartBase::SetWidth(int width)
{
    // Clamped before the comparison, so a negative width on a part already at 0 sends no notice.
    width = std::max(width, 0);
    if (m_width != width)
    {
        m_width = width;
        Changed();
    }
}

int TSynGutterPartBase::PreferredWidth(int) const
{
    return m_width;
}

TSynGutterMarks::TSynGutterMarks(TSynGutter& gutter)
    : TSynGutterPartBase(gutter)
{
    SetName("SynGutterMarks");
    // Sends a notice while the part is still being built and is not yet in the gutter's list;
    // AddPart sends another once it is.
    SetWidth(16);
}

TSynGutterLineNumber::TSynGutterLineNumber(TSynGutter& gutter)
    : TSynGutterPartBase(gutter)
{
    SetName("SynGutterLineNumber");
    SetAutoSize(true);
}

void TSynGutterLineNumber::SetDigitCount(int count)
{
    m_digitCount = std::clamp(count, 2, 12);
    Changed();
}

void TSynGutterLineNumber::SetLeadingZeros(bool leadingZeros)
{
    if (m_leadingZeros != leadingZeros)
    {
        m_leadingZeros = leadingZeros;
        Changed();
    }
}

// Digits taken over by Assign win over everything else. Otherwise 12345 lines need 5 digits, so
// with AutoSize a DigitCount of 4 gives 5 and without it stays 4.
int TSynGutterLineNumber::DigitsShown() const noexcept
{
    if (m_assignedDigits > 0)
        return m_assignedDigits;
    int digits = 1;
    for (int count = m_lineCount; count >= 10; count /= 10)
        ++digits;
    return AutoSize() ? std::max(m_digitCount, digits) : m_digitCount;
}

int TSynGutterLineNumber::PreferredWidth(int characterWidth) const
{
    return DigitsShown() * characterWidth + 1;
}

void TSynGutterLineNumber::LineCountChanged(int count)
{
    // Taken before the fields change, so the comparison also catches the end of assigned digits.
    // With 4 digits and AutoSize, going from 999 to 1000 lines sends nothing, 9999 to 10000 does.
    const int before = DigitsShown();
    m_lineCount = count;
    m_assignedDigits = 0;
    if (DigitsShown() != before)
        Changed();
}

TSynGutterMargin TSynGutterLineNumber::Margin() const
{
    return NumbersLinesItself() ? TSynGutterMargin::LineText : TSynGutterMargin::Numbers;
}

// Pads but never cuts: with 4 digits 42 becomes "0042" or "  42", and 12345 stays whole.
std::string TSynGutterLineNumber::FormatLineNumber(int line) const
{
    std::string number = std::to_string(line);
    const auto digits = static_cast<size_t>(DigitsShown());
    if (number.size() < digits)
        number.insert(0, digits - number.size(), m_leadingZeros ? '0' : ' ');
    return number;
}

void TSynGutterLineNumber::Assign(const TSynGutterLineNumber& source)
{
    m_leadingZeros = source.m_leadingZeros;
    m_digitCount = source.m_digitCount;
    // Takes the digits the source shows, not its line count, so both show the same width for now.
    // AutoSize, width and markup are not copied.
    m_assignedDigits = source.DigitsShown();
    Changed();
}

TSynGutterChanges::TSynGutterChanges(TSynGutter& gutter)
    : TSynGutterPartBase(gutter)
{
    SetName("SynGutterChanges");
    SetWidth(4);
}

TSynGutterSeparator::TSynGutterSeparator(TSynGutter& gutter)
    : TSynGutterPartBase(gutter)
{
    SetName("SynGutterSeparator");
    SetWidth(1);
    MarkupInfo().SetBackground(kColorBtnShadow);
}

TSynGutterCodeFolding::TSynGutterCodeFolding(TSynGutter& gutter)
    : TSynGutterPartBase(gutter)
{
    SetName("SynGutterCodeFolding");
    SetWidth(0);
}

TSynGutter::TSynGutter(void* owner, TSynGutterSide side)
    : m_owner(owner)
    , m_side(side)
{
}

void TSynGutter::SetVisible(bool visible)
{
    if (m_visible != visible)
    {
        m_visible = visible;
        Changed();
    }
}

void TSynGutter::SetColor(Color color)
{
    if (m_color != color)
    {
        m_color = color;
        Changed();
    }
}

TSynGutterPartBase& TSynGutter::Part(int index) const
{
    if (index < 0 || index >= PartCount())
        throw std::out_of_range("gutter part index out of range");
    return *m_parts[static_cast<size_t>(index)];
}

// The first part with exactly this name, or null; Part throws for a bad index instead.
TSynGutterPartBase* TSynGutter::PartByName(std::string_view name) const
{
    for (const auto& part : m_parts)
    {
        if (part->Name() == name)
            return part.get();
    }
    return nullptr;
}

// Destroys the parts, so references obtained from Part or AddPart end here.
void TSynGutter::ClearParts()
{
    m_parts.clear();
    Changed();
}

// Adds to whatever parts are there without clearing them; the order of the calls is the order in
// the list.
void TSynGutter::CreateDefaultGutterParts()
{
    if (m_side != TSynGutterSide::gsLeft)
        return;
    AddPart<TSynGutterMarks>();
    AddPart<TSynGutterLineNumber>();
    AddPart<TSynGutterChanges>();
    AddPart<TSynGutterSeparator>();
    AddPart<TSynGutterCodeFolding>();
}

// A part may call Changed from inside this loop, so an `onChange` listener must not add or clear
// parts then.
void TSynGutter::LineCountChanged(int count)
{
    for (const auto& part : m_parts)
        part->LineCountChanged(count);
}

void TSynGutter::Changed()
{
    if (onChange)
        onChange();
}

} // namespace framework
