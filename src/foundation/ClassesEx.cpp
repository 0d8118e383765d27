/*
 * Adjusts the keys and sizes of stored window positions and adds two shortcuts to an editor's key
 * list. The functions keep no state.
 */
#include "foundation/ClassesEx.h"

#include "platform/rtl/Convert.h"

namespace foundation
{

std::string SessionKeyName(std::string_view key, std::string_view componentName, std::string_view className)
{
    // Every key starts with an empty prefix, so without this test an empty component name would
    // put the class name before each key.
    if (componentName.empty() || !key.starts_with(componentName))
        return std::string(key);
    std::string adjusted(className);
    adjusted += key.substr(componentName.size());
    return adjusted;
}

std::string RescaleSessionSize(std::string_view key, std::string_view value, int windowPpi, int storedPpi)
{
    int32_t number = 0;
    if (windowPpi == storedPpi || windowPpi <= 0 || storedPpi <= 0 ||
        !(key.ends_with("_Width") || key.ends_with("_Height")) || !rtl::TryStrToInt(value, number))
        return std::string(value);
    // MulDiv: rounded to the nearest, halves away from zero.
    const int64_t product = static_cast<int64_t>(number) * windowPpi;
    // Half the divisor, added away from zero, does the rounding: 101 from 96 to 144 ppi is (14544
    // + 48) / 96 = 152, and -101 gives -152.
    const int64_t half = storedPpi / 2;
    const int64_t scaled = product >= 0 ? (product + half) / storedPpi : (product - half) / storedPpi;
    return std::to_string(scaled);
}

void AddCopySelectAllKeys(TEditorKeyStrokes& keyStrokes)
{
    keyStrokes.push_back({ecCopy, 'C', framework::ShiftCtrl});
    keyStrokes.push_back({ecSelectAll, 'A', framework::ShiftCtrl});
}

} // namespace foundation
