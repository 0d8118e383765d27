#include "platform/framework/TreeView.h"

#include "platform/framework/ImageList.h"
#include "platform/framework/ScrollSupport.h"

#include <windowsx.h>

#include <algorithm>

namespace framework
{

TreeView::TreeView()
{
    SetTabStop(true);
    SetBounds(0, 0, 200, 200);
    m_model.onChange = [this] { ModelChanged(); };
    m_model.onDeleting = [this](TreeNode& node)
    {
        if (m_selected == &node)
            m_selected = nullptr;
        if (m_hot == &node)
            m_hot = nullptr;
        if (m_anchor == &node)
            m_anchor = nullptr;
        std::erase(m_extraSelected, &node);
        if (onDeletion)
            onDeletion(*this, node);
    };
}

TreeView::~TreeView()
{
    m_model.onDeleting = nullptr;
    m_model.onChange = nullptr;
}

void TreeView::FillCreateParams(CreateParams& params)
{
    Control::FillCreateParams(params);
    params.style |= WS_VSCROLL;
    params.exStyle |= WS_EX_CLIENTEDGE;
}

void TreeView::HandleCreated()
{
    FontChanged();
}

void TreeView::FontChanged()
{
    Control::FontChanged();
    const int fontRow = GetFont().PixelHeight(Dpi()) + Scale96(4);
    const int imageRow = m_images ? m_images->DrawSize(Dpi()) + Scale96(2) : 0;
    m_model.SetDefaultRowHeight(m_itemHeight > 0 ? Scale96(m_itemHeight) : std::max(fontRow, imageRow));
    ModelChanged();
}

void TreeView::SetImages(ImageList* images)
{
    m_images = images;
    FontChanged();
}

void TreeView::SetIndent(int indent)
{
    m_indent = std::max(0, indent);
    Invalidate();
}

void TreeView::SetDefaultItemHeight(int height)
{
    m_itemHeight = std::max(0, height);
    FontChanged();
}

void TreeView::SetShowButtons(bool show)
{
    m_showButtons = show;
    Invalidate();
}

void TreeView::SetShowRoot(bool show)
{
    m_showRoot = show;
    Invalidate();
}

void TreeView::SetRowSelect(bool rowSelect)
{
    m_rowSelect = rowSelect;
    Invalidate();
}

void TreeView::SetHideSelection(bool hide)
{
    m_hideSelection = hide;
    Invalidate();
}

void TreeView::ModelChanged()
{
    UpdateScrollBar();
    Invalidate();
}

void TreeView::UpdateScrollBar()
{
    const int total = m_model.TotalHeight();
    const int page = Handle() ? ClientHeight() : Height();
    m_scrollTop = std::clamp(m_scrollTop, 0, std::max(0, total - page));
    if (!Handle())
        return;
    SCROLLINFO info{sizeof(info),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, total - 1),
                    static_cast<UINT>(std::max(0, page)),
                    m_scrollTop,
                    0};
    ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void TreeView::OnSize()
{
    UpdateScrollBar();
    Control::OnSize();
}

void TreeView::SetScrollTop(int top)
{
    const int old = m_scrollTop;
    m_scrollTop = top;
    UpdateScrollBar();
    if (m_scrollTop != old)
        Invalidate();
}

void TreeView::OnScroll(UINT message, WORD code, int)
{
    if (message != WM_VSCROLL || !Handle())
        return;
    if (const std::optional<int> top =
            ScrolledPosition(Handle(), code, m_scrollTop, m_model.DefaultRowHeight(), m_model.TotalHeight()))
        SetScrollTop(*top);
}

int TreeView::ImageSize() const
{
    return m_images ? m_images->DrawSize(Dpi()) : 0;
}

int TreeView::NodeLeft(const TreeNode& node) const
{
    return Scale96(m_indent) * (node.Level() + (m_showRoot ? 1 : 0)) + Scale96(2);
}

TreeNodePaint TreeView::PaintInfo(const TreeRow& row) const
{
    TreeNode& node = *row.node;
    const int top = row.top - m_scrollTop;
    const Rect client = Handle() ? ClientRect() : Rect::FromBounds(0, 0, Width(), Height());
    TreeNodePaint paint{
        node,          {client.left, top, client.right, top + row.height}, {}, {}, {}, m_selected == &node, Focused(),
        m_hot == &node};
    const int left = NodeLeft(node);
    const int indent = Scale96(m_indent);
    if (m_showButtons && node.HasChildren() && (m_showRoot || node.Level() > 0))
        paint.buttonRect = {left - indent, top, left, top + row.height};
    int x = left;
    const int imageIndex = paint.selected ? node.SelectedIndex() : node.ImageIndex();
    if (m_images && imageIndex >= 0)
    {
        const int size = ImageSize();
        const int imageTop = top + (row.height - size) / 2;
        paint.imageRect = {x, imageTop, x + size, imageTop + size};
        x += size + Scale96(3);
    }
    const int textWidth = MeasureText(node.Text(), TextSingleLine | TextNoPrefix).width + Scale96(6);
    paint.textRect = {x, top, x + textWidth, top + row.height};
    return paint;
}

void TreeView::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    canvas.FillRect(client, EffectiveColor());
    const auto& rows = m_model.Rows();
    int first = m_model.RowAtY(m_scrollTop);
    if (first < 0)
        first = m_scrollTop <= 0 ? 0 : static_cast<int>(rows.size());
    const Rect clip = canvas.ClipRect();
    for (size_t i = static_cast<size_t>(first); i < rows.size(); ++i)
    {
        if (rows[i].top - m_scrollTop >= client.bottom)
            break;
        TreeNodePaint paint = PaintInfo(rows[i]);
        if (!paint.rowRect.Intersects(clip))
            continue;
        // Each node starts from the tree's own font and colours, whatever an owner drew before.
        canvas.SetFont(GetFont());
        canvas.SetBrushStyle(BrushStyle::Solid);
        if (onDrawNode)
            onDrawNode(*this, canvas, paint);
        const int state = canvas.SaveState();
        canvas.IntersectClip(paint.rowRect);
        DrawNode(canvas, paint);
        if (onAfterDrawNode)
            onAfterDrawNode(*this, canvas, paint);
        canvas.RestoreState(state);
    }
}

