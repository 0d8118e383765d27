#include "controls/FileSourceOperationOptionsUI.h"

namespace controls
{

TFileSourceOperationOptionsUI::TFileSourceOperationOptionsUI(const filesources::IFileSourceRef&) {}

} // namespace controls
