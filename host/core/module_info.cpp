/*
 * Reads every answer of a loaded module's information object into a ModuleInfo, then renders that
 * record either as JSON (moduleInfoJson) or as aligned text (describeModuleInfo). readModuleInfo
 * owns the object it gets from the module's GetInformation export. It converts each text answer
 * from Windows-1252 to UTF-8, asks the per-code names for fixed code lists, splits the
 * comma-separated property names to ask each value, copies the data-category table and checks
 * which picture and help files exist. Path answers go through pathText, so bytes that are already
 * UTF-8 pass unchanged. Both output forms work only from the ModuleInfo, so the module is asked
 * once per read.
 */
#include "host/core/module_info.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>

#include "host/core/text.h"

namespace host {

namespace {

using nlohmann::json;

// Every text answer of the module passes through here, with the CStrPP's raw bytes read as
// Windows-1252.
std::string utf8(const CStrPP& text) {
  return cp1252ToUtf8(text.bytes());
}

// The codes a host asks for: the entry menus and the host's own extensions.
std::vector<int> wellKnownCodes() {
  std::vector<int> codes;
  // Codes 0 through 15 and then 10001 through 10007, 23 codes in all; askNames keeps this order.
  for (int code = 0; code <= 15; ++code) codes.push_back(code);
  for (int code = 10001; code <= 10007; ++code) codes.push_back(code);
  return codes;
}

json namesByCode(const std::vector<std::pair<int, std::string>>& names) {
  json out = json::object();
  // Keys are the codes as decimal text, so the JSON object orders them as strings: "10" sorts
  // before "2". A duplicate code keeps its last name.
  for (const auto& [code, name] : names) out[std::to_string(code)] = name;
  return out;
}

std::vector<std::pair<int, std::string>> askNames(const std::vector<int>& codes,
                                                  const std::function<CStrPP(int)>& nameOf) {
  std::vector<std::pair<int, std::string>> names;
  names.reserve(codes.size());
  // Each code is asked once, in the given order, and an empty answer is kept as an empty name;
  // describeModuleInfo leaves those out of its well-known names.
  for (int code : codes) names.emplace_back(code, utf8(nameOf(code)));
  return names;
}

// Paths are file-system bytes, UTF-8 on this platform; bytes that are not
// UTF-8 are read as the module's Windows-1252.
bool isUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // The lead byte fixes the sequence length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives
    // 3, 11110xxx gives 4. Any other lead, such as a stray continuation byte 10xxxxxx, gives 0 and
    // fails. For 0xC3 the top three bits are 110, so the length is 2.
    const size_t length = lead < 0x80         ? 1
                          : (lead >> 5) == 6  ? 2
                          : (lead >> 4) == 14 ? 3
                          : (lead >> 3) == 30 ? 4
                                              : 0;
    // A sequence cut off by the end of the string fails as well; only the bit patterns of lead and
    // continuation bytes are tested.
    if (length == 0 || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      // Each continuation byte must have its top two bits equal to binary 10, which is 2.
      if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2) return false;
    }
    i += length;
  }
  return true;
}

std::string pathText(const CStrPP& path) {
  // Valid UTF-8 is returned byte for byte; otherwise the whole path is converted from
  // Windows-1252. An empty path counts as valid and comes back empty.
  return isUtf8(path.bytes()) ? path.bytes() : utf8(path);
}

// A file's path when it is there.
std::optional<std::string> presentFile(const std::string& path) {
  // Existence is tested on the raw byte path; only the returned text is converted.
  if (!std::filesystem::exists(path)) return std::nullopt;
  return pathText(CStrPP(path));
}

// "0: 0..440, 466..483; 3: 441..465": which item numbers have which category.
std::string categoryRuns(const std::vector<uint16_t>& table) {
  std::map<int, std::string> runs;
  // Walks the table in maximal runs of equal categories and appends each run to its category's
  // text. For {0, 0, 3, 3, 0}, category 0 gets "0..1, 4" and category 3 gets "2..3".
  for (size_t begin = 0; begin < table.size();) {
    size_t end = begin;
    while (end + 1 < table.size() && table[end + 1] == table[begin]) ++end;
    std::string& text = runs[table[begin]];
    // A one-item run is written as its number alone, a longer run as first..last.
    text += (text.empty() ? "" : ", ") + std::to_string(begin) +
            (end > begin ? ".." + std::to_string(end) : "");
    begin = end + 1;
  }
  std::string out;
  // The map orders categories numerically, so the example gives "0: 0..1, 4; 3: 2..3". An empty
  // table gives an empty string.
  for (const auto& [category, items] : runs) {
    out += (out.empty() ? "" : "; ") + std::to_string(category) + ": " + items;
  }
  return out;
}