void TreeView::DrawNode(Canvas& canvas, const TreeNodePaint& paint)
{
    const bool showSelection = paint.selected && (paint.focused || !m_hideSelection);
    const Rect selection = m_rowSelect ? paint.rowRect : paint.textRect;
    if (paint.drawBackground && showSelection)
        canvas.FillRect(selection, paint.focused ? kColorHighlight : kColorBtnFace);
    if (paint.drawButton && !paint.buttonRect.IsEmpty())
    {
        // A small triangle: pointing right when closed, down when open, as the system's themes have it.
        const Rect& cell = paint.buttonRect;
        const int size = std::max(3, Scale96(4));
        const int cx = cell.left + cell.Width() / 2;
        const int cy = cell.top + cell.Height() / 2;
        const Color color = kColorGrayText;
        if (paint.node.Expanded())
        {
            for (int i = 0; i < size; ++i)
                canvas.FillRect({cx - size + i + 1, cy - size / 2 + i, cx + size - i, cy - size / 2 + i + 1}, color);
        }
        else
        {
            for (int i = 0; i < size; ++i)
                canvas.FillRect({cx - size / 2 + i, cy - size + i + 1, cx - size / 2 + i + 1, cy + size - i}, color);
        }
    }
    if (paint.drawImage && !paint.imageRect.IsEmpty() && m_images)
    {
        const int index = paint.selected ? paint.node.SelectedIndex() : paint.node.ImageIndex();
        m_images->Draw(canvas, index, paint.imageRect.left, paint.imageRect.top, IsEnabled());
    }
    if (paint.drawText)
    {
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.SetTextColor(!IsEnabled()                            ? kColorGrayText
                            : showSelection && paint.focused        ? kColorHighlightText
                            : GetFont().GetColor() == kColorDefault ? kColorWindowText
                                                                    : GetFont().GetColor());
        canvas.TextRect(paint.textRect.Inflate(-Scale96(3), 0), paint.node.Text(),
                        TextSingleLine | TextVCenter | TextNoPrefix);
    }
    if (paint.selected && paint.focused)
        canvas.DrawFocusRect(selection);
}

TreeNode* TreeView::NodeAt(Point point) const
{
    const int row = m_model.RowAtY(point.y + m_scrollTop);
    return row >= 0 ? m_model.Rows()[static_cast<size_t>(row)].node : nullptr;
}

Rect TreeView::NodeRect(const TreeNode& node) const
{
    const int row = m_model.RowOf(node);
    return row >= 0 ? PaintInfo(m_model.Rows()[static_cast<size_t>(row)]).rowRect : Rect{};
}

Rect TreeView::TextRect(const TreeNode& node) const
{
    const int row = m_model.RowOf(node);
    return row >= 0 ? PaintInfo(m_model.Rows()[static_cast<size_t>(row)]).textRect : Rect{};
}

