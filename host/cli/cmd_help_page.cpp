// ddhost help-page: the device's help page as HTML, made from what the
// module says. The build writes it beside the module under the module's
// help file name.
#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/core/atomic_file.h"
#include "host/core/help_page.h"
#include "host/core/module_info.h"

namespace host {
namespace {

std::string outputFile;

int runHelpPage(CommandContext& ctx) {
  const std::string page =
      helpPageHtml(ctx.session, moduleInfoJson(ctx.session.module()), ctx.options.language);
  if (outputFile.empty()) {
    ctx.out << page;
    return 0;
  }
  writeFileAtomically(outputFile, page);
  return 0;
}

const CommandRegistrar registrar{
    {"help-page", "write the device's help page (HTML)",
     [](CLI::App& sub) { sub.add_option("--output,-o", outputFile, "the file to write"); },
     runHelpPage}};

}  // namespace
}  // namespace host
