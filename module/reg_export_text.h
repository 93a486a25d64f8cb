// The text of a registry export ("REGEDIT4"), as this platform keeps the
// machine's registry of device modules in a file that a person can read and
// import on Windows. Edits change only the key they name: every other line
// of the file keeps its bytes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "module/registry_writer.h"

namespace module {

class RegExportText {
 public:
  // A new export with no keys.
  RegExportText();
  // The export in `bytes` (an empty file holds no keys), or nothing when the
  // bytes are not an export this code can edit safely.
  static std::optional<RegExportText> parse(const std::string& bytes);

  // Key paths are full paths ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), compared
  // without regard to case as the registry does. A key exists when it or a
  // key below it has a section.
  bool hasKey(const std::string& path) const;
  // Creates the key, and a section for each key above it below the root, and
  // sets the values, replacing values of the same name.
  void setValues(const std::string& path, std::span<const RegistryValue> values);
  // Removes the key's section with its values. False when the key has no
  // section or has keys below it, which stay.
  bool deleteKey(const std::string& path);

  std::string bytes() const;

 private:
  struct Section {
    std::string path;
    // Logical lines, header first, each with its line end(s): a hex value
    // continued over several lines is one entry.
    std::vector<std::string> lines;
  };
  Section* findSection(const std::string& path);
  Section& appendSection(const std::string& path);
  void setValue(Section& section, const RegistryValue& value);

  std::vector<std::string> preamble_;  // "REGEDIT4" and what precedes the keys
  std::vector<Section> sections_;
  std::string lineEnd_ = "\r\n";
};

}  // namespace module
