// The exchange's icons come from the program's icon manager.
#include "fileviews/icons/PixMapManager.h"
#include "main/toolbar/ToolBarExchange.h"

#include <windows.h>

namespace toolbar
{

// The loader captures nothing and looks up the global manager at each call, so it can be made
// before the manager exists; without one, loading returns false.
TLoadExchangeIcon PixMapExchangeIconLoader()
{
    return [](const std::string& reference, int32_t size, TExchangeIcon& icon)
    {
        fileviews::icons::TPixMapManager* manager = fileviews::icons::PixMapManager;
        if (manager == nullptr)
            return false;
        int sourceCode = kIconSourceNone;
        std::unique_ptr<framework::Bitmap> bitmap = manager->LoadIconBitmap(reference, size, true, &sourceCode);
        if (!bitmap || bitmap->IsEmpty() || bitmap->Pixels() == nullptr)
            return false;
        // Nothing was written to `icon` before this point, so a failed load leaves it as it was.
        // The pixels are copied because the bitmap is freed on return.
        icon.sourceCode = sourceCode;
        icon.width = bitmap->Width();
        icon.height = bitmap->Height();
        const uint32_t* pixels = bitmap->Pixels();
        icon.pixels.assign(pixels, pixels + static_cast<size_t>(icon.width) * icon.height);
        return true;
    };
}

} // namespace toolbar
