#pragma once

#include <string>

#include "common/result.h"

namespace ostrel::config {

// Replaces the content of the file at `path` with `content`, keeping what the
// user set up around it:
// - a symbolic link stays a link: its final target is what gets replaced;
// - an existing file keeps its permission bits (and its owner and group
//   where the process may set them); a new file gets 0666 less the umask;
// - the content goes to a temporary file beside the target that is renamed
//   over it, so a crash or a full disk never leaves a half-written file;
// - where the folder refuses a new file but the file itself is writable
//   (a read-only folder), the file is rewritten in place instead.
// The error names `path`; on failure the old file is left as it was and no
// temporary file remains.
common::Result<> replaceFileContent(const std::string& path, const std::string& content);

// The file a chain of symbolic links at `path` ends at (which need not
// exist); `path` itself when it is no link. Relative link targets are taken
// from the link's folder.
std::string finalLinkTarget(const std::string& path);

}  // namespace ostrel::config
