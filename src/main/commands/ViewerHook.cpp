/*
 * Keeps one process-wide callback in a function-local static, which is constructed at its first
 * use.
 */
#include "main/commands/ViewerHook.h"

namespace commands
{
namespace
{
TShowViewer& Hook()
{
    static TShowViewer s_show;
    return s_show;
}
} // namespace

void SetShowViewer(TShowViewer show)
{
    Hook() = std::move(show);
}

const TShowViewer& ShowViewerHook()
{
    return Hook();
}

} // namespace commands
