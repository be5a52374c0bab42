#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "settings.h"

namespace ostrel::config {

// Raised by convType for a value text that does not convert to its key's kind.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by saveAll when the file cannot be written; the previous file is
// left untouched.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings store: key=value lines in one text file. It keeps nothing in
// memory; every read parses the whole file again and every write rewrites it
// whole, so a change made by hand is seen by the next read.
class Config final {
public:
    enum class Kind { Integer, Text };

    Config(std::string filename, Settings defaults);

    // The value text converted to the kind of the key's default; text for a
    // key without a default. Throws ConversionError.
    Value convType(const std::string& key, const std::string& text) const;

    // Every default, overlaid with what the file holds.
    Settings loadAll() const;

    // The value of `key`, or the empty text when neither a default nor the
    // file has it.
    Value load(const std::string& key) const;

    // Merges `values` over loadAll() and replaces the file atomically: the new
    // content goes to a temporary file that is renamed over the old one, so a
    // crash or a full disk never leaves a half-written file. Throws SaveError.
    void saveAll(const Settings& values) const;
    void save(const std::string& key, const Value& value) const;

    const std::string& filename() const { return filename_; }
    const Settings& defaults() const { return defaults_; }

private:
    std::string filename_;
    Settings defaults_;
    std::map<std::string, Kind> types_;
};

// The program's defaults, in the order in which they are written.
Settings programDefaults();

}  // namespace ostrel::config
