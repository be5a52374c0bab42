#include "xml_reader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>

namespace ostrel::skin {

namespace {

// NOENT expands entities; the external ones it would also load are refused
// at their declaration (refuseExternalEntities) before any can be used.
constexpr int PARSE_OPTIONS = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_BIG_LINES;

struct ContextDeleter {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// What the handlers below learn while one document is read. Contexts that
// libxml2 makes for entity content share it through `_private`.
struct ReaderState {
    std::optional<XmlError> first_error;
    std::unordered_map<const xmlNode*, int> start_lines;
};

ReaderState& stateOf(void* context) {
    return *static_cast<ReaderState*>(static_cast<xmlParserCtxt*>(context)->_private);
}

std::string trimmedMessage(const char* message) {
    std::string text = message ? message : "unknown error";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Some messages run over two lines; the warning is one.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

void keepFirstError(void* state, xmlErrorPtr error) {
    auto& first = static_cast<ReaderState*>(state)->first_error;
    if (first || !error || error->level < XML_ERR_ERROR) return;
    first = XmlError{error->line, error->int2, trimmedMessage(error->message)};
}

// libxml2 reports through handlers of the calling thread; these keep the
// first error instead of letting the library print it.
class ErrorCapture final {
public:
    explicit ErrorCapture(ReaderState& state) { xmlSetStructuredErrorFunc(&state, keepFirstError); }
    ~ErrorCapture() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
};

bool isExternal(int entity_type) {
    return entity_type == XML_EXTERNAL_GENERAL_PARSED_ENTITY ||
           entity_type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY ||
           entity_type == XML_EXTERNAL_PARAMETER_ENTITY;
}

void refuseExternalEntities(void* context, const xmlChar* name, int type, const xmlChar* public_id,
                            const xmlChar* system_id, xmlChar* content) {
    if (!isExternal(type)) {
        xmlSAX2EntityDecl(context, name, type, public_id, system_id, content);
        return;
    }
    auto* parser = static_cast<xmlParserCtxt*>(context);
    ReaderState& state = stateOf(context);
    if (!state.first_error) {
        const int line = parser->input ? parser->input->line : 0;
        state.first_error =
            XmlError{line, parser->input ? parser->input->col : 0,
                     "the external entity \"" + std::string(reinterpret_cast<const char*>(name)) +
                         "\" is refused: a skin reads no other file"};
    }
    xmlStopParser(parser);
}

void ignoreExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

// Called with the input just past the start tag's attributes: its line is
// the current line less the line breaks back to the tag's "<", which no
// attribute value may hold.
int startTagLine(const xmlParserInput& input) {
    int line = input.line;
    for (const xmlChar* at = input.cur; at > input.base;) {
        --at;
        if (*at == '<') return line;
        if (*at == '\n') --line;
    }
    return input.line;
}

void startElementAtItsLine(void* context, const xmlChar* local_name, const xmlChar* prefix,
                           const xmlChar* uri, int namespace_count, const xmlChar** namespaces,
                           int attribute_count, int defaulted_count, const xmlChar** attributes) {
    xmlSAX2StartElementNs(context, local_name, prefix, uri, namespace_count, namespaces,
                          attribute_count, defaulted_count, attributes);
    const auto* parser = static_cast<xmlParserCtxt*>(context);
    if (parser->node && parser->input) {
        stateOf(context).start_lines[parser->node] = startTagLine(*parser->input);
    }
}

void installHandlers(xmlParserCtxt& context, ReaderState& state) {
    context._private = &state;
    context.sax->entityDecl = refuseExternalEntities;
    context.sax->externalSubset = ignoreExternalSubset;
    context.sax->startElementNs = startElementAtItsLine;
}

void initialiseOnce() {
    // libxml2 wants its first initialisation on one thread.
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialised;
}

}  // namespace

std::string XmlError::text() const {
    std::string where = "at line " + std::to_string(line);
    if (column > 0) where += ", column " + std::to_string(column);
    return "not well-formed XML " + where + ": " + message;
}

int XmlReading::lineOf(const xmlNode* element) const {
    const auto found = start_lines.find(element);
    if (found != start_lines.end()) return found->second;
    return static_cast<int>(xmlGetLineNo(element));
}

XmlReading readXml(const std::string& content) {
    initialiseOnce();
    XmlReading reading;
    if (content.size() > static_cast<std::size_t>(INT_MAX)) {
        reading.error = XmlError{1, 0, "the document is too large to read"};
        return reading;
    }
    if (content.empty()) {
        // libxml2 makes no context for an empty buffer at all.
        reading.error = XmlError{1, 1, "Document is empty"};
        return reading;
    }
    ReaderState state;
    const std::unique_ptr<xmlParserCtxt, ContextDeleter> context(
        xmlCreateMemoryParserCtxt(content.data(), static_cast<int>(content.size())));
    if (!context) {
        reading.error = XmlError{1, 0, "no memory to read the document"};
        return reading;
    }
    xmlCtxtUseOptions(context.get(), PARSE_OPTIONS);
    installHandlers(*context, state);
    {
        const ErrorCapture capture(state);
        xmlParseDocument(context.get());
    }
    reading.document.reset(context->myDoc);
    context->myDoc = nullptr;
    if (!context->wellFormed && !state.first_error) {
        state.first_error = XmlError{1, 0, "the document cannot be read as XML"};
    }
    reading.start_lines = std::move(state.start_lines);
    // Namespace errors leave a well-formed document behind, but it still
    // breaks the rules and is refused like any other.
    if (!state.first_error && !reading.document) {
        state.first_error = XmlError{1, 0, "the document cannot be read as XML"};
    }
    if (state.first_error) {
        reading.error = std::move(state.first_error);
        reading.document.reset();
    }
    return reading;
}

}  // namespace ostrel::skin
