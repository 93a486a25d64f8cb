// The host's one way to write a file: the content goes to a unique temporary
// file in the same folder, is flushed to disk, and replaces the old file by
// a rename, so a reader sees either the old or the new file, never half of
// one.
#pragma once

#include <string>

namespace host {

// Throws std::runtime_error naming the file when any step fails; the old
// file is then left as it was and no temporary file remains.
void writeFileAtomically(const std::string& path, const std::string& content);

}  // namespace host
