// What the find-files window tells a search plug-in and what it takes back: the plug-in's search record
// built from the window's criteria, and the texts the plug-in reports, made fit to keep.
#pragma once

#include "filesources/plugins/RsxApi.h"
#include "tools/search/FindFiles.h"

#include <string>

namespace search
{

// Sizes go out in bytes, as the record has no unit; texts are cut to their fields at the last whole
// character. A start path its field can't hold whole is refused instead (a cut path names another
// folder): false, with the error's text.
bool BuildSearchPluginRecord(const TSearchTemplateRec& record, filesources::TRsxSearchRecord& out, std::string& error);

// A text a plug-in handed over: bytes that are no UTF-8 become U+FFFD; null reads as empty.
std::string PluginReportedText(const char* text);

} // namespace search
