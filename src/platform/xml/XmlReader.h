// Reads XML text into a document. The reader is meant for files that other programs or damaged disks
// may have written: it resolves no DTD and no external entity (a document type declaration is
// skipped, and a reference to any entity other than the five predefined ones is an error), it caps the
// nesting depth, and it never reads past the input.
#pragma once

#include "platform/xml/XmlDom.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace xml
{

class EXMLReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ReadOptions
{
    // Elements nested deeper than this make the document invalid.
    size_t maxDepth = 256;
};

// Parses UTF-8 XML (an optional byte-order mark first). Text and attribute values keep the bytes as
// they are, control characters included; whitespace-only text beside child elements is indentation
// and is dropped. Raises EXMLReadError naming the line and column of the fault.
std::unique_ptr<Document> ReadXml(std::string_view text, const ReadOptions& options = {});

} // namespace xml
