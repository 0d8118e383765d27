/*
 * Builds the text shown for a listing: the quoted path is filled in when the details asked for are
 * fsoddJobAndTarget, and any other value gives the bare word.
 */
#include "filesources/FileSourceListOperation.h"

#include "filesources/Services.h"
#include "platform/rtl/Format.h"

namespace filesources
{

namespace
{

const TResourceString rsoperlistingin{"ulng.rsoperlistingin", "Listing \"%s\""};
const TResourceString rsoperlisting{"ulng.rsoperlisting", "Listing"};

} // namespace

std::string TFileSourceListOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details == fsoddJobAndTarget)
        return rtl::Format(LoadResString(rsoperlistingin), {m_path});
    return LoadResString(rsoperlisting);
}

} // namespace filesources
