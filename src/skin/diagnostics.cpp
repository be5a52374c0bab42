/*
 * Turns what happens to one element into Diagnostic values and those into text. An ElementReport
 * holds the element's place, and each of its three reporting methods passes through send, which
 * adds that place and calls the sink. The text functions work on the finished Diagnostic.
 */
#include "diagnostics.h"

#include "placed_text.h"

namespace ostrel::skin {

DiagnosticSink printWarnings(const common::Output& output) {
    // Captures `output` by reference, so it must outlive the returned sink.
    return [&output](const Diagnostic& diagnostic) {
        if (diagnostic.kind == Diagnostic::Kind::warning) output.print(diagnostic.message);
    };
}

std::string diagnosticText(const Diagnostic& diagnostic) {
    return placedText(diagnostic.file, diagnostic.line, diagnostic.element,
                      diagnosticMessage(diagnostic));
}

std::string diagnosticMessage(const Diagnostic& diagnostic) {
    // Without an element the message stands alone, unprefixed.
    if (diagnostic.kind == Diagnostic::Kind::left_out && !diagnostic.element.empty()) {
        return "left out: " + diagnostic.message;
    }
    return diagnostic.message;
}

std::string placedText(const std::string& file, int line, const std::string& element,
                       const std::string& message) {
    std::string text = file;
    if (line > 0) text.append(":").append(std::to_string(line));
    text.append(": ");
    if (!element.empty()) text.append(element).append(": ");
    return text.append(message);
}

std::string elementLabel(const std::string& tag, const std::string* name,
                         const std::string* image) {
    if (name) return tag + " \"" + *name + "\"";
    if (image) return tag + " with image \"" + *image + "\"";
    return tag;
}

// Only a reference to `sink` is kept, so the sink must outlive the report.
ElementReport::ElementReport(const DiagnosticSink& sink, std::string file, int line,
                             std::string element)
    : sink_(sink), file_(std::move(file)), line_(line), element_(std::move(element)) {}

void ElementReport::warn(std::string line_text) const {
    send(Diagnostic::Kind::warning, std::move(line_text));
}

void ElementReport::leaveOut(std::string reason) const {
    send(Diagnostic::Kind::left_out, std::move(reason));
}

void ElementReport::ignore(std::string what) const {
    send(Diagnostic::Kind::ignored, std::move(what));
}

void ElementReport::send(Diagnostic::Kind kind, std::string message) const {
    // Calling an empty std::function would throw, so without a sink the diagnostic is dropped.
    if (sink_) sink_({kind, file_, line_, element_, std::move(message)});
}

}  // namespace ostrel::skin
