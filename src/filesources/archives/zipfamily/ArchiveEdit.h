// Deleting entries from zip and tar archives, and replacing them in a tar: the archive is written
// again without them, every entry that stays copied byte for byte (its headers, extra fields, long
// names and data as they were), so nothing is packed anew and nothing is lost of what this program
// does not read.
#pragma once

#include "filesources/archives/zipfamily/ArchiveEntries.h"

#include <functional>
#include <string>
#include <vector>

namespace zipfamily
{

// The host's delete list: entry names, '\'-separated, and folders as "folder\*.*" (the folder and
// everything below it).
class TDeleteList
{
public:
    explicit TDeleteList(const std::vector<std::string>& names);
    // `name` as the readers give it (SafeEntryName); letter case counts, as in the archive.
    bool Matches(const std::string& name) const;

private:
    std::vector<std::string> m_names;
    std::vector<std::string> m_folders; // with their trailing '\'
};

// Both answer how many entries went. Raise EArchiveError for an archive they cannot read whole: then
// `out` holds no complete archive and the caller keeps the old one.
size_t DeleteZipEntries(TByteSource& in, TSink& out, const TDeleteList& list);
size_t DeleteTarEntries(TInputStream& in, TSink& out, const TDeleteList& list);

// The tar's entries copied as they are, less those whose name (SafeEntryName's) `drop` takes, and
// without the end blocks, so that new entries can follow; answers how many went. Raises EArchiveError
// as the delete does.
size_t CopyTarEntries(TInputStream& in, TSink& out, const std::function<bool(const std::string&)>& drop);

} // namespace zipfamily
