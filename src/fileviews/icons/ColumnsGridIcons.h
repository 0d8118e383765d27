// The columns grid's icons drawn by the icon manager: the grid's library lies below the manager's,
// so start-up points the grid's drawing hooks at the one manager here.
#pragma once

namespace fileviews::icons
{

// File icons (dimmed for hidden files when asked), overlays and the header's sort arrows; each draws
// nothing while there is no manager. Start-up calls it once.
void InstallColumnsGridIcons();

} // namespace fileviews::icons
