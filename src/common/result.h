#pragma once

#include <string>
#include <utility>

// The one form of an operation that can fail: a result the caller must look
// at, carrying the message. On failure `error` is the whole message the user
// reads (naming the file and the reason); on success it is empty and
// `value` holds what the operation made:
//
//     return common::success(std::move(writer));
//     return {.error = "Unable to create the recording " + path};
//
// Nothing in src/ throws.
namespace ostrel::common {

template <typename T = void>
struct [[nodiscard]] Result {
    T value{};
    std::string error;

    bool ok() const { return error.empty(); }
};

template <>
struct [[nodiscard]] Result<void> {
    std::string error;

    bool ok() const { return error.empty(); }
};

// A successful result carrying `value`.
template <typename T>
Result<T> success(T value) {
    Result<T> result;
    result.value = std::move(value);
    return result;
}

}  // namespace ostrel::common
