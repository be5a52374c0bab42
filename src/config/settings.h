#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ostrel::config {

// A setting's value: an integer for keys with a default, text otherwise.
using Value = std::variant<long long, std::string>;

std::string valueText(const Value& value);

// Key-to-value map that keeps the order in which keys were first inserted;
// setting a key that is present replaces its value in place. About fifteen
// entries, so a linear search is the simplest fit.
class Settings final {
public:
    using Entry = std::pair<std::string, Value>;

    void set(const std::string& key, Value value);
    const Value* find(const std::string& key) const;
    bool contains(const std::string& key) const { return find(key) != nullptr; }

    // The integer under `key`, or `fallback` when the key is absent or text.
    long long integer(const std::string& key, long long fallback = 0) const;

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool operator==(const Settings&) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace ostrel::config
