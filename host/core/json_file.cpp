#include "host/core/json_file.h"

#include "host/core/errors.h"

namespace host {

std::pair<size_t, size_t> lineAndColumn(const std::string& content, size_t offset) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < offset && i < content.size(); ++i) {
    if (content[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

namespace {

// The parser's reason without its "[json.exception...] parse error at ...:"
// prefix.
std::string reasonOf(const std::string& message) {
  const size_t colon = message.find(": ");
  if (colon != std::string::npos) return message.substr(colon + 2);
  const size_t tag = message.rfind("] ", message.find(']'));
  return tag == std::string::npos ? message : message.substr(tag + 2);
}

}  // namespace

nlohmann::json parseJsonText(const std::string& path, const std::string& content) {
  try {
    return nlohmann::json::parse(content);
  } catch (const nlohmann::json::parse_error& e) {
    // byte is 1-based: the character that could not be taken.
    const auto [line, column] = lineAndColumn(content, e.byte > 0 ? e.byte - 1 : 0);
    throw UsageError(path + ":" + std::to_string(line) + ":" + std::to_string(column) +
                     ": no JSON: " + reasonOf(e.what()));
  } catch (const nlohmann::json::exception& e) {
    // Numbers beyond a double and the like: no position from the parser.
    throw UsageError(path + ": no JSON the host can read: " + reasonOf(e.what()));
  }
}

}  // namespace host
