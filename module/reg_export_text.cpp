#include "module/reg_export_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ddsdk/regedit4.h"

namespace module {

namespace {

constexpr const char* kHeader = "REGEDIT4";

bool hasLineEnd(const std::string& line) {
  return !line.empty() && line.back() == '\n';
}

std::string content(const std::string& line) {
  size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') --end;
  if (end > 0 && line[end - 1] == '\r') --end;
  return line.substr(0, end);
}

bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || c == '\t'; });
}

std::string lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool samePath(const std::string& a, const std::string& b) {
  return lower(a) == lower(b);
}

bool isBelow(const std::string& path, const std::string& ancestor) {
  return path.size() > ancestor.size() + 1 && path[ancestor.size()] == '\\' &&
         samePath(path.substr(0, ancestor.size()), ancestor);
}

// The name of the value a line sets ("" for the default value "@"), or
// nothing when the line sets no value.
std::optional<std::string> valueName(const std::string& text) {
  if (text.size() >= 2 && text[0] == '@' && text[1] == '=') return std::string();
  if (text.empty() || text[0] != '"') return std::nullopt;
  std::string name;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      name += text[++i];
    } else if (text[i] == '"') {
      if (i + 1 < text.size() && text[i + 1] == '=') return name;
      return std::nullopt;
    } else {
      name += text[i];
    }
  }
  return std::nullopt;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A text that a quoted value can hold: no line breaks or other control
// characters, which would break the file's lines.
bool fitsQuoted(const std::string& text) {
  return std::none_of(text.begin(), text.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::string hexBytes(const std::string& bytes) {
  std::string out;
  char digits[4];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    if (!out.empty()) out += ',';
    out += digits;
  }
  return out;
}

std::string valueLine(const RegistryValue& value) {
  std::string line = quoted(value.name) + "=";
  if (value.type == RegistryValue::Type::Dword) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", value.dword);
    return line + "dword:" + digits;
  }
  if (fitsQuoted(value.text)) return line + quoted(value.text);
  // A text string with its closing zero, in the form the export uses for
  // texts it cannot quote.
  return line + "hex(1):" + hexBytes(value.text + std::string(1, '\0'));
}

}  // namespace

RegExportText::RegExportText() : preamble_{std::string(kHeader) + "\r\n", "\r\n"} {}

std::optional<RegExportText> RegExportText::parse(const std::string& bytes) {
  // The grammar hosts read the file with: what they refuse is never edited.
  // Elements are taken as they are read, no document of the whole file.
  RegExportText text;
  if (bytes.empty()) return text;
  text.preamble_.clear();
  using Element = ddsdk::regedit4::Element;
  const bool parsed = ddsdk::regedit4::parseEach(bytes, nullptr, [&text](const Element& element) {
    if (element.kind == Element::Kind::Header) {
      const std::string& first = element.bytes;
      text.lineEnd_ = first.size() >= 2 && first[first.size() - 2] == '\r' ? "\r\n" : "\n";
    }
    if (element.kind == Element::Kind::Key) {
      text.sections_.push_back(Section{element.path, {element.bytes}});
      return;
    }
    (text.sections_.empty() ? text.preamble_ : text.sections_.back().lines)
        .push_back(element.bytes);
  });
  if (!parsed) return std::nullopt;
  return text;
}

bool RegExportText::hasKey(const std::string& path) const {
  return std::any_of(sections_.begin(), sections_.end(), [&](const Section& s) {
    return samePath(s.path, path) || isBelow(s.path, path);
  });
}

RegExportText::Section* RegExportText::findSection(const std::string& path) {
  for (Section& section : sections_) {
    if (samePath(section.path, path)) return &section;
  }
  return nullptr;
}

RegExportText::Section& RegExportText::appendSection(const std::string& path) {
  // The file's last line must end, and a blank line separates the keys.
  std::vector<std::string>& last = sections_.empty() ? preamble_ : sections_.back().lines;
  if (!hasLineEnd(last.back())) last.back() += lineEnd_;
  if (!isBlank(content(last.back()))) last.push_back(lineEnd_);
  sections_.push_back(Section{path, {"[" + path + "]" + lineEnd_, lineEnd_}});
  return sections_.back();
}

void RegExportText::setValue(Section& section, const RegistryValue& value) {
  const std::string line = valueLine(value) + lineEnd_;
  const std::string wanted = lower(value.name);
  std::vector<std::string>& lines = section.lines;
  size_t lastFilled = 0;
  // Each entry is one logical line (a continued hex value is one entry).
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string c = content(lines[i]);
    const std::optional<std::string> name = valueName(c);
    if (name && lower(*name) == wanted) {
      lines[i] = line;
      return;
    }
    if (!isBlank(c)) lastFilled = i;
  }
  if (!hasLineEnd(lines[lastFilled])) lines[lastFilled] += lineEnd_;
  lines.insert(lines.begin() + static_cast<long>(lastFilled) + 1, line);
}

void RegExportText::setValues(const std::string& path, std::span<const RegistryValue> values) {
  for (size_t pos = path.find('\\'); pos != std::string::npos; pos = path.find('\\', pos + 1)) {
    const std::string ancestor = path.substr(0, pos);
    // The root itself ("HKEY_LOCAL_MACHINE") gets no section of its own.
    if (ancestor.find('\\') != std::string::npos && findSection(ancestor) == nullptr) {
      appendSection(ancestor);
    }
  }
  Section* section = findSection(path);
  if (section == nullptr) section = &appendSection(path);
  for (const RegistryValue& value : values) setValue(*section, value);
}

bool RegExportText::deleteKey(const std::string& path) {
  const bool hasSubkeys = std::any_of(sections_.begin(), sections_.end(),
                                      [&](const Section& s) { return isBelow(s.path, path); });
  if (hasSubkeys || findSection(path) == nullptr) return false;
  std::erase_if(sections_, [&](const Section& s) { return samePath(s.path, path); });
  return true;
}

std::string RegExportText::bytes() const {
  std::string out;
  for (const std::string& line : preamble_) out += line;
  for (const Section& section : sections_) {
    for (const std::string& line : section.lines) out += line;
  }
  return out;
}

}  // namespace module
