/*
 * Holds the command registry and the helpers that commands share through CommandContext. Item
 * lookup turns a command-line name into CP-1252 before asking the session. Saving goes to the
 * plant data set and the project file. closestCommand ranks the registered names by edit distance
 * for the unknown-command message. The registry and the plant opener are function-local statics,
 * so registrars in other files can add to them during static initialisation in any order.
 */
#include "host/cli/command.h"

#include <algorithm>

#include "host/core/project_file.h"

namespace host {

std::vector<HostCommand>& commandRegistry() {
  static std::vector<HostCommand> registry;
  return registry;
}

const ItemEntry& CommandContext::item(const std::string& name) const {
  std::string bytes;
  try {
    // A name with no CP-1252 form can name no item, so it is reported as unknown, just like a name
    // the session lacks.
    bytes = utf8ToCp1252(name);
  } catch (const std::invalid_argument&) {
    throw UsageError("unknown item '" + name + "'");
  }
  const ItemEntry* entry = session.find(bytes);
  if (entry == nullptr) throw UsageError("unknown item '" + name + "'");
  return *entry;
}

PlantDataSetOpener& plantDataSetOpener() {
  static PlantDataSetOpener opener;
  return opener;
}

void CommandContext::recordContact(const DeviceContact& contact) {
  if (dataSet) dataSet->save(session.values(), settings, source, &contact);
}

void CommandContext::saveProject(const DeviceContact* contact) {
  if (dataSet) {
    dataSet->save(session.values(), settings, source, contact);
    projectSaved = true;
  }
  // The plant data set and the project file are each saved when present; runCommand refuses
  // --plant together with --project.
  if (options.projectFile.empty()) return;
  host::saveProjectIfChanged(options.projectFile, session.values(), settings, projectAsLoaded);
  projectSaved = true;
}

}  // namespace host

namespace host {

namespace {

// Levenshtein distance kept in one rolling row: row[j] is the distance from a's first i characters
// to b's first j, and `diagonal` carries the previous row's row[j-1]. For example, "vaild" against
// "valid" gives 2.
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string closestCommand(const std::string& typed) {
  std::string best;
  size_t bestDistance = 3;  // more edits than that is another word
  for (const HostCommand& command : commandRegistry()) {
    // A typed prefix of at least 3 characters counts as distance 1, so "pla" picks "plant". Names
    // 3 or more edits away are never offered, and on a tie the first registered name wins.
    const bool prefix = typed.size() >= 3 && command.name.rfind(typed, 0) == 0;
    const size_t distance = prefix ? 1 : editDistance(typed, command.name);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = command.name;
    }
  }
  return best;
}

}  // namespace host
