// The native build has no regular-expression engine for the viewer's search.
#include "viewer/ViewerTextSearch.h"

namespace viewer
{

std::unique_ptr<IViewerRegExpr> MakeViewerRegExpr()
{
    return nullptr;
}

} // namespace viewer
