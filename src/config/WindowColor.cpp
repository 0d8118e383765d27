/*
 * Judges whether a colour counts as dark, and lets a query set at run time go before the
 * platform's own answer.
 */
#include "config/WindowColor.h"

#include <mutex>

namespace config
{

bool SystemWindowColorIsDark();

namespace
{

std::mutex s_queryLock;
std::function<bool()> s_query;

} // namespace

bool IsRgbDark(uint32_t rgb) noexcept
{
    const double red = rgb & 0xFF;
    const double green = (rgb >> 8) & 0xFF;
    const double blue = (rgb >> 16) & 0xFF;
    return !((0.299 * red + 0.587 * green + 0.114 * blue) / 255.0 > 0.5);
}

bool IsWindowColorDark()
{
    // Copied under the lock but called after its release, so a query may itself call
    // SetWindowColorDarkQuery without deadlock.
    std::function<bool()> query;
    {
        const std::lock_guard lock(s_queryLock);
        query = s_query;
    }
    return query ? query() : SystemWindowColorIsDark();
}

void SetWindowColorDarkQuery(std::function<bool()> query)
{
    const std::lock_guard lock(s_queryLock);
    s_query = std::move(query);
}

} // namespace config
