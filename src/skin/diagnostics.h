#pragma once

#include <functional>
#include <string>

#include "common/console.h"

// What the loader has to say about a skin.xml. Each warning line and each
// element it leaves out goes, with its place in the document, to a sink the
// caller passes in: start-up prints the warnings, the skin checker reports
// everything.
namespace ostrel::skin {

struct Diagnostic {
    enum class Kind {
        warning,   // `message` is the console line start-up prints
        left_out,  // `message` says why the element (or, without one, the skin) was not loaded
        ignored,   // `message` names a value that was not understood and had no effect
    };
    Kind kind = Kind::warning;
    std::string file;     // the skin.xml as given to the loader
    int line = 0;         // 1-based line of the element; 0 for the whole document
    std::string element;  // e.g. button "a"; empty for the whole document
    std::string message;
};

using DiagnosticSink = std::function<void(const Diagnostic&)>;

// The console printer: each warning's line on `output`, nothing else.
DiagnosticSink printWarnings(const common::Output& output);

// One diagnostic as the skin checker writes it:
// "<file>:<line>: <element>: <message>", without the parts it lacks, and
// "left out: " before the reason an element was left out.
std::string diagnosticText(const Diagnostic& diagnostic);

// How a diagnostic names an element: its tag and name in quotes ("stick"
// takes "xname/yname"), else the tag and its image, else the tag alone.
std::string elementLabel(const std::string& tag, const std::string* name, const std::string* image);

// One element's place in the document and the sink its diagnostics go to.
class ElementReport final {
public:
    ElementReport(const DiagnosticSink& sink, std::string file, int line, std::string element);

    void warn(std::string line_text) const;
    void leaveOut(std::string reason) const;
    void ignore(std::string what) const;
    int line() const { return line_; }

private:
    void send(Diagnostic::Kind kind, std::string message) const;

    const DiagnosticSink& sink_;
    std::string file_;
    int line_;
    std::string element_;
};

}  // namespace ostrel::skin
