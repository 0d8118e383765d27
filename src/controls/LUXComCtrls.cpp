#include "controls/LUXComCtrls.h"

#include "controls/ToolBarAdvLayout.h"

namespace controls
{

using namespace framework;

void TToolButtonClr::SetButtonColor(Color color)
{
    if (m_buttonColor == color)
        return;
    m_buttonColor = color;
    Invalidate();
}

void TToolButtonClr::Click()
{
    ToolButton::Click();
    if (!IsEnabled())
        return;
    if (!m_dialog)
        m_dialog = std::make_unique<ColorDialog>();
    m_dialog->color = m_buttonColor;
    const bool confirmed = executeDialog ? executeDialog(*m_dialog, this) : m_dialog->Execute(this);
    if (confirmed)
        SetButtonColor(m_dialog->color);
}

void TToolButtonClr::Paint(Canvas& canvas)
{
    ToolButton::Paint(canvas);
    const ToolBar* bar = Bar();
    const Rect client = ClientRect();
    if (!bar || client.Width() <= 0 || client.Height() <= 0)
        return;
    const int side = bar->ImagesWidth();
    const Rect square = Rect::FromBounds(client.left + (client.Width() - side) / 2,
                                         client.top + (client.Height() - side) / 2, side, side);
    canvas.SetPen(kColorBtnText);
    if (IsEnabled())
        canvas.SetBrushColor(m_buttonColor);
    else
    {
        canvas.SetBrushColor(kColorGrayText);
        canvas.SetBrushStyle(BrushStyle::DiagonalCross);
    }
    canvas.Rectangle(square);
}

bool TToolBarAdv::ArrangeOwnChildren(const Rect& client)
{
    // Placing a button may ask the bar to lay out again; that pass would find the same places. The
    // engine holds the rest of the tree while it is here, so alignment needs no suspending (resuming
    // it would schedule one more pass, each pass the next).
    if (m_arranging)
        return true;
    m_arranging = true;
    LayoutButtons(IsVertical() ? client.Height() : client.Width(), true);
    m_arranging = false;
    return true;
}

Size TToolBarAdv::LayoutButtons(int extent, bool move)
{
    ToolBarAdvInput input;
    input.vertical = IsVertical();
    input.rightToLeft = UseRightToLeftAlignment();
    input.wrapable = Wrapable();
    input.buttonWidth = ButtonWidth();
    input.buttonHeight = ButtonHeight();
    ButtonArea(extent, input.client, input.adjusted);
    const std::vector<ToolButton*> buttons = Buttons();
    for (const ToolButton* button : buttons)
        input.buttons.push_back({button->Width(), button->Height(), button->Visible()});
    const ToolBarAdvLayout layout = LayOutToolBarAdv(input);
    if (move)
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const Point& at = layout.positions[i];
            if (buttons[i]->Visible() && (buttons[i]->Left() != at.x || buttons[i]->Top() != at.y))
                buttons[i]->SetLayoutBounds(Rect::FromBounds(at.x, at.y, buttons[i]->Width(), buttons[i]->Height()));
        }
    return layout.needed;
}

} // namespace controls
