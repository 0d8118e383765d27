#include "editor/manager/HighlighterStyles.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/Streams.h"

namespace editor::manager
{

void SaveXmlFile(foundation::TXmlConfig& config)
{
    rtl::OpenFileStream(config.FileName(), rtl::fmCreate)->WriteString(config.SaveToString());
}

} // namespace editor::manager
