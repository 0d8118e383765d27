// The text of office documents: word-processing documents (".docx"), spreadsheets (".xlsx") and
// OpenDocument files (".odt", ".ods" and others with a "content.xml"), read from their zip
// containers. The viewer shows it, and the content search finds what the viewer shows.
#pragma once

#include "foundation/Masks.h"
#include "viewer/OfficeZip.h"

#include <cstddef>
#include <string>

namespace viewer
{

// "*.docx;*.xlsx;*.odt;*.ods": the files the viewer offers to show as office text.
const foundation::TMaskList& OfficeMask();

// However many parts a document has, its text stops growing here: a spreadsheet can repeat one
// large shared string in every cell.
constexpr size_t kMaxOfficeTextSize = 64 * 1024 * 1024;

// The extension, without case, chooses the reader: ".docx", ".xlsx", anything else OpenDocument.
// True when the file opened as a zip archive and gave some text; lines end in CR LF. Missing or
// damaged parts add nothing.
bool LoadFromOffice(const std::string& fileName, std::string& text);
bool LoadFromDocx(const std::string& fileName, std::string& text);
bool LoadFromOdf(const std::string& fileName, std::string& text);
bool LoadFromXlsx(const std::string& fileName, std::string& text);

// The same over an archive that is open already.
bool LoadFromDocx(TZipReader& zip, std::string& text);
bool LoadFromOdf(TZipReader& zip, std::string& text);
bool LoadFromXlsx(TZipReader& zip, std::string& text);

} // namespace viewer
