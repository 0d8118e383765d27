#include "editor/differ/BinaryDiffViewer.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace editor::differ
{
namespace
{

// A hex row: the offset, a colon and a blank; 16 values of two digits and a separator; two blanks and
// the characters.
constexpr size_t kOffsetChars = 10;
constexpr size_t kSlotChars = 3;
constexpr int kMaxSlots = 16;
constexpr size_t kCharacterColumn = 60;

int Slots(const std::string& row)
{
    return row.size() < kOffsetChars ? 0
                                     : std::min(static_cast<int>((row.size() - kOffsetChars) / kSlotChars), kMaxSlots);
}

} // namespace

TBinaryDiffViewer::TBinaryDiffViewer()
{
    SetViewerMode(viewer::TViewerControlMode::vcmHex);
}

TBinaryDiffViewer::~TBinaryDiffViewer()
{
    m_destroying = true;
    if (m_secondViewer && m_secondViewer->m_secondViewer == this)
        m_secondViewer->m_secondViewer = nullptr;
}

void TBinaryDiffViewer::SetPosition(std::int64_t value)
{
    if (m_destroying || m_positionCalls != 0)
        return;
    struct Entered
    {
        int& calls;
        explicit Entered(int& counter)
            : calls(++counter)
        {
        }
        ~Entered() { --calls; }
    } entered(m_positionCalls);
    TViewerControl::SetPosition(value);
    if (m_keepScrolling && m_secondViewer)
        m_secondViewer->SetPosition(value);
}

void TBinaryDiffViewer::WriteCustom(framework::Canvas& canvas)
{
    const int cw = canvas.TextWidth("W");
    const int rows = TextHeight() < 1 ? 0 : ClientHeight() / TextHeight();
    if (!m_secondViewer)
        return;
    TBinaryDiffViewer& partner = *m_secondViewer;
    std::int64_t position = Position();
    std::string own;
    std::string other;
    framework::Color slotColors[kMaxSlots];
    for (int row = 0; row < rows && position < HighLimit(); ++row)
    {
        const std::int64_t start = position;
        const int y = row * TextHeight();
        AddLineInfo(start);
        FormatCustomLine(own, position, HighLimit());
        if (position <= start)
            break;
        const int slots = Slots(own);
        int partnerSlots = -1;
        if (start < partner.HighLimit())
        {
            std::int64_t partnerPosition = start;
            partner.FormatCustomLine(other, partnerPosition, partner.HighLimit());
            partnerSlots = Slots(other);
        }
        else
            other = own;
        canvas.TextOut(0, y, std::string_view(own).substr(0, std::min(own.size(), kOffsetChars)));
        int x = static_cast<int>(kOffsetChars) * cw;
        for (int slot = 0; slot < slots; ++slot)
        {
            const size_t at = kOffsetChars + static_cast<size_t>(slot) * kSlotChars;
            const bool same = partnerSlots >= slot && other.size() >= at + 2 && other.compare(at, 2, own, at, 2) == 0;
            slotColors[slot] = same ? framework::kColorWindowText : m_modifiedColor;
            canvas.SetTextColor(slotColors[slot]);
            canvas.TextOut(x, y, std::string_view(own).substr(at, kSlotChars));
            x += static_cast<int>(kSlotChars) * cw;
        }
        x += cw;
        // The characters one at a time, each in its value's colour.
        std::string_view characters =
            own.size() > kCharacterColumn ? std::string_view(own).substr(kCharacterColumn) : std::string_view();
        for (int index = 0; !characters.empty(); ++index)
        {
            const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(characters);
            if (!decoded.valid)
                break;
            canvas.SetTextColor(index < slots ? slotColors[index] : framework::kColorWindowText);
            canvas.TextOut(x, y, characters.substr(0, decoded.length));
            characters.remove_prefix(decoded.length);
            x += cw;
        }
        canvas.SetTextColor(framework::kColorWindowText);
    }
}

} // namespace editor::differ
