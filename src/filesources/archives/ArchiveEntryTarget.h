// Where an archive entry lands on disk. An entry name is outside input: one function turns it into a
// path below the chosen folder or refuses it, so no name writes, creates or replaces anything
// outside that folder, whatever the plug-in listed.
#pragma once

#include <string>
#include <string_view>

namespace filesources
{

// Escapes one component so that Windows takes it as the very name: what EscapeInvalidFileNameChars
// escapes, '\', a trailing dot or blank (which Windows would drop), and the first character of a
// device name (CON, NUL, AUX, PRN, COM1-9, LPT1-9, CONIN$, CONOUT$, with any extension).
std::string EscapeArchiveNameComponent(std::string_view component);

// The target of an entry: `relativeName` is its path relative to the extracted folder ('\' or '/'
// separated); `nameMask`/`extMask` replace its name part when `rename` is set. Cleaned by the
// entry-name rule, a ".." component refused, every component escaped; `target` is `targetFolder`
// (with trailing '\') followed by the result. False, `target` empty, for a name that is refused or
// that would not lie below the folder.
// The part of a '\'-separated name after its last '\' (all of it without one), and the part up to
// and with that '\' (empty without one).
std::string ArchiveNamePart(const std::string& name);
std::string ArchiveFolderPart(const std::string& name);

bool MapArchiveEntryTarget(std::string_view relativeName, std::string_view targetFolder, bool rename,
                           std::string_view nameMask, std::string_view extMask, std::string& target);

} // namespace filesources
