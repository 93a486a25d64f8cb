// ddhost info: who the module is, as its information object answers.
#include "host/cli/command.h"
#include "host/core/host_items.h"
#include "host/core/module_info.h"

namespace host {
namespace {

int runInfo(CommandContext& ctx) {
  const ModuleInfo info = readModuleInfo(ctx.session.module());
  if (!ctx.options.json) {
    ctx.out << describeModuleInfo(info, hostItemsJson(ctx.settings));
    return 0;
  }
  nlohmann::json document = moduleInfoJson(info);
  document["hostItems"] = hostItemsJson(ctx.settings);
  ctx.out << document.dump(2) << "\n";
  return 0;
}

const CommandRegistrar registrar{
    {"info", "show every answer of the module's information object", nullptr, runInfo}};

}  // namespace
}  // namespace host
