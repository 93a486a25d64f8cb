// ddhost catalogue: the items as ItemStore received them, and the relation
// sets of the commands.
#include <charconv>
#include <map>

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
  // One line per item, "  ID  KIND        NAME", written straight into one
  // string: some 480 lines, no stream formatting per field.
  std::string text;
  text.reserve(s.items().size() * 64);
  std::map<int, size_t> countsByCode;
  for (const ItemEntry& e : s.items()) {
    char id[24];
    const size_t idLength = static_cast<size_t>(std::to_chars(id, id + sizeof id, e.id).ptr - id);
    if (idLength < 4) text.append(4 - idLength, ' ');
    text.append(id, idLength).append("  ");
    const std::string kind = kindName(e.kindCode);
    text += kind;
    if (kind.size() < 10) text.append(10 - kind.size(), ' ');
    text.append("  ");
    appendCp1252AsUtf8(text, e.name);
    text += '\n';
    ++countsByCode[e.kindCode];
  }
  std::map<std::string, size_t> counts;  // by kind name, as the summary lists them
  for (const auto& [code, count] : countsByCode) counts[kindName(code)] += count;
  text.append("\n").append(std::to_string(s.items().size())).append(" items:");
  for (const auto& [kind, count] : counts) {
    text.append(" ").append(std::to_string(count)).append(" ").append(kind);
  }
  text += '\n';
  ctx.out << text;
  return 0;
}

const CommandRegistrar registrar{
    {"catalogue", "list every item of the module", nullptr, runCatalogue}};

}  // namespace
}  // namespace host
