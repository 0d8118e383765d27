#include "editor/manager/HighlighterStyles.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/Exceptions.h"

namespace editor::manager
{

void SaveXmlFile(foundation::TXmlConfig& config)
{
    // The safe save keeps the old file whole when the disk is full or the file locked.
    if (!config.Save())
        throw rtl::EWriteError("Cannot write " + config.FileName());
}

} // namespace editor::manager
