#pragma once

#include <string>

// The texts written from the option table: --help, --version and the manual
// page, so that all three always agree.
namespace ostrel::app {

// The usage line, for --help and at the head of every error.
extern const char* const USAGE;

// The usage, the summary and every option with its help.
std::string helpText();

// "Ostrel VERSION" and a line break, for --version.
std::string versionText();

// The manual page ostrel(1) in roff.
std::string manPage();

}  // namespace ostrel::app
