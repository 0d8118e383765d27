// A string list that loads and saves by UTF-8 name through TFileStreamEx and sorts with the user's
// locale. Saving over an existing file writes in place, so the file keeps its attributes, security,
// hard links and alternate streams; a crash during the write can leave it part-written, so the stores
// of settings and passwords save through SafeSaveFile instead.
#pragma once

#include "platform/rtl/StringList.h"

#include <string>
#include <string_view>

namespace foundation
{

class TStringListEx : public rtl::TStringList
{
public:
    // Others may go on writing the file meanwhile.
    void LoadFromFile(const std::string& fileName) override;
    // Over an existing file: rewritten from the start and cut at the end of the new text.
    void SaveToFile(const std::string& fileName) const override;

protected:
    // Locale order (case by CaseSensitive); texts the locale calls equal in a case-sensitive list are
    // ordered by their UTF-16 bytes, then by length, so that they stay distinct.
    int DoCompareText(std::string_view a, std::string_view b) const override;
};

} // namespace foundation
