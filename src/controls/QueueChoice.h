// The queue an operation dialog's buttons choose for the operation it starts. The value outlives the
// dialogs, so the next dialog offers the queue chosen last; the operation dialogs share one value and
// the copy/move dialog keeps its own.
#pragma once

#include "main/commands/CommandParams.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace controls
{

// 0 runs the operation at once (the free queue), -1 modally (a source without background operations,
// or a caller that fixes it), 1 and above in that sequential queue.
class TQueueChoice
{
public:
    static constexpr int32_t kFixedModal = -1;

    explicit TQueueChoice(int32_t initial = 1) noexcept
        : m_value(initial)
    {
    }

    int32_t Value() const noexcept { return m_value; }
    void Set(int32_t value) noexcept { m_value = value; }
    bool Fixed() const noexcept { return m_value == kFixedModal; }

    // A dialog opens: a value below 1 (the last dialog started at once, or ran modally) offers queue 1
    // again; `noBackground` (the source runs nothing in the background) fixes it to -1 instead.
    void Open(bool noBackground = false) noexcept;
    // "Start": at once, unless fixed.
    void Start() noexcept;
    // A menu item named "mnuQueue" + digit: the digit (the ninth character) becomes the queue. False,
    // and nothing changed, when that character is no number.
    bool PickMenuItem(std::string_view componentName) noexcept;
    // The command's parameter "queueid": missing or no integer is queue 1, a negative number a new
    // queue (`newQueueIdentifier`, asked only then), anything else that queue. False when fixed: the
    // command then does nothing and the dialog stays open.
    bool AddToQueueCommand(const commands::TCommandParams& params, const std::function<int32_t()>& newQueueIdentifier);

    // The queue button's caption: "A&dd To Queue" + " #" + the queue.
    std::string QueueButtonCaption(std::string_view caption) const;

private:
    int32_t m_value;
};

// The two values: the operation dialogs' and the copy/move dialog's.
TQueueChoice& ButtonFormQueue() noexcept;
TQueueChoice& CopyDialogQueue() noexcept;

} // namespace controls
