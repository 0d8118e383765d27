// The settings that the configuration's early units read, as process-wide variables with their
// built-in defaults. The configuration load fills them; until then (and in tests) they hold these
// values. Settings that foundation units read live in foundation/FoundationSettings.h, which is
// included here, so that this header names every one of them.
#pragma once

#include "foundation/FoundationSettings.h"

#include <string>

namespace config
{

// Show the splash window at start ("SplashForm" of the early settings file).
inline bool gSplashForm = true;

// The language file, relative to the language folder ("Language/POFileName"); after loading, the
// file actually used, or "ravlen.pot" when the program runs untranslated.
inline std::string gPOFileName;

// Group 4 of the special directories takes only variables whose value is an absolute path.
inline bool gShowOnlyValidEnv = true;
// Menu captions of the special directories and the hot list show the path beside the name.
inline bool gShowPathInPopup = false;

// The reading direction that the language asks for.
enum class BiDiMode
{
    LeftToRight,
    RightToLeftNoAlign
};
inline BiDiMode gBiDiMode = BiDiMode::LeftToRight;

} // namespace config
