// ddhost catalogue: the items as ItemStore received them, and the relation
// sets of the commands.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>
#include <utility>

#include "host/cli/command.h"
#include "host/core/json_output.h"
#include "host/core/text.h"

namespace host {
namespace {

nlohmann::json namesJson(const std::vector<std::string>& names) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& n : names) out.push_back(cp1252ToUtf8(n));
  return out;
}

// "  ID  KIND        NAME": the ID right-aligned in four places, the kind
// left-aligned in ten, the name in UTF-8. Made in a buffer on the stack and
// appended in one piece.
void appendItemLine(std::string& text, long id, std::string_view kind, std::string_view name) {
  constexpr size_t kLongest = 64;  // kind and name bytes a line on the stack holds
  char line[24 + 2 + kLongest + 2 + 3 * kLongest + 1];
  char* at = line;
  char digits[24];
  const size_t idLength =
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, id).ptr - digits);
  const size_t idPad = idLength < 4 ? 4 - idLength : 0;
  const size_t kindPad = (kind.size() < 10 ? 10 - kind.size() : 0) + 2;
  if (kind.size() > kLongest || name.size() > kLongest) {
    text.append(idPad, ' ').append(digits, idLength).append(2, ' ');
    text.append(kind).append(kindPad, ' ');
    appendCp1252AsUtf8(text, name);
    text += '\n';
    return;
  }
  at = std::fill_n(at, idPad, ' ');
  at = std::copy_n(digits, idLength, at);
  at = std::fill_n(at, 2, ' ');
  at = std::copy(kind.begin(), kind.end(), at);
  at = std::fill_n(at, kindPad, ' ');
  for (size_t i = 0; i < name.size();) {
    if (i + 8 <= name.size()) {  // ASCII goes over eight bytes at a time
      uint64_t word;
      std::memcpy(&word, name.data() + i, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        at = std::copy_n(name.data() + i, 8, at);
        i += 8;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(name[i++]);
    if (c < 0x80) {
      *at++ = static_cast<char>(c);
    } else {
      at = cp1252ByteAsUtf8(c, at);
    }
  }
  *at++ = '\n';
  text.append(line, static_cast<size_t>(at - line));
}

// Hands the finished text to the command's output without copying it
// through the stream when nothing was written before it (20 KB that the
// stream would take in growing steps).
void handOver(std::ostringstream& out, std::string&& text) {
  if (out.tellp() != std::streampos(0)) {
    out << text;
    return;
  }
  out.str(std::move(text));
  out.seekp(0, std::ios_base::end);  // what follows is appended
}

int runCatalogue(CommandContext& ctx) {
  const Session& s = ctx.session;
  if (ctx.options.json) {
    nlohmann::json items = nlohmann::json::array();
    for (const ItemEntry& e : s.items()) {
      items.push_back({{"id", e.id}, {"name", cp1252ToUtf8(e.name)}, {"kindCode", e.kindCode}});
    }
    nlohmann::json relations = nlohmann::json::array();
    for (const CommandRelation& r : s.relations()) {
      relations.push_back({{"command", cp1252ToUtf8(r.command)},
                           {"transaction", r.transaction},
                           {"request", namesJson(r.request)},
                           {"reply", namesJson(r.reply)}});
    }
    ctx.out << nlohmann::json{{"items", items}, {"relations", relations}}.dump(2) << "\n";
    return 0;
  }
  // One line per item, written straight into one string: some 480 lines,
  // no stream formatting per field.
  std::string text;
  text.reserve(s.items().size() * 64);
  struct Kind {
    std::string name;
    size_t count = 0;
  };
  std::map<int, Kind> kinds;  // by kind code: each kind's name made once
  Kind* kind = nullptr;       // the previous item's: items of a kind come in runs
  int kindCode = 0;
  for (const ItemEntry& e : s.items()) {
    if (kind == nullptr || e.kindCode != kindCode) {
      kindCode = e.kindCode;
      kind = &kinds[kindCode];
      if (kind->count == 0) kind->name = kindName(kindCode);
    }
    ++kind->count;
    appendItemLine(text, e.id, kind->name, e.name);
  }
  std::map<std::string, size_t> counts;  // by kind name, as the summary lists them
  for (const auto& [code, each] : kinds) counts[each.name] += each.count;
  text.append("\n").append(std::to_string(s.items().size())).append(" items:");
  for (const auto& [name, count] : counts) {
    text.append(" ").append(std::to_string(count)).append(" ").append(name);
  }
  text += '\n';
  handOver(ctx.out, std::move(text));
  return 0;
}

const CommandRegistrar registrar{
    {"catalogue", "list every item of the module", nullptr, runCatalogue}};

}  // namespace
}  // namespace host
