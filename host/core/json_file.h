// JSON files the host reads (state, project, device, parameter sets): a file
// that does not parse is refused with its name, line and column, never with
// the parser's own exception text.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace host {

// Parses `content`, read from `path`. Throws UsageError
// "PATH:LINE:COLUMN: what is wrong" when it is no JSON.
nlohmann::json parseJsonText(const std::string& path, const std::string& content);

// "line L, column C" of a byte offset (0-based) in a text.
std::pair<size_t, size_t> lineAndColumn(const std::string& content, size_t offset);

}  // namespace host