Rect TreeView::ButtonRect(const TreeNode& node) const
{
    const int row = m_model.RowOf(node);
    return row >= 0 ? PaintInfo(m_model.Rows()[static_cast<size_t>(row)]).buttonRect : Rect{};
}

TreeNode* TreeView::TopItem() const
{
    const int row = m_model.RowAtY(m_scrollTop);
    return row >= 0 ? m_model.Rows()[static_cast<size_t>(row)].node : nullptr;
}

void TreeView::SetMultiSelect(bool multiSelect)
{
    m_multiSelect = multiSelect;
    if (!multiSelect && !m_extraSelected.empty())
    {
        m_extraSelected.clear();
        Invalidate();
    }
}

bool TreeView::IsSelected(const TreeNode& node) const
{
    return &node == m_selected ||
           std::find(m_extraSelected.begin(), m_extraSelected.end(), &node) != m_extraSelected.end();
}

void TreeView::AddToSelection(TreeNode& node)
{
    if (m_selected == nullptr)
    {
        SetSelected(&node);
        return;
    }
    if (!m_multiSelect || IsSelected(node))
        return;
    m_extraSelected.push_back(&node);
    Invalidate();
}

std::vector<TreeNode*> TreeView::Selections() const
{
    std::vector<TreeNode*> nodes = m_extraSelected;
    if (m_selected && std::find(nodes.begin(), nodes.end(), m_selected) == nodes.end())
        nodes.push_back(m_selected);
    std::sort(nodes.begin(), nodes.end(),
              [](const TreeNode* a, const TreeNode* b) { return a->AbsoluteIndex() < b->AbsoluteIndex(); });
    return nodes;
}

void TreeView::ClickSelect(TreeNode& node, unsigned shift)
{
    if (m_multiSelect && (shift & ShiftCtrl))
    {
        // Ctrl+click drops a selected node, the current one included, and adds any other.
        const bool wasSelected = IsSelected(node);
        std::vector<TreeNode*> extra = Selections();
        std::erase(extra, &node);
        if (!wasSelected)
            extra.push_back(&node);
        TreeNode* current = wasSelected ? (extra.empty() ? nullptr : extra.back()) : &node;
        std::erase(extra, current);
        m_anchor = &node;
        SetSelected(current);
        m_extraSelected = std::move(extra);
        Invalidate();
        return;
    }
    if (m_multiSelect && (shift & ShiftShift) && m_anchor && m_anchor->IsShown())
    {
        std::vector<TreeNode*> range;
        const int from = m_model.RowOf(*m_anchor);
        const int to = m_model.RowOf(node);
        for (int row = std::min(from, to); row <= std::max(from, to); ++row)
            range.push_back(m_model.Rows()[static_cast<size_t>(row)].node);
        std::erase(range, &node);
        SetSelected(&node);
        m_extraSelected = std::move(range);
        Invalidate();
        return;
    }
    m_anchor = &node;
    SetSelected(&node);
}

void TreeView::SetSelected(TreeNode* node)
{
    if (!m_extraSelected.empty())
    {
        m_extraSelected.clear();
        Invalidate();
    }
    if (node == m_selected)
    {
        if (node)
            MakeVisible(*node);
        return;
    }
    bool allow = true;
    if (onChanging)
        onChanging(*this, node, allow);
    if (!allow)
        return;
    m_selected = node;
    if (node)
        MakeVisible(*node);
    Invalidate();
    if (onChange)
        onChange(*this, node);
}

void TreeView::MakeVisible(TreeNode& node)
{
    m_model.MakeVisible(node);
    const int row = m_model.RowOf(node);
    if (row < 0)
        return;
    const TreeRow& r = m_model.Rows()[static_cast<size_t>(row)];
    const int page = Handle() ? ClientHeight() : Height();
    if (r.top < m_scrollTop)
        SetScrollTop(r.top);
    else if (r.top + r.height > m_scrollTop + page)
        SetScrollTop(r.top + r.height - page);
}

bool TreeView::Expanding(TreeNode& node)
{
    bool allow = true;
    if (onExpanding)
        onExpanding(*this, node, allow);
    return allow;
}

bool TreeView::Collapsing(TreeNode& node)
{
    bool allow = true;
    if (onCollapsing)
        onCollapsing(*this, node, allow);
    return allow;
}

bool TreeView::ExpandNode(TreeNode& node)
{
    if (node.Expanded() || !node.HasChildren() || !Expanding(node))
        return false;
    node.SetExpanded(true);
    if (onExpanded)
        onExpanded(*this, node);
    return true;
}

