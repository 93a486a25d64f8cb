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
  const auto at = [&](size_t offset) {
    const auto [line, column] = lineAndColumn(content, offset);
    return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
  };
  // The parser takes a NUL byte for the end of the input and would accept
  // whatever follows it; a NUL byte is never part of a JSON text.
  if (const size_t nul = content.find('\0'); nul != std::string::npos) {
    throw UsageError(at(nul) + "no JSON: a NUL byte");
  }
  try {
    return nlohmann::json::parse(content);
  } catch (const nlohmann::json::parse_error& e) {
    // byte is 1-based: the character that could not be taken.
    throw UsageError(at(e.byte > 0 ? e.byte - 1 : 0) + "no JSON: " + reasonOf(e.what()));
  } catch (const nlohmann::json::exception& e) {
    // Numbers beyond a double and the like: the parser gives no position,
    // but names the number ("number overflow parsing '1e400'").
    const std::string reason = reasonOf(e.what());
    const size_t open = reason.find('\'');
    const size_t close = reason.rfind('\'');
    if (open != std::string::npos && close > open + 1) {
      const size_t found = content.find(reason.substr(open + 1, close - open - 1));
      if (found != std::string::npos)
        throw UsageError(at(found) + "no JSON the host can read: " + reason);
    }
    throw UsageError(path + ": no JSON the host can read: " + reason);
  }
}

}  // namespace host
