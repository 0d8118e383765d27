#include "controls/QueueChoice.h"

#include "platform/rtl/Convert.h"

namespace controls
{

void TQueueChoice::Open(bool noBackground) noexcept
{
    if (m_value < 1)
        m_value = 1;
    if (noBackground)
        m_value = kFixedModal;
}

void TQueueChoice::Start() noexcept
{
    if (!Fixed())
        m_value = 0;
}

bool TQueueChoice::PickMenuItem(std::string_view componentName) noexcept
{
    constexpr size_t kDigitPosition = 8; // "mnuQueue1"
    int32_t value = 0;
    if (componentName.size() <= kDigitPosition || !rtl::TryStrToInt(componentName.substr(kDigitPosition, 1), value))
        return false;
    m_value = value;
    return true;
}

bool TQueueChoice::AddToQueueCommand(const commands::TCommandParams& params,
                                     const std::function<int32_t()>& newQueueIdentifier)
{
    if (Fixed())
        return false;
    std::string text;
    int32_t value = 0;
    if (!commands::FindParamValue(params, "queueid", text) || !rtl::TryStrToInt(text, value))
        m_value = 1;
    else if (value < 0)
        m_value = newQueueIdentifier();
    else
        m_value = value;
    return true;
}

std::string TQueueChoice::QueueButtonCaption(std::string_view caption) const
{
    return std::string(caption) + " #" + std::to_string(m_value);
}

TQueueChoice& ButtonFormQueue() noexcept
{
    static TQueueChoice s_queue;
    return s_queue;
}

TQueueChoice& CopyDialogQueue() noexcept
{
    static TQueueChoice s_queue;
    return s_queue;
}

} // namespace controls
