// Reads XML text into a document. The reader is meant for files that other programs or damaged disks
// may have written: it resolves no DTD and no external entity (a document type declaration is
// skipped, and a reference to any entity other than the five predefined ones is an error), it caps the
// nesting depth, and it never reads past the input.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/xml/XmlDom.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace xml
{

RTL_DECLARE_EXCEPTION(EXMLReadError, rtl::Exception);

struct ReadOptions
{
    // Elements nested deeper than this make the document invalid.
    size_t maxDepth = 256;
};

// Parses UTF-8 XML (an optional byte-order mark first). Text and attribute values keep the bytes as
// they are, control characters included; whitespace-only text beside child elements, or beside
// comments in an element without other text, is indentation and is dropped. Raises EXMLReadError
// naming the line and column of the fault.
std::unique_ptr<Document> ReadXml(std::string_view text, const ReadOptions& options = {});

// Receives a document's content in order, for readers that walk a large document once without
// building its tree. Every piece of character data is passed on, white space included; one text
// may come in several pieces (a CDATA section is a piece of its own). The views are valid only
// during the call.
class XmlEventHandler
{
public:
    virtual ~XmlEventHandler() = default;
    virtual void StartElement(std::string_view name, std::span<const Attribute> attributes) = 0;
    virtual void EndElement(std::string_view name) = 0;
    virtual void Characters(std::string_view data) = 0;
    virtual void CommentData(std::string_view /*data*/) {}
};

// The same checks as ReadXml; a fault raises EXMLReadError after the events before it were sent, so
// a handler keeps what it gathers apart until the call returns.
void ReadXmlEvents(std::string_view text, XmlEventHandler& handler, const ReadOptions& options = {});

} // namespace xml
