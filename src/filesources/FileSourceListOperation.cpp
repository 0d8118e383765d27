#include "filesources/FileSourceListOperation.h"

#include "filesources/Services.h"
#include "platform/rtl/Format.h"

namespace filesources
{

std::string TFileSourceListOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details == fsoddJobAndTarget)
        return rtl::Format(LoadResString({"rsoperlistingin", "Listing \"%s\""}), {m_path});
    return LoadResString({"rsoperlisting", "Listing"});
}

} // namespace filesources
