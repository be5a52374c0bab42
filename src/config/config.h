#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "setting_table.h"
#include "settings.h"
#include "text_file.h"

namespace ostrel::config {

// What a save did: the program's result form with warnings. On failure
// `error` names the file and the reason, and the file is as it was before
// the save.
struct [[nodiscard]] SaveResult : common::Result<> {
    std::vector<std::string> warnings;  // things the user should know even on success
};

// The settings store: key=value lines in one text file. It keeps nothing in
// memory; every read parses the whole file again and every write rewrites it
// whole, so a change made by hand is seen by the next read. Nothing here
// prints or throws: saves return what happened.
class Config final {
public:
    enum class Kind { Integer, Text };

    Config(std::string filename, Settings defaults);

    // The value text converted to the kind of the key's default; text for a
    // key without a default. Nothing when an integer key's text is no integer.
    std::optional<Value> convType(const std::string& key, const std::string& text) const;

    // Every default, overlaid with what the file holds.
    Settings loadAll() const;

    // The value of `key`, or the empty text when neither a default nor the
    // file has it.
    Value load(const std::string& key) const;

    // Merges `values` over what the file holds and replaces the file's
    // content (replaceFileContent: atomic, keeping its permission bits and
    // links). Keys not in `values` keep their text exactly as the file had
    // it; values are written byte for byte, whatever their encoding. A value
    // holding a line break is refused. A file that exists but cannot be read
    // is first renamed to config.txt.bad, with a warning, instead of being
    // lost; a folder or other special file in its place is never replaced.
    SaveResult saveAll(const Settings& values) const;
    SaveResult save(const std::string& key, const Value& value) const;

    const std::string& filename() const { return filename_; }
    const Settings& defaults() const { return defaults_; }

private:
    // The defaults' texts overlaid with the file's, every value as text.
    Settings textsOf(const FileRead& read) const;

    std::string filename_;
    Settings defaults_;
    std::map<std::string, Kind> types_;
};

}  // namespace ostrel::config
