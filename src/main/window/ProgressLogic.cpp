/*
 * Plain functions of their arguments, without state, that turn numbers and flags into what the
 * window shows.
 */
#include "main/window/ProgressLogic.h"

#include "foundation/OperationLog.h"

#include <cmath>

namespace mainwindow
{

std::string AllProgressCaption(double progress)
{
    // Rounds to the nearest whole percent, not down: 0.376 becomes 37.6 and shows "38 %".
    return std::to_string(std::lround(progress * 100)) + " %";
}

bool ProgressTimerWanted(bool panelOfOperations, bool progressInMenuBar, int operationsCount) noexcept
{
    // Both displays switched off give false even while operations run.
    return (panelOfOperations || progressInMenuBar) && operationsCount > 0;
}

framework::Color LogLineColor(const config::TLogColors& colors, int type) noexcept
{
    switch (type)
    {
    case foundation::lmtInfo:
        return static_cast<framework::Color>(colors.InfoColor);
    case foundation::lmtSuccess:
        return static_cast<framework::Color>(colors.SuccessColor);
    case foundation::lmtError:
        return static_cast<framework::Color>(colors.ErrorColor);
    default:
        return framework::kColorWindowText;
    }
}

} // namespace mainwindow