// "  key<padded to 22>value": one line of the description.
void appendLine(std::string& out, std::string_view key, std::string_view value) {
  constexpr size_t kKeyWidth = 22;
  out += "  ";
  out += key;
  // Padding counts bytes. Keys of 22 bytes or more get none, so the value follows the key
  // directly; "technical description" is 21 bytes and keeps one space.
  if (key.size() < kKeyWidth) out.append(kKeyWidth - key.size(), ' ');
  out += value;
  out += '\n';
}

void appendLine(std::string& out, std::string_view key, int value) {
  appendLine(out, key, std::to_string(value));
}

}  // namespace

// Base "dir/mod", id 102 and "ico" give "dir/mod.102.ico"; the id is appended whatever its value,
// 0 included.
std::string resourceFilePath(const std::string& basePath, int id, const char* extension) {
  return basePath + "." + std::to_string(id) + "." + extension;
}

std::string helpFilePath(const std::string& modulePath, const std::string& helpFileName) {
  // The help file name is joined to the module file's directory; an absolute help file name
  // replaces the directory, as std::filesystem's operator/ does.
  return (std::filesystem::path(modulePath).parent_path() / helpFileName).string();
}

ModuleInfo readModuleInfo(ModuleLoader& module) {
  // The unique_ptr owns the information object and deletes it when this function returns or
  // throws.
  std::unique_ptr<ModuleInformationInterface> object(module.getInformation());
  if (!object) throw ModuleLoadError("the module could not create its information object");
  ModuleInformationInterface& info = *object;
  ModuleInfo out;
  out.codeA = info.GetCodeA();
  out.manufacturerId = info.GetManufacturerId();
  out.codeB = info.GetCodeB();
  out.logoBitmapId = info.GetLogoBitmapId();
  out.vendorName = utf8(info.GetVendorName());
  out.identNumber = info.GetIdentNumber();
  out.iconId = info.GetIconId();
  out.deviceBitmapId = info.GetDeviceBitmapId();
  out.deviceName = utf8(info.GetDeviceName());
  out.description = utf8(info.GetDescription());
  out.codeC = info.GetCodeC();
  // The raw answers for the help file name, property names, base path and DLL path are kept beside
  // their converted forms, because the file checks and the property split below need the module's
  // own bytes.
  const CStrPP helpFileName = info.GetHelpFileName();
  out.helpFileName = utf8(helpFileName);
  out.wellKnownItemNames =
      askNames(wellKnownCodes(), [&](int c) { return info.GetWellKnownItemName(c); });
  const CStrPP propertyNames = info.GetPropertyNames();
  out.propertyNames = utf8(propertyNames);
  // Special item names are asked only for codes 0, 1 and 2.
  out.specialItemNames = askNames({0, 1, 2}, [&](int c) { return info.GetSpecialItemName(c); });
  const CStrPP basePath = info.GetModuleBasePath();
  out.moduleBasePath = pathText(basePath);
  const CStrPP dllPath = info.GetDllPath();
  out.dllPath = pathText(dllPath);
  out.versionCaption = utf8(info.GetVersionCaption());
  out.versionA = utf8(info.GetVersionA());
  out.versionB = utf8(info.GetVersionB());
  out.technicalDescription = utf8(info.GetTechnicalDescription());
  out.creationDate = utf8(info.GetCreationDate());
  // The value of every property the module names.
  std::istringstream names(propertyNames.bytes());
  // The list is split on raw bytes, and each piece, spaces included, goes back unchanged as the
  // property's name; a repeated name overwrites the earlier value. A trailing comma adds no empty
  // name, because getline stops at the end of input.
  for (std::string name; std::getline(names, name, ',');) {
    out.propertyValues[cp1252ToUtf8(name)] = utf8(info.GetPropertyValue(CStrPP(name)));
  }

  uint16_t* table = nullptr;
  int32_t count = 0;
  // The export fills a pointer and a count; the table is copied only when the pointer is set and
  // the count is positive, otherwise dataCategories stays empty.
  module.getAttributeCalcDataCategory(&table, &count);
  if (table != nullptr && count > 0) out.dataCategories.assign(table, table + count);

  // Paths are bytes on this platform; they are shown as given.
  out.files = {
      {"icon", presentFile(resourceFilePath(basePath.bytes(), out.iconId, "ico"))},
      {"logoBitmap", presentFile(resourceFilePath(basePath.bytes(), out.logoBitmapId, "bmp"))},
      {"deviceBitmap", presentFile(resourceFilePath(basePath.bytes(), out.deviceBitmapId, "bmp"))},
      {"helpFile", presentFile(helpFilePath(dllPath.bytes(), helpFileName.bytes()))}};
  return out;
}

