/*
 * Writes a session's device parameters to a JSON or CSV file and reads such a file back as checked
 * values. Export takes the list from deviceParameters and writes each value in variantJson's
 * one-key form: as a JSON object keyed by UTF-8 name, or as name,type,value rows sorted by name.
 * Import picks a reader by extension, and both readers yield the same Entry list of UTF-8 name,
 * one-key value and location. Every name is then matched to a session item and its value checked,
 * and only after all have passed are they set, so one refused entry leaves the data set untouched.
 */
#include "host/core/parameter_set.h"

#include <algorithm>
#include <cctype>

#include "host/core/atomic_file.h"
#include "host/core/csv_records.h"
#include "host/core/errors.h"
#include "host/core/json_output.h"
#include "host/core/parameter_table.h"
#include "host/core/project_file.h"
#include "host/core/state_file.h"
#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {

namespace {

using nlohmann::json;

constexpr char kFormat[] = "ddhost-parameters";
constexpr int kVersion = 1;
constexpr char kCsvHeader[] = "name,type,value";

// The one-key form's key and its content as CSV cells.
std::pair<std::string, std::string> csvCells(const CDDCommonVariant& value) {
  const json typed = variantJson(value);
  // A null form stands for no value and becomes type "empty" with an empty cell.
  if (typed.is_null()) return {"empty", ""};
  const std::string kind = typed.begin().key();
  const json& content = typed.begin().value();
  if (content.is_string()) {
    // String content is quoted CSV-style with inner quotes doubled: say "hi" becomes "say ""hi""".
    std::string quoted = "\"";
    for (char c : content.get<std::string>())
      quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return {kind, quoted + "\""};
  }
  // Any other content is written as compact JSON text, for example 5, 2.5 or an array.
  return {kind, content.dump()};
}

// A CSV row's value in the one-key form, so that both formats read alike.
json typedFromCsv(const std::string& kind, const std::string& cell, bool quoted) {
  // The quotes set a string apart from a bare cell, so an unquoted string cell is refused even
  // when it is empty.
  if (kind == "string") {
    if (!quoted) throw std::invalid_argument("a string value is written in quotes");
    return {{kind, cell}};
  }
  if (kind == "empty") return json();
  // A real that is no finite number is exported as a quoted "NaN", ...
  if (kind == "double" && quoted) return {{kind, cell}};
  try {
    // Every other kind parses its cell as JSON, so the cell 5 becomes {kind: 5}; the kind name
    // itself is not tested here.
    return {{kind, json::parse(cell)}};
  } catch (const json::out_of_range&) {
    throw std::invalid_argument("'" + cell + "' is beyond every number");
  } catch (const json::exception&) {
    throw std::invalid_argument("'" + cell + "' is no " + kind);
  }
}

struct Entry {
  std::string name;   // UTF-8
  json value;         // one-key form
  std::string where;  // for messages: "FILE" or "FILE:LINE"
};

std::vector<Entry> readJson(const std::string& path, const std::string& text) {
  const json file = parseJsonFile(path, text);
  // The format, the version and a "parameters" object are required in that order; the first that
  // is missing or wrong stops the read with the file's name.
  if (!file.is_object() || !file.contains("format") || file["format"] != kFormat) {
    throw UsageError(path + ": not a ddhost parameter set (\"format\": \"" + kFormat + "\")");
  }
  if (!file.contains("version") || file["version"] != kVersion) {
    throw UsageError(path + ": parameter set version " +
                     (file.contains("version") ? file["version"].dump() : "none") +
                     " is not supported");
  }
  if (!file.contains("parameters") || !file["parameters"].is_object()) {
    throw UsageError(path + ": \"parameters\" is no object");
  }
  std::vector<Entry> entries;
  // Entries follow the object's key order, and each is located by file only, since JSON positions
  // are not kept.
  for (const auto& [name, value] : file["parameters"].items()) {
    entries.push_back({name, value, path});
  }
  return entries;
}

std::vector<Entry> readCsv(const std::string& path, const std::string& text) {
  const auto at = [&path](size_t line) { return path + ":" + std::to_string(line); };
  std::vector<CsvRecord> records;
  try {
    records = csvRecords(text);
  } catch (const CsvError& e) {
    // CSV syntax errors carry their own line and get the file name put in front.
    throw UsageError(at(e.line()) + ": " + e.what());
  }
  if (records.empty())
    throw UsageError(path + ": empty file, no \"" + std::string(kCsvHeader) + "\"");
  const std::vector<CsvCell>& header = records.front().cells;
  // Header cells are compared by text alone, quoted or not.
  if (header.size() != 3 || header[0].text != "name" || header[1].text != "type" ||
      header[2].text != "value") {
    throw UsageError(at(1) + ": the header is not \"" + std::string(kCsvHeader) + "\"");
  }
  std::vector<Entry> entries;
  for (size_t i = 1; i < records.size(); ++i) {
    const CsvRecord& record = records[i];
    const std::vector<CsvCell>& cells = record.cells;
    // A line holding one unquoted empty cell is skipped; a line holding "" is one quoted cell and
    // is refused below for its cell count.
    if (cells.size() == 1 && cells[0].text.empty() && !cells[0].quoted) continue;  // blank line
    try {
      if (cells.size() != 3) throw std::invalid_argument("expected name,type,value");
      entries.push_back({cells[0].text, typedFromCsv(cells[1].text, cells[2].text, cells[2].quoted),
                         at(record.line)});
    } catch (const std::invalid_argument& e) {
      throw UsageError(at(record.line) + ": " + e.what());
    }
  }
  return entries;
}

}  // namespace

