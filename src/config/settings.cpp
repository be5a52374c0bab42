/*
 * Stores settings as an ordered list of key and value pairs, searched from the front.
 */
#include "settings.h"

#include <algorithm>

namespace ostrel::config {

std::string valueText(const Value& value) {
    if (const auto* number = std::get_if<long long>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

// Replacing keeps the entry's place but may change its type. Appending can move the entries, so a
// pointer from find() must not be kept across a call.
void Settings::set(const std::string& key, Value value) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.first == key; });
    if (it != entries_.end()) {
        it->second = std::move(value);
        return;
    }
    entries_.emplace_back(key, std::move(value));
}

const Value* Settings::find(const std::string& key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

long long Settings::integer(const std::string& key, long long fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    // Text is not parsed: a stored "12" yields the fallback.
    if (const auto* number = std::get_if<long long>(value)) return *number;
    return fallback;
}

}  // namespace ostrel::config
