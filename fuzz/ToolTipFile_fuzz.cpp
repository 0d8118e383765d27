// Any bytes as a ".tooltip" file: what the import reads has every name, mask and hint, survives the
// page's export, and reads back the same.
#include "config/ConfigFiles.h"
#include "fileviews/FileViewToolTips.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    config::TMemoryConfigFiles files;
    files.files["C:\\in.tooltip"] = std::string(reinterpret_cast<const char*>(data), size);
    fileviews::TFileInfoToolTip read;
    if (!read.LoadFromFile("C:\\in.tooltip", files))
    {
        if (!read.HintItemList().empty())
            std::abort();
        return 0;
    }
    for (const auto& item : read.HintItemList())
        if (item->Name.empty() || item->Mask.empty() || item->Hint.empty())
            std::abort();
    if (!read.SaveToFile("C:\\out.tooltip", files))
        std::abort();
    fileviews::TFileInfoToolTip again;
    if (!again.LoadFromFile("C:\\out.tooltip", files) || again.ComputeSignature(0) != read.ComputeSignature(0) ||
        again.HintItemList().size() != read.HintItemList().size())
        std::abort();
    return 0;
}