ParameterSetFormat parameterSetFormatOf(const std::string& path) {
  // The extension is whatever follows the last dot of the whole path, lowercased: "Set.JSON" is
  // Json, while "dir.csv/file" has the extension "csv/file" and is refused.
  const auto dot = path.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "json") return ParameterSetFormat::Json;
  if (extension == "csv") return ParameterSetFormat::Csv;
  throw UsageError(path + ": a parameter set file ends in .json or .csv");
}

std::string parameterSetText(Session& session, ParameterSetFormat format) {
  const std::vector<const ItemEntry*> parameters = deviceParameters(session);
  if (format == ParameterSetFormat::Json) {
    json values = json::object();
    for (const ItemEntry* entry : parameters) {
      values[cp1252ToUtf8(entry->name)] = variantJson(*session.values().get(entry->name));
    }
    // The JSON object orders keys by UTF-8 text, so the output does not depend on session order;
    // dump(2) plus a newline gives the same bytes for the same data set.
    return json{{"format", kFormat}, {"version", kVersion}, {"parameters", values}}.dump(2) + "\n";
  }
  std::vector<std::string> names;
  for (const ItemEntry* entry : parameters) names.push_back(entry->name);
  // CSV rows are sorted by the Windows-1252 name bytes, before conversion.
  std::sort(names.begin(), names.end());
  std::string text = std::string(kCsvHeader) + "\n";
  for (const std::string& name : names) {
    const auto [kind, cell] = csvCells(*session.values().get(name));
    text += cp1252ToUtf8(name) + "," + kind + "," + cell + "\n";
  }
  return text;
}

size_t exportParameterSet(Session& session, const std::string& path) {
  const std::string text = parameterSetText(session, parameterSetFormatOf(path));
  writeFileAtomically(path, text);
  // The count comes from a second call to deviceParameters, made after the file is written.
  return deviceParameters(session).size();
}

std::vector<std::pair<std::string, CDDCommonVariant>> readParameterSet(Session& session,
                                                                       const std::string& path) {
  const ParameterSetFormat format = parameterSetFormatOf(path);
  const std::optional<std::string> text = readFileIfExists(path);
  if (!text) throw UsageError(path + ": no such file");
  const std::vector<Entry> entries =
      format == ParameterSetFormat::Json ? readJson(path, *text) : readCsv(path, *text);

  // Only these names may be imported, even when the session knows other items.
  std::vector<std::string> allowed;
  for (const ItemEntry* entry : deviceParameters(session)) allowed.push_back(entry->name);
  std::vector<std::pair<std::string, CDDCommonVariant>> checked;
  for (const Entry& entry : entries) {
    std::string name;
    try {
      // A name that does not convert is left empty and is then refused below, unless a device
      // parameter has the empty name.
      name = utf8ToCp1252(entry.name);
    } catch (const std::invalid_argument&) {
    }
    const ItemEntry* item = session.find(name);
    if (item == nullptr || std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      throw UsageError(entry.where + ": '" + entry.name + "' is no device parameter");
    }
    try {
      // An imported value is entered by a person and must be allowed; one
      // the data set already holds (the host's starting value, a value the
      // device reported) changes nothing and is taken as it is.
      const CDDCommonVariant typed = variantFromJson(entry.value);
      const CDDCommonVariant* held = session.values().find(name);
      // Unchanged needs the same type as well as equality, so a value of another type that
      // compares equal still goes through the check.
      const bool unchanged =
          held != nullptr && held->getType() == typed.getType() && *held == typed;
      checked.emplace_back(
          name, unchanged ? typed : checkedValue(session, *item, typed, ValueCheck::Allowed));
    } catch (const std::invalid_argument& e) {
      // Either failure gets the entry's location in front; the loop stops at the first one, before
      // anything is set.
      throw UsageError(entry.where + ": bad value for " + entry.name + ": " + e.what());
    } catch (const UsageError& e) {
      throw UsageError(entry.where + ": " + e.what());
    }
  }
  return checked;
}

std::vector<ValueChange> importParameterSet(Session& session, const std::string& path) {
  const auto checked = readParameterSet(session, path);
  // The snapshot comes before setting, so changesBetween reports only what this import changed.
  const auto before = session.values().all();
  // Setting begins only after every entry has passed readParameterSet's checks.
  for (const auto& [name, value] : checked) session.values().set(name, value);
  return changesBetween(before, session.values().all());
}

}  // namespace host
