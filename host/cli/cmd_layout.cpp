// ddhost layout [COMMAND...]: the byte layout of the parameters the named
// commands (all commands without names) transfer, from the variable sizes
// the module calculates.
#include <iomanip>

#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/core/record_layout.h"
#include "host/core/text.h"

namespace host {
namespace {

// Positional and optional; when empty, every command of the module is laid out.
std::vector<std::string> names;

// For example, mask 3 gives "0x03"; setw pads to at least two digits and does not cut longer
// masks.
std::string hexMask(long mask) {
  std::ostringstream out;
  out << "0x" << std::uppercase << std::hex << std::setw(2) << std::setfill('0') << mask;
  return out.str();
}

nlohmann::json layoutJson(const ItemEntry& command, const RecordLayout& layout) {
  nlohmann::json fields = nlohmann::json::array();
  for (const RecordField& f : layout.fields) {
    fields.push_back({{"variable", cp1252ToUtf8(f.variable)},
                      {"offset", f.offset},
                      {"size", f.size},
                      {"mask", f.mask}});
  }
  return {{"command", cp1252ToUtf8(command.name)}, {"length", layout.length}, {"fields", fields}};
}

void printLayout(std::ostream& out, const ItemEntry& command, const RecordLayout& layout) {
  out << cp1252ToUtf8(command.name) << ": " << layout.length << " bytes\n";
  out << "  offset  size  mask  variable\n";
  for (const RecordField& f : layout.fields) {
    // A field with mask 0 leaves the mask column blank.
    out << "  " << std::right << std::setw(6) << f.offset << "  " << std::setw(4) << f.size << "  "
        << std::left << std::setw(4) << (f.mask != 0 ? hexMask(f.mask) : "") << "  "
        << cp1252ToUtf8(f.variable) << "\n";
  }
}

int runLayout(CommandContext& ctx) {
  std::vector<const ItemEntry*> commands;
  // Every named item must exist and be a command, otherwise a UsageError is thrown before any
  // layout is computed.
  for (const std::string& name : names) {
    const ItemEntry& entry = ctx.item(name);
    if (entry.kindCode != DDKIND_COMMAND) throw UsageError("'" + name + "' is not a command");
    commands.push_back(&entry);
  }
  // Without names, commands are taken in the catalogue's item order.
  if (names.empty()) {
    for (const ItemEntry& entry : ctx.session.items()) {
      if (entry.kindCode == DDKIND_COMMAND) commands.push_back(&entry);
    }
  }
  nlohmann::json array = nlohmann::json::array();
  for (size_t i = 0; i < commands.size(); ++i) {
    RecordLayout layout;
    try {
      // The error is thrown again with the command's name in front, which stops the listing. Text
      // layouts already written stay in the output, while JSON output prints nothing because the
      // array is written only at the end.
      layout = recordLayout(ctx.session, *commands[i]);
    } catch (const RecordLayoutError& e) {
      throw RecordLayoutError(cp1252ToUtf8(commands[i]->name) + ": " + e.what());
    }
    if (ctx.options.json) {
      array.push_back(layoutJson(*commands[i], layout));
    } else {
      // Layouts in the text output are separated by a blank line.
      if (i > 0) ctx.out << "\n";
      printLayout(ctx.out, *commands[i], layout);
    }
  }
  if (ctx.options.json) ctx.out << array.dump(2) << "\n";
  return 0;
}

const CommandRegistrar registrar{
    {"layout", "show the byte layout of the parameters the named commands transfer",
     [](CLI::App& sub) { sub.add_option("names", names, "command names (default: all)"); },
     runLayout}};

}  // namespace
}  // namespace host
