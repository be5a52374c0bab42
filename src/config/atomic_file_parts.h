#pragma once

#include <filesystem>
#include <string>

// The parts of replaceFileContent (atomic_file.h) that each platform's save
// shares.
namespace ostrel::config {

// A temporary file beside `target` is named prefix + suffix: ".config.txt."
// and six hex digits of `random_bits`.
std::string temporaryPrefix(const std::filesystem::path& target);
std::string temporarySuffix(unsigned random_bits);

// A save killed between creating its temporary file and the rename leaves
// that file behind. Each later save clears those that are old enough that
// no save in progress can still own them.
void removeStaleTemporaries(const std::filesystem::path& target);

}  // namespace ostrel::config
