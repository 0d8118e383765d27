// The settings that the directory watcher, the descriptions and the file functions read. They belong
// to the configuration, which fills them at every load; until then (and in tests) they hold the
// built-in defaults below.
#pragma once

#include "foundation/ConvEncoding.h"

#include <string>

namespace filesources
{

struct TFileSourceSettings
{
    // "AutoRefresh/Mode": 0 and 1 watch each directory (1 lets others delete it meanwhile), 2 watches
    // whole drives. Read when the watcher thread starts.
    int autoRefreshMode = 1;

    // "Description": the encoding assumed for an existing descript.ion whose bytes show no other, and
    // the encoding of new ones.
    foundation::TMacroEncoding descriptionDefaultEncoding = foundation::TMacroEncoding::meUTF8;
    bool descriptionCreateNewUnicode = true;
    foundation::TMacroEncoding descriptionCreateNewEncoding = foundation::TMacroEncoding::meUTF8BOM;

    // File functions: directory names framed in "DirBrackets" mode, and the decimals of sizes.
    bool dirBrackets = true;
    std::string folderPrefix = "[";
    std::string folderPostfix = "]";
    int fileSizeDigits = 1;
};

// Written only by the configuration load, on the main thread, before any worker starts.
extern TFileSourceSettings g_fileSourceSettings;

} // namespace filesources
