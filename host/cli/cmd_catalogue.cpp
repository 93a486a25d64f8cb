// ddhost catalogue: the items as ItemStore received them, and the relation
// sets of the commands.
#include <iomanip>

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
  std::map<std::string, int> counts;
  for (const ItemEntry& e : s.items()) {
    ctx.out << std::right << std::setw(4) << e.id << "  " << std::left << std::setw(10)
            << kindName(e.kindCode) << "  " << cp1252ToUtf8(e.name) << "\n";
    ++counts[kindName(e.kindCode)];
  }
  ctx.out << "\n" << s.items().size() << " items:";
  for (const auto& [kind, count] : counts) ctx.out << " " << count << " " << kind;
  ctx.out << "\n";
  return 0;
}

const CommandRegistrar registrar{
    {"catalogue", "list every item of the module", nullptr, runCatalogue}};

}  // namespace
}  // namespace host