json moduleInfoJson(const ModuleInfo& info) {
  json files = json::object();
  // A missing file becomes JSON null rather than being left out, so every kind appears as a key.
  for (const auto& [kind, path] : info.files) files[kind] = path ? json(*path) : json(nullptr);
  // The object's keys are stored sorted by the library, not in the order listed here.
  return {
      {"codeA", info.codeA},
      {"manufacturerId", info.manufacturerId},
      {"codeB", info.codeB},
      {"logoBitmapId", info.logoBitmapId},
      {"vendorName", info.vendorName},
      {"identNumber", info.identNumber},
      {"iconId", info.iconId},
      {"deviceBitmapId", info.deviceBitmapId},
      {"deviceName", info.deviceName},
      {"description", info.description},
      {"codeC", info.codeC},
      {"helpFileName", info.helpFileName},
      {"wellKnownItemNames", namesByCode(info.wellKnownItemNames)},
      {"propertyNames", info.propertyNames},
      {"specialItemNames", namesByCode(info.specialItemNames)},
      {"moduleBasePath", info.moduleBasePath},
      {"dllPath", info.dllPath},
      {"versionCaption", info.versionCaption},
      {"versionA", info.versionA},
      {"versionB", info.versionB},
      {"technicalDescription", info.technicalDescription},
      {"creationDate", info.creationDate},
      {"propertyValues", json(info.propertyValues)},
      {"dataCategories", json(info.dataCategories)},
      {"files", std::move(files)},
  };
}

json moduleInfoJson(ModuleLoader& module) {
  // The module is read anew on each call.
  return moduleInfoJson(readModuleInfo(module));
}

std::string describeModuleInfo(const ModuleInfo& info, const json& hostItems) {
  std::string out;
  out.reserve(2048);
  out += info.deviceName;
  out += '\n';
  appendLine(out, "code A", info.codeA);
  appendLine(out, "manufacturer id", info.manufacturerId);
  appendLine(out, "code B", info.codeB);
  appendLine(out, "logo bitmap", info.logoBitmapId);
  appendLine(out, "vendor", info.vendorName);
  appendLine(out, "ident number", info.identNumber);
  appendLine(out, "icon", info.iconId);
  appendLine(out, "device bitmap", info.deviceBitmapId);
  appendLine(out, "device name", info.deviceName);
  appendLine(out, "description", info.description);
  appendLine(out, "code C", info.codeC);
  appendLine(out, "help file", info.helpFileName);
  appendLine(out, "property names", info.propertyNames);
  appendLine(out, "module base path", info.moduleBasePath);
  appendLine(out, "module path", info.dllPath);
  appendLine(out, "version caption", info.versionCaption);
  appendLine(out, "version A", info.versionA);
  appendLine(out, "version B", info.versionB);
  appendLine(out, "technical description", info.technicalDescription);
  appendLine(out, "creation date", info.creationDate);
  out += "well-known item names\n";
  for (const auto& [code, name] : info.wellKnownItemNames) {
    // Codes without a name are left out of the text, though the JSON form keeps them as empty
    // strings.
    if (!name.empty()) appendLine(out, std::to_string(code), name);
  }
  // In the order of their codes' texts, as the JSON form keeps them.
  std::map<std::string, std::string> special;
  for (const auto& [code, name] : info.specialItemNames) special[std::to_string(code)] = name;
  out += "special item names\n";
  for (const auto& [code, name] : special) appendLine(out, code, name);
  out += "items the host supplies\n";
  // Each host item needs "kind". One with "value" also needs a "range" text and shows the first
  // element of its value (the value itself when it is a scalar); any other item needs "items",
  // which are dumped whole. at() throws when a key is missing.
  for (const auto& [name, item] : hostItems.items()) {
    appendLine(out, name + " ",
               item.at("kind").get<std::string>() +
                   (item.contains("value") ? " = " + item.at("value").begin()->dump() + " (" +
                                                 item.at("range").get<std::string>() + ")"
                                           : ": " + item.at("items").dump()));
  }
  out += "properties\n";
  // An empty property map prints "(none)", and the loop below then adds nothing.
  if (info.propertyValues.empty()) out += "  (none)\n";
  for (const auto& [name, value] : info.propertyValues) appendLine(out, name, value);
  out += "data categories\n";
  // The count and the runs, for example "5 items" followed by "0: 0..1, 4; 3: 2..3".
  appendLine(out, std::to_string(info.dataCategories.size()) + " items",
             categoryRuns(info.dataCategories));
  out += "files\n";
  // Kinds print in map order: deviceBitmap, helpFile, icon, logoBitmap.
  for (const auto& [kind, path] : info.files) appendLine(out, kind, path ? *path : "(missing)");
  return out;
}

}  // namespace host
