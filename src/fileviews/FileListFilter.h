// Which files a view shows: the hidden-file rules, the ignore list and the quick filter's masks.
// The builder filters a whole list with it, the view one file that the watcher adds or changes; both
// go through the same mask list with the same options, so they never disagree.
#pragma once

#include "fileviews/DisplayFile.h"
#include "fileviews/SearchFilterOptions.h"
#include "foundation/Masks.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{
class IFileSource;
}

namespace fileviews
{

// The mask a quick-filter text stands for: stars where the match options leave them open.
std::string PrepareFilterMask(std::string_view text, const TSearchFilterOptions& options);

// The quick filter's masks: the text split at ";" and ",", each piece prepared.
class TFilterMasks
{
public:
    TFilterMasks(std::string_view filterText, const TSearchFilterOptions& options);
    bool IsEmpty() const noexcept { return m_masks.empty(); }
    bool Matches(std::string_view name) const;

private:
    std::vector<foundation::TMask> m_masks;
};

// True when the file is to be hidden. A mask that cannot be matched (rtl::EConvertError) leaves the
// file visible; other exceptions pass.
bool IsFilteredOut(const filesources::IFileSource& fileSource, const filesources::TFile& file,
                   const TFilterMasks& masks, const TSearchFilterOptions& options);
bool IsFilteredOut(const filesources::IFileSource& fileSource, const filesources::TFile& file,
                   std::string_view fileFilter, const TSearchFilterOptions& options);

// Rebuilds `filtered` (which refers, never owns) from `all` in order; null `all` leaves it empty.
void FilterDisplayFiles(const filesources::IFileSource& fileSource, const TDisplayFiles* all, TDisplayFiles& filtered,
                        std::string_view fileFilter, const TSearchFilterOptions& options);

} // namespace fileviews
