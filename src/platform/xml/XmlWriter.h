// Writes a document as UTF-8 XML text: a declaration, then the elements indented by two spaces per
// level, CR LF line breaks. Whatever the writer produces the reader reads back to the same tree:
// control characters, tabs and line breaks inside values travel as character references, and an
// element holding text is written on one line so that no indentation joins its text.
#pragma once

#include "platform/xml/XmlDom.h"

#include <stdexcept>
#include <string>

namespace xml
{

class EXMLWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raises EXMLWriteError for an element or attribute whose name is no valid XML name, since the file
// could not be read back.
std::string WriteXml(const Document& document);

} // namespace xml
