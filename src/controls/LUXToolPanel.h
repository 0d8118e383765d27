// The bar under a window's content that holds its buttons: a tool window with an edge along its top
// only, which parts it from what lies above.
#pragma once

#include "platform/framework/ToolWindow.h"

namespace controls
{

class TLUXToolPanel : public framework::ToolWindow
{
public:
    TLUXToolPanel() { SetEdgeBorders(framework::ebTop); }
};

} // namespace controls
