// The framework's own texts: its dialogs' types and button captions. A language file reaches them
// through their "lclstrconsts." identifiers.
#pragma once

#include "platform/rtl/ResourceStrings.h"

namespace framework
{

inline const rtl::ResourceString rsMtError{"lclstrconsts.rsmterror", "Error"};
inline const rtl::ResourceString rsMbIgnore{"lclstrconsts.rsmbignore", "&Ignore"};
inline const rtl::ResourceString rsMbAbort{"lclstrconsts.rsmbabort", "Abort"};
inline const rtl::ResourceString rsMbCancel{"lclstrconsts.rsmbcancel", "Cancel"};
inline const rtl::ResourceString rsMbClose{"lclstrconsts.rsmbclose", "&Close"};
inline const rtl::ResourceString rsUnknownError{"lclstrconsts.rsunknownerror", "Unknown error"};

} // namespace framework