bool TreeView::CollapseNode(TreeNode& node)
{
    if (!node.Expanded() || !Collapsing(node))
        return false;
    node.SetExpanded(false);
    // As in the system's tree, a selection inside the closed branch moves up to it.
    if (m_selected && node.IsAncestorOf(*m_selected))
        SetSelected(&node);
    if (onCollapsed)
        onCollapsed(*this, node);
    return true;
}

void TreeView::SelectRow(int row)
{
    const auto& rows = m_model.Rows();
    if (rows.empty())
        return;
    row = std::clamp(row, 0, static_cast<int>(rows.size()) - 1);
    m_anchor = rows[static_cast<size_t>(row)].node;
    SetSelected(m_anchor);
}

bool TreeView::WantsKey(std::uint16_t key, unsigned shift) const
{
    return IsCursorKey(key) || Control::WantsKey(key, shift);
}

bool TreeView::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    if (Control::OnKeyDown(key, shift) || key == 0)
        return true;
    const auto& rows = m_model.Rows();
    const int current = m_selected ? m_model.RowOf(*m_selected) : -1;
    const int page = std::max(1, ClientHeight() / std::max(1, m_model.DefaultRowHeight()));
    switch (key)
    {
    case VK_UP:
        SelectRow(current < 0 ? 0 : current - 1);
        return true;
    case VK_DOWN:
        SelectRow(current + 1);
        return true;
    case VK_HOME:
        SelectRow(0);
        return true;
    case VK_END:
        SelectRow(static_cast<int>(rows.size()) - 1);
        return true;
    case VK_PRIOR:
        SelectRow(current - page);
        return true;
    case VK_NEXT:
        SelectRow(current < 0 ? page : current + page);
        return true;
    case VK_LEFT:
        if (m_selected && m_selected->Expanded() && m_selected->HasChildren())
            CollapseNode(*m_selected);
        else if (m_selected && m_selected->Parent())
            SetSelected(m_selected->Parent());
        return true;
    case VK_RIGHT:
        if (m_selected && !m_selected->Expanded())
            ExpandNode(*m_selected);
        else if (m_selected && m_selected->FirstChild() && current + 1 < static_cast<int>(rows.size()))
            SelectRow(current + 1);
        return true;
    case VK_ADD:
        if (m_selected)
            ExpandNode(*m_selected);
        return true;
    case VK_SUBTRACT:
        if (m_selected)
            CollapseNode(*m_selected);
        return true;
    case VK_MULTIPLY:
        if (m_selected)
            m_selected->Expand(Recursive::Yes);
        return true;
    default:
        return false;
    }
}

void TreeView::OnMouseDown(const MouseEvent& event)
{
    TreeNode* node = NodeAt(event.point);
    if (event.button == MouseButton::Left && node)
    {
        if (ButtonRect(*node).Contains(event.point))
        {
            if (node->Expanded())
                CollapseNode(*node);
            else
                ExpandNode(*node);
        }
        else
        {
            ClickSelect(*node, event.shift);
            if (event.clickCount == 2 && m_expandOnDblClick && node == m_selected)
            {
                if (node->Expanded())
                    CollapseNode(*node);
                else
                    ExpandNode(*node);
            }
        }
    }
    else if (event.button == MouseButton::Right && node && m_rightClickSelect)
    {
        if (CanFocus() && !Focused())
            SetFocus();
        SetSelected(node);
    }
    Control::OnMouseDown(event);
}

void TreeView::OnMouseMove(unsigned shift, Point point)
{
    TreeNode* hot = NodeAt(point);
    if (hot != m_hot)
    {
        m_hot = hot;
        Invalidate();
    }
    Control::OnMouseMove(shift, point);
}

void TreeView::OnMouseLeave()
{
    if (m_hot)
    {
        m_hot = nullptr;
        Invalidate();
    }
    Control::OnMouseLeave();
}

void TreeView::OnEnter()
{
    Invalidate();
    Control::OnEnter();
}

void TreeView::OnExit()
{
    Invalidate();
    Control::OnExit();
}

LRESULT TreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL)
    {
        const Point point = ScreenToClient({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (onMouseWheel && onMouseWheel(*this, KeyboardShift(), GET_WHEEL_DELTA_WPARAM(wParam), point))
            return 0;
        // Three rows a notch.
        const int notches = TakeWheelNotches(m_wheelRest, GET_WHEEL_DELTA_WPARAM(wParam));
        if (notches != 0)
            SetScrollTop(m_scrollTop - notches * 3 * m_model.DefaultRowHeight());
        return 0;
    }
    return Control::WindowProc(message, wParam, lParam);
}

} // namespace framework
