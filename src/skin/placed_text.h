#pragma once

#include <string>

#include "diagnostics.h"

// How the loader and the skin checker write a remark about a place in a
// skin.xml, so that both say it the same way.
namespace ostrel::skin {

// "<file>:<line>: <element>: <message>", without the line when it is 0 and
// without the element when it is empty.
std::string placedText(const std::string& file, int line, const std::string& element,
                       const std::string& message);

// What a diagnostic says after its place: its message, with "left out: "
// before the reason an element was left out.
std::string diagnosticMessage(const Diagnostic& diagnostic);

}  // namespace ostrel::skin
