// What the pack and extract dialogs decide without their windows: the extension an archive name
// takes, the name proposed for the archive, whether a packer holds one file only (the tar rule), and
// where a relative unpack target lies.
#pragma once

#include "filesources/File.h"

#include <string>
#include <string_view>

namespace controls
{

// The extension for a new extension or type word: ".tar" goes in front while the tar box is checked,
// unless a dotted text already begins with it.
std::string PackExtensionFor(std::string_view text, bool tarFirst);
// `name` with its ending `previous` replaced by `next`; a name that does not end so stays as it is.
std::string ReplaceNameEnding(std::string_view name, std::string_view previous, std::string_view next);

// The base name proposed for an archive of `files`: one entry's name without its extension, else the
// last component of their folder, else "archive" (a drive root has none).
std::string ProposeArchiveName(const filesources::TFiles& files);
// Whether any entry is a directory or a link to one.
bool HasFolder(const filesources::TFiles& files);

// The states the tar rule gives the two boxes. `touchesSeparate` false leaves the separate box alone.
struct TTarRuleStates
{
    bool putInTarChecked = false;
    bool putInTarEnabled = true;
    bool separateChecked = false;
    bool touchesSeparate = true;
};
TTarRuleStates ApplyTarRule(bool oneFileOnly, bool hasFolder, int fileCount, std::string_view type);

// An absolute target ("C:..." or "\...") with a trailing delimiter; any other resolved against the
// folder of the archive file, ".." segments included.
std::string AbsoluteUnpackPath(std::string_view path, std::string_view archiveFileName);

} // namespace controls
