/*
 * Provides the one settings instance that the header declares extern.
 */
#include "filesources/FileSourceSettings.h"

namespace filesources
{

TFileSourceSettings g_fileSourceSettings;

} // namespace filesources
