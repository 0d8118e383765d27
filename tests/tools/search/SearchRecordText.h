// A search record as one line of its fields, so that a failed comparison names the field that differs.
#pragma once

#include "tools/search/FindFiles.h"

#include <sstream>
#include <string>

namespace search
{

// Meant for reading and comparing, not for parsing: texts are neither quoted nor escaped, so a
// space inside a value looks like the gap between two fields. A field added to the record has to
// be added here too, or records that differ in it print the same line.
inline std::string SearchRecordText(const TSearchTemplateRec& r)
{
    std::ostringstream out;
    // 17 significant digits tell any two doubles apart. With the stream's default of 6, the dates
    // 45000.251 and 45000.252 would both print as 45000.3.
    out.precision(17);
    out << "StartPath=" << r.StartPath << " ExcludeDirectories=" << r.ExcludeDirectories
        << " FilesMasks=" << r.FilesMasks << " ExcludeFiles=" << r.ExcludeFiles << " SearchDepth=" << r.SearchDepth
        << " RegExp=" << r.RegExp << " IsPartialNameSearch=" << r.IsPartialNameSearch
        << " FollowSymLinks=" << r.FollowSymLinks << " AttributesPattern=" << r.AttributesPattern
        << " FindInArchives=" << r.FindInArchives << " IsDateFrom=" << r.IsDateFrom << " IsDateTo=" << r.IsDateTo
        << " IsTimeFrom=" << r.IsTimeFrom << " IsTimeTo=" << r.IsTimeTo << " DateTimeFrom=" << r.DateTimeFrom
        << " DateTimeTo=" << r.DateTimeTo << " IsNotOlderThan=" << r.IsNotOlderThan
        << " NotOlderThan=" << r.NotOlderThan << " NotOlderThanUnit=" << r.NotOlderThanUnit
        << " IsFileSizeFrom=" << r.IsFileSizeFrom << " IsFileSizeTo=" << r.IsFileSizeTo
        << " FileSizeFrom=" << r.FileSizeFrom << " FileSizeTo=" << r.FileSizeTo << " FileSizeUnit=" << r.FileSizeUnit
        << " IsFindText=" << r.IsFindText << " FindText=" << r.FindText << " IsReplaceText=" << r.IsReplaceText
        << " ReplaceText=" << r.ReplaceText << " HexValue=" << r.HexValue << " CaseSensitive=" << r.CaseSensitive
        << " NotContainingText=" << r.NotContainingText << " TextRegExp=" << r.TextRegExp
        << " TextEncoding=" << r.TextEncoding << " OfficeXML=" << r.OfficeXML << " Duplicates=" << r.Duplicates
        << " DuplicateName=" << r.DuplicateName << " DuplicateSize=" << r.DuplicateSize
        << " DuplicateHash=" << r.DuplicateHash << " DuplicateContent=" << r.DuplicateContent
        << " SearchPlugin=" << r.SearchPlugin << " ContentPlugin=" << r.ContentPlugin
        << " ContentPluginCombine=" << r.ContentPluginCombine << " ContentPlugins=" << r.ContentPlugins.size();
    // The count printed before the brackets shows a missing condition at once. Of a condition's
    // value just the index of the held variant type is printed, so a number that came back as a
    // text is visible here.
    for (const TPluginSearchRec& c : r.ContentPlugins)
        out << " [" << c.Plugin << "," << c.Field << "," << c.UnitName << "," << c.FieldType << "," << c.Compare << ","
            << c.Value.index() << "]";
    return out.str();
}

} // namespace search
