// ddhost plant history [TAG] [--since T] [--csv]: every change on record,
// oldest first.
#include <nlohmann/json.hpp>

#include "host/cli/command_options.h"
#include "host/cli/plant/plant_command.h"

namespace host {
namespace {

// Filled by the history subcommand's options; an empty `tag` or `since` means no filter.
std::string tag;
std::string since;
bool csv = false;

// Stored values are JSON text and appear in the output as JSON. Text that does not parse is kept
// as a plain string, and an absent value becomes null.
nlohmann::json valueJson(const std::optional<std::string>& value) {
  if (!value) return nullptr;
  nlohmann::json parsed = nlohmann::json::parse(*value, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json(*value) : parsed;
}

nlohmann::json textJson(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// A CSV field: quoted, with "" for a quote inside; nothing for none.
std::string csvField(const std::optional<std::string>& text) {
  if (!text) return {};
  std::string field = "\"";
  for (const char c : *text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

// A row without a parameter is a device-level event. Otherwise a changed value shows as, for
// example, "P: 4 -> 5", with "(none)" where a side is missing.
std::string humanLine(const plant::HistoryRow& row) {
  std::string line = row.at + "  " + row.user + "  " + row.tag + "  " + row.source + "  ";
  if (!row.parameter) {
    line += row.source == "plant remove" ? "device removed" : "device";
  } else {
    line += *row.parameter + ": " + (row.oldValue ? shownStoredValue(*row.oldValue) : "(none)") +
            " -> " + (row.newValue ? shownStoredValue(*row.newValue) : "(none)");
  }
  // The bus command and its answer are appended only when the row records a command.
  if (row.command) line += "  [" + *row.command + ": " + row.answer.value_or("no answer") + "]";
  return line;
}

int runHistory(CommandContext& ctx, plant::PlantStore& store) {
  // The two formats are mutually exclusive because they would share one stream.
  if (csv && ctx.options.json) throw UsageError("plant history: --json or --csv, not both");
  std::optional<std::string> which;
  if (!tag.empty()) {
    // The tag and the --since time are validated before any output starts.
    plant::checkTag(tag);
    which = tag;
  }
  std::optional<std::string> earliest;
  if (!since.empty()) earliest = plant::sinceFromText(since);
  // Any number of rows: spooled, not held.
  std::ostream& out = ctx.largeOut();
  bool first = true;
  if (ctx.options.json) out << "[";
  // The header matches the field order below; "at" is written unquoted, while every other field
  // goes through csvField.
  if (csv) out << "at,user,tag,parameter,old,new,source,command,answer\n";
  // Rows arrive one at a time and are written straight out, in any of the three formats.
  store.history(which, earliest, [&](const plant::HistoryRow& row) {
    if (ctx.options.json) {
      const nlohmann::json entry = {{"at", row.at},
                                    {"user", row.user},
                                    {"tag", row.tag},
                                    {"parameter", textJson(row.parameter)},
                                    {"old", valueJson(row.oldValue)},
                                    {"new", valueJson(row.newValue)},
                                    {"source", row.source},
                                    {"command", textJson(row.command)},
                                    {"answer", textJson(row.answer)}};
      out << (first ? "\n  " : ",\n  ") << entry.dump();
    } else if (csv) {
      out << row.at << "," << csvField(row.user) << "," << csvField(row.tag) << ","
          << csvField(row.parameter) << "," << csvField(row.oldValue) << ","
          << csvField(row.newValue) << "," << csvField(row.source) << "," << csvField(row.command)
          << "," << csvField(row.answer) << "\n";
    } else {
      out << humanLine(row) << "\n";
    }
    // `first` matters only to the JSON separators.
    first = false;
  });
  // An empty history gives "[]" on one line.
  if (ctx.options.json) out << (first ? "]\n" : "\n]\n");
  return 0;
}

const PlantSubcommandRegistrar registrar{
    {"history", "every change on record, oldest first: [TAG] [--since T] [--csv]",
     [](CLI::App& sub) {
       sub.add_option("tag", tag, "only this device's history");
       sub.add_option("--since", since, "from this UTC time on: 2026-05-01 or 2026-05-01T08:30:00");
       sub.add_flag("--csv", csv, "comma-separated values with a header line");
     },
     runHistory}};

}  // namespace
}  // namespace host
