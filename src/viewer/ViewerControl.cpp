#include "viewer/ViewerControl.h"

#include <windows.h>

#include <algorithm>

namespace viewer
{

void TViewerControl::CanvasMeasurer::Attach(framework::Canvas& canvas, std::string key)
{
    m_canvas = &canvas;
    if (key != m_key)
    {
        m_key = std::move(key);
        m_charWidths.clear();
        m_narrowest = 0;
    }
}

int TViewerControl::CanvasMeasurer::TextWidth(std::string_view utf8)
{
    if (!m_canvas)
        return 0;
    // Book lines are measured a character at a time: those widths are kept for the font.
    if (utf8.size() <= 4)
    {
        const std::string key(utf8);
        if (const auto found = m_charWidths.find(key); found != m_charWidths.end())
            return found->second;
        const int width = m_canvas->TextWidth(utf8);
        m_charWidths.emplace(key, width);
        return width;
    }
    return m_canvas->TextWidth(utf8);
}

int TViewerControl::CanvasMeasurer::TextHeight(std::string_view utf8)
{
    return m_canvas ? m_canvas->TextHeight(utf8) : 0;
}

int TViewerControl::CanvasMeasurer::NarrowestCharWidth()
{
    if (m_narrowest == 0 && m_canvas)
    {
        int narrowest = m_canvas->TextWidth("W");
        for (char c = ' '; c < 127; ++c)
            narrowest = std::min(narrowest, TextWidth(std::string_view(&c, 1)));
        m_narrowest = std::max(1, narrowest);
    }
    return std::max(1, m_narrowest);
}

TViewerControl::TViewerControl()
{
    SetCursor(framework::kCursorIBeam);
    SetTabStop(true);
    SetMeasurer(&m_measurer);
}

TViewerControl::~TViewerControl()
{
    UnMapFile();
}

bool TViewerControl::MapFile(const std::string& name)
{
    SetLastError({});
    UnMapFile();
    std::string error;
    std::unique_ptr<IViewerData> data = OpenViewerFile(name, OnFileOpen, error, fileAccess);
    if (!data)
    {
        SetLastError(error);
        Invalidate();
        return false;
    }
    AttachData(std::move(data), name);
    return true;
}

void TViewerControl::SetFileName(const std::string& name)
{
    UnMapFile();
    if (name.empty())
    {
        Invalidate();
        return;
    }
    MapFile(name);
    Invalidate();
}

void TViewerControl::SetText(std::string text)
{
    TViewerCore::SetText(std::move(text));
    Invalidate();
}

void TViewerControl::ViewChanged()
{
    Invalidate();
}

void TViewerControl::OnSize()
{
    Control::OnSize();
    SetViewSize(ClientWidth(), ClientHeight());
    // The last page is filled again at the new size.
    SetPosition(Position());
    SetHPosition(HPosition());
}

void TViewerControl::FontChanged()
{
    Control::FontChanged();
    Invalidate();
}

void TViewerControl::PaintEmpty(framework::Canvas& canvas)
{
    const framework::Rect client = ClientRect();
    canvas.SetPen(GetFont().GetColor() == framework::kColorDefault ? framework::kColorWindowText
                                                                   : GetFont().GetColor());
    canvas.Line(client.left, client.top, client.right, client.bottom);
    canvas.Line(client.left, client.bottom, client.right, client.top);
    if (!LastError().empty())
        canvas.TextRect(client, LastError(),
                        framework::TextCenter | framework::TextVCenter | framework::TextSingleLine |
                            framework::TextNoPrefix);
}

void TViewerControl::Paint(framework::Canvas& canvas)
{
    canvas.FillRect(ClientRect(), EffectiveColor());
    if (!IsFileOpen())
    {
        PaintEmpty(canvas);
        return;
    }
    const framework::Font& font = GetFont();
    canvas.SetFont(font);
    m_measurer.Attach(canvas, font.Name() + "/" + std::to_string(font.PointSize()) + "/" +
                                  std::to_string(font.Style()) + "/" + std::to_string(canvas.Dpi()));
    SetViewSize(ClientWidth(), ClientHeight());
    UpdateTextMetrics();
    if (Mode() == TViewerControlMode::vcmHex || Mode() == TViewerControlMode::vcmDec)
    {
        ClearLineList();
        WriteCustom(canvas);
    }
    else
        DrawPage(canvas, LayoutPage());
    m_measurer.Detach();
    if (!IsFileOpen())
    {
        // A read failed while painting: the control shows why instead.
        canvas.FillRect(ClientRect(), EffectiveColor());
        PaintEmpty(canvas);
    }
}

void TViewerControl::WriteCustom(framework::Canvas& canvas)
{
    const TViewerPage page = LayoutCustomRows();
    if (CheckData())
        DrawPage(canvas, page);
}

void TViewerControl::DrawPage(framework::Canvas& canvas, const TViewerPage& page)
{
    for (const TViewerPaintLine& line : page.lines)
    {
        canvas.TextOut(line.x, line.y, line.text);
        for (const auto& [from, to] : line.selected)
        {
            const std::string_view text(line.text);
            const int x = line.x + canvas.TextWidth(text.substr(0, from));
            const std::string_view piece = text.substr(from, to - from);
            canvas.FillRect({x, line.y, x + canvas.TextWidth(piece), line.y + TextHeight()},
                            framework::kColorHighlight);
            canvas.SetTextColor(framework::kColorHighlightText);
            canvas.TextOut(x, line.y, piece);
            canvas.SetFont(GetFont());
        }
    }
}

} // namespace viewer
