// A container that draws a sunken or raised edge along the sides it is given, as tool and button
// bars have along their top; the edges take room from the children.
#pragma once

#include "platform/framework/Control.h"

namespace framework
{

// EdgeBorders: which sides carry the edge.
constexpr unsigned ebLeft = 1;
constexpr unsigned ebTop = 2;
constexpr unsigned ebRight = 4;
constexpr unsigned ebBottom = 8;
constexpr unsigned kAllEdgeBorders = ebLeft | ebTop | ebRight | ebBottom;

enum class EdgeStyle
{
    None,
    Raised,
    Lowered,
};

class ToolWindow : public Control
{
public:
    ToolWindow();
    unsigned EdgeBorders() const noexcept { return m_edgeBorders; }
    void SetEdgeBorders(unsigned borders);
    EdgeStyle EdgeInner() const noexcept { return m_edgeInner; }
    void SetEdgeInner(EdgeStyle style);
    EdgeStyle EdgeOuter() const noexcept { return m_edgeOuter; }
    void SetEdgeOuter(EdgeStyle style);

    Rect LayoutClientRect() const override;
    bool CanFocus() const override { return false; }

protected:
    void Paint(Canvas& canvas) override;

private:
    // The edges' width on one side: a pixel for each of the inner and outer edge that is drawn.
    int EdgeWidth() const noexcept;
    void EdgesChanged();

    unsigned m_edgeBorders = kAllEdgeBorders;
    EdgeStyle m_edgeInner = EdgeStyle::Raised;
    EdgeStyle m_edgeOuter = EdgeStyle::Lowered;
};

} // namespace framework
