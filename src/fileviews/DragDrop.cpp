/*
 * Holds the handlers of drag sources and drop targets, creates both through replaceable makers,
 * and turns keys and buttons into a drop effect. The base classes store what is registered but
 * answer false, which tells the owner that no dragging will happen. The makers are consulted at
 * each creation, so setting them affects only the objects created afterwards.
 */
#include "fileviews/DragDrop.h"

namespace fileviews
{

bool gDragBackToProgram = false;
bool gAllowDragBackToProgram = true;

bool TDragDropSource::RegisterEvents(TDragBegin dragBegin, TRequestData requestData, TDragEnd dragEnd)
{
    m_dragBegin = std::move(dragBegin);
    m_requestData = std::move(requestData);
    m_dragEnd = std::move(dragEnd);
    return false;
}

void TDragDropSource::UnregisterEvents()
{
    m_dragBegin = nullptr;
    m_requestData = nullptr;
    m_dragEnd = nullptr;
}

bool TDragDropSource::DoDragDrop(const std::vector<std::string>&, TDragMouseButton, TDragPoint)
{
    // The status starts as dsDropped; without this a caller reading GetLastStatus after the
    // refusal would take the drag for a completed one.
    m_lastStatus = dsFailed;
    return false;
}

bool TDragDropTarget::RegisterEvents(TDragOver dragEnter, TDragOver dragOver, TDrop drop, TDragLeave dragLeave)
{
    m_dragEnter = std::move(dragEnter);
    m_dragOver = std::move(dragOver);
    m_drop = std::move(drop);
    m_dragLeave = std::move(dragLeave);
    return false;
}

void TDragDropTarget::UnregisterEvents()
{
    m_dragEnter = nullptr;
    m_dragOver = nullptr;
    m_drop = nullptr;
    m_dragLeave = nullptr;
}

namespace
{
TDragDropSourceMaker g_sourceMaker;
TDragDropTargetMaker g_targetMaker;
} // namespace

void SetDragDropMakers(TDragDropSourceMaker source, TDragDropTargetMaker target)
{
    // An empty function is accepted and brings the base class back for that side.
    g_sourceMaker = std::move(source);
    g_targetMaker = std::move(target);
}

std::unique_ptr<TDragDropSource> CreateDragDropSource(void* control)
{
    return g_sourceMaker ? g_sourceMaker(control) : std::make_unique<TDragDropSource>(control);
}

std::unique_ptr<TDragDropTarget> CreateDragDropTarget(void* control)
{
    return g_targetMaker ? g_targetMaker(control) : std::make_unique<TDragDropTarget>(control);
}

bool IsExternalDragDropSupported()
{
    // Both makers are required: with only one set this is false, although the matching Create
    // function already uses it.
    return g_sourceMaker && g_targetMaker;
}

TDragDropEffect GetDropEffectForShift(foundation::TShiftState shift, bool defaultIsCopy)
{
    const TDragDropEffect defaultEffect = defaultIsCopy ? ddeCopy : ddeMove;
    const TDragDropEffect otherEffect = defaultIsCopy ? ddeMove : ddeCopy;
    using namespace foundation;
    // Both buttons held win over any keys: with copy as the default the result is ddeMove even
    // while Alt is down.
    if ((shift & ssLeft) && (shift & ssRight))
        return otherEffect;
    // The mask drops button bits, so the cases compare exact key combinations. Ctrl+Alt, Shift+Alt
    // and all three together match no case and give ddeNone.
    switch (shift & (ssShift | ssAlt | ssCtrl))
    {
    case 0:
        return defaultEffect;
    case ssShift:
    case ssCtrl:
        return otherEffect;
    case ssAlt:
        return ddeAsk;
    case ssShift | ssCtrl:
        return ddeLink;
    default:
        return ddeNone;
    }
}

TDragDropEffect GetDropEffectForShiftAndButton(foundation::TShiftState shift, TDragMouseButton button,
                                               bool defaultIsCopy)
{
    switch (button)
    {
    case dmbLeft:
        // Exact comparison: this holds only when the right button is the sole bit set. With a key
        // added, such as Alt, the general rule below decides and gives ddeAsk.
        if (shift == foundation::ssRight)
            return defaultIsCopy ? ddeMove : ddeCopy;
        return GetDropEffectForShift(shift, defaultIsCopy);
    case dmbRight:
    case dmbMiddle:
        return ddeAsk;
    default:
        return ddeNone;
    }
}

} // namespace fileviews
