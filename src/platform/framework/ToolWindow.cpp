#include "platform/framework/ToolWindow.h"

#include "platform/framework/Canvas.h"

#include <windows.h>

namespace framework
{

ToolWindow::ToolWindow()
{
    SetBounds(0, 0, 150, 150);
}

void ToolWindow::SetEdgeBorders(unsigned borders)
{
    if (borders == m_edgeBorders)
        return;
    m_edgeBorders = borders & kAllEdgeBorders;
    EdgesChanged();
}

void ToolWindow::SetEdgeInner(EdgeStyle style)
{
    if (style == m_edgeInner)
        return;
    m_edgeInner = style;
    EdgesChanged();
}

void ToolWindow::SetEdgeOuter(EdgeStyle style)
{
    if (style == m_edgeOuter)
        return;
    m_edgeOuter = style;
    EdgesChanged();
}

void ToolWindow::EdgesChanged()
{
    Invalidate();
    LayoutChanged();
}

int ToolWindow::EdgeWidth() const noexcept
{
    return (m_edgeInner != EdgeStyle::None ? 1 : 0) + (m_edgeOuter != EdgeStyle::None ? 1 : 0);
}

Rect ToolWindow::LayoutClientRect() const
{
    Rect client = Control::LayoutClientRect();
    const int width = EdgeWidth();
    if (m_edgeBorders & ebLeft)
        client.left += width;
    if (m_edgeBorders & ebTop)
        client.top += width;
    if (m_edgeBorders & ebRight)
        client.right -= width;
    if (m_edgeBorders & ebBottom)
        client.bottom -= width;
    return client;
}

void ToolWindow::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    canvas.FillRect(client, EffectiveColor());
    UINT edge = 0;
    if (m_edgeInner == EdgeStyle::Raised)
        edge |= BDR_RAISEDINNER;
    else if (m_edgeInner == EdgeStyle::Lowered)
        edge |= BDR_SUNKENINNER;
    if (m_edgeOuter == EdgeStyle::Raised)
        edge |= BDR_RAISEDOUTER;
    else if (m_edgeOuter == EdgeStyle::Lowered)
        edge |= BDR_SUNKENOUTER;
    UINT sides = 0;
    if (m_edgeBorders & ebLeft)
        sides |= BF_LEFT;
    if (m_edgeBorders & ebTop)
        sides |= BF_TOP;
    if (m_edgeBorders & ebRight)
        sides |= BF_RIGHT;
    if (m_edgeBorders & ebBottom)
        sides |= BF_BOTTOM;
    if (edge == 0 || sides == 0)
        return;
    RECT r{client.left, client.top, client.right, client.bottom};
    ::DrawEdge(canvas.Handle(), &r, edge, sides);
}

} // namespace framework
