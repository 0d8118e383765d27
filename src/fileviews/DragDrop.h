// Dragging files to other programs and taking drops from them, as the views see it: a drag source
// and a drop target for a control, which report through handlers the owner registers, and the drop
// effect that keys and mouse buttons choose. These base classes do no dragging: until the system's
// drag and drop is built, a drag to another program fails and no drop arrives.
#pragma once

#include "foundation/Keyboard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fileviews
{

// The values of TDropParams::TDropEffect.
enum TDragDropEffect : int32_t
{
    ddeNone = 0,
    ddeCopy = 1,
    ddeMove = 2,
    ddeLink = 3,
    ddeAsk = 4, // a menu of the choices
};

enum TDragMouseButton : int32_t
{
    dmbLeft,
    dmbRight,
    dmbMiddle,
    dmbOther,
};

// How the last drag of a source ended.
enum TDragStatus : int32_t
{
    dsCancelled = 0,
    dsDropped = 1,
    dsFailed = 2,
};

// Shared by the views and the system's drag source: an outgoing drag cancelled because the mouse came
// back over a window of the program goes on as a drag inside it.
extern bool gDragBackToProgram;
extern bool gAllowDragBackToProgram;

struct TDragPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

class TDragDropSource
{
public:
    using TDragBegin = std::function<bool()>;
    using TRequestData = std::function<void()>;
    using TDragEnd = std::function<bool()>;

    explicit TDragDropSource(void* control)
        : m_control(control)
    {
    }
    virtual ~TDragDropSource() { UnregisterEvents(); }

    // Stores the handlers; false when this source cannot drag.
    virtual bool RegisterEvents(TDragBegin dragBegin, TRequestData requestData, TDragEnd dragEnd);
    virtual void UnregisterEvents();
    // Starts a drag of the names; false when none could start.
    virtual bool DoDragDrop(const std::vector<std::string>& fileNames, TDragMouseButton button, TDragPoint screenStart);

    TDragStatus GetLastStatus() const noexcept { return m_lastStatus; }
    void* GetControl() const noexcept { return m_control; }

protected:
    void* m_control;
    TDragBegin m_dragBegin;
    TRequestData m_requestData;
    TDragEnd m_dragEnd;
    TDragStatus m_lastStatus = dsDropped;
    std::vector<std::string> m_fileNames;
};

class TDragDropTarget
{
public:
    // The handler may change the effect; false refuses the position.
    using TDragOver = std::function<bool(TDragDropEffect& effect, TDragPoint screenPoint)>;
    using TDrop =
        std::function<bool(const std::vector<std::string>& fileNames, TDragDropEffect effect, TDragPoint screenPoint)>;
    using TDragLeave = std::function<bool()>;

    explicit TDragDropTarget(void* control)
        : m_control(control)
    {
    }
    virtual ~TDragDropTarget() { UnregisterEvents(); }

    virtual bool RegisterEvents(TDragOver dragEnter, TDragOver dragOver, TDrop drop, TDragLeave dragLeave);
    virtual void UnregisterEvents();

    void* GetControl() const noexcept { return m_control; }
    const TDragOver& GetDragEnterEvent() const noexcept { return m_dragEnter; }
    const TDragOver& GetDragOverEvent() const noexcept { return m_dragOver; }
    const TDrop& GetDropEvent() const noexcept { return m_drop; }
    const TDragLeave& GetDragLeaveEvent() const noexcept { return m_dragLeave; }

protected:
    void* m_control;
    TDragOver m_dragEnter;
    TDragOver m_dragOver;
    TDrop m_drop;
    TDragLeave m_dragLeave;
};

// The source and target for a control (`control` is its window): the system's, once start-up set
// their makers, else these base classes, which do nothing.
std::unique_ptr<TDragDropSource> CreateDragDropSource(void* control);
std::unique_ptr<TDragDropTarget> CreateDragDropTarget(void* control);
using TDragDropSourceMaker = std::function<std::unique_ptr<TDragDropSource>(void* control)>;
using TDragDropTargetMaker = std::function<std::unique_ptr<TDragDropTarget>(void* control)>;
void SetDragDropMakers(TDragDropSourceMaker source, TDragDropTargetMaker target);
// True once the system's drag and drop is set: until then no drag is switched to one that fails, and
// the main window takes dropped files as window messages.
bool IsExternalDragDropSupported();

// The effect the keys (and both buttons held) choose; `defaultIsCopy` is the setting
// "FileOperations/DefaultDropEffect".
TDragDropEffect GetDropEffectForShift(foundation::TShiftState shift, bool defaultIsCopy);
TDragDropEffect GetDropEffectForShiftAndButton(foundation::TShiftState shift, TDragMouseButton button,
                                               bool defaultIsCopy);

} // namespace fileviews
