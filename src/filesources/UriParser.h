// Addresses of the network and plug-in file sources ("ftp://user:password@host:21/dir/file") taken
// apart into a TURI, the counterpart of EncodeURI: what ParseURI reads, EncodeURI writes back so that
// a second parse gives the same record. Nothing is percent-decoded; the parts keep their text.
#pragma once

#include "filesources/FileSource.h"

#include <string>
#include <string_view>

namespace filesources
{

// scheme ":" ["//" [user [":" password] "@"] host [":" port]] path document ["?" params] ["#" bookmark].
// The scheme is kept in lower case (as EncodeURI writes it); a port that is not a number from 1 to
// 65535 stays part of the host. A password without a user name is dropped, as EncodeURI would.
TURI ParseURI(std::string_view text);

// The text with the password of its address left out, for logs and messages; other texts unchanged.
std::string RemoveURIPassword(std::string_view text);

} // namespace filesources
