// The folder-tabs pages' decisions that need no window: which bits of "Tabs/Options" a save writes,
// and the tab title limit read from its edit.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace options::pages
{

// "Tabs/Options" after the page's boxes (bit, checked): a box the user changed since the load writes
// its bit; every other bit stays as stored, those without a box and those a box could not show as
// stored (the one-tab header while folder tabs are hidden) alike.
int32_t MergeTabsOptions(int32_t stored, const std::vector<std::pair<int32_t, bool>>& loaded,
                         const std::vector<std::pair<int32_t, bool>>& boxes);
// The limit edit's text as a decimal number; 32 when it is none.
int32_t TabsCharacterLimitFromText(std::string_view text);

} // namespace options::pages
