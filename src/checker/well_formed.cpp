/*
 * Parses a document with libxml2 only to learn the first error it reports; the parsed tree is
 * thrown away. firstXmlError points the library's handler at a local optional, runs the parser and
 * returns what the handler stored there. Locals are destroyed in reverse order, so the tree and
 * the parser context go first, and the handler is reset while the optional it writes to still
 * exists.
 */
#include "well_formed.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <memory>

namespace ostrel::checker {

namespace {

struct ContextDeleter {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
struct DocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// libxml2 reports through a process-wide handler; this one keeps the first
// error instead of letting the library print it.
void keepFirstError(void* data, xmlErrorPtr error) {
    auto& first = *static_cast<std::optional<XmlError>*>(data);
    // Warnings rank below XML_ERR_ERROR and are passed over. Once an error is stored, later ones
    // are dropped, as they are often only its consequences.
    if (first || !error || error->level < XML_ERR_ERROR) return;
    std::string message = error->message ? error->message : "unknown error";
    // libxml2 ends its messages with a newline, which would split a finding printed as one line.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    // For parser errors libxml2 hands over the column in int2.
    first = XmlError{error->line, error->int2, std::move(message)};
}

// Restores libxml2's own error printing when the check ends.
class ErrorCapture final {
public:
    explicit ErrorCapture(std::optional<XmlError>& first) {
        xmlSetStructuredErrorFunc(&first, keepFirstError);
    }
    ~ErrorCapture() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
};

}  // namespace

std::optional<XmlError> firstXmlError(const std::string& content) {
    // The parser takes the size as an int, so a larger one would not survive the cast below.
    if (content.size() > static_cast<std::size_t>(INT_MAX)) {
        return XmlError{1, 0, "the document is too large to check"};
    }
    std::optional<XmlError> first;
    const ErrorCapture capture(first);
    const std::unique_ptr<xmlParserCtxt, ContextDeleter> context(xmlNewParserCtxt());
    if (!context) return XmlError{1, 0, "no memory to check the document"};
    const std::unique_ptr<xmlDoc, DocumentDeleter> document(
        xmlCtxtReadMemory(context.get(), content.data(), static_cast<int>(content.size()), nullptr,
                          nullptr, XML_PARSE_NONET));
    // Covers a parser that gave up without reporting an error to the handler.
    if (!first && !document) return XmlError{1, 0, "the document cannot be read as XML"};
    return first;
}

}  // namespace ostrel::checker
