#include "host/cli/command.h"

#include "host/core/project_file.h"

namespace host {

std::vector<HostCommand>& commandRegistry() {
  static std::vector<HostCommand> registry;
  return registry;
}

const ItemEntry& CommandContext::item(const std::string& name) const {
  std::string bytes;
  try {
    bytes = utf8ToCp1252(name);
  } catch (const std::invalid_argument&) {
    throw UsageError("unknown item '" + name + "'");
  }
  const ItemEntry* entry = session.find(bytes);
  if (entry == nullptr) throw UsageError("unknown item '" + name + "'");
  return *entry;
}

void CommandContext::saveProject() {
  if (!options.projectFile.empty())
    host::saveProject(options.projectFile, session.values(), settings);
}

}  // namespace host
