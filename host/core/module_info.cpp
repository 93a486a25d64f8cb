#include "host/core/module_info.h"

#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>

#include "host/core/text.h"

namespace host {

namespace {

using nlohmann::json;

std::string utf8(const CStrPP& text) {
  return cp1252ToUtf8(text.bytes());
}

// The codes a host asks for: the entry menus and the host's own extensions.
std::vector<int> wellKnownCodes() {
  std::vector<int> codes;
  for (int code = 0; code <= 15; ++code) codes.push_back(code);
  for (int code = 10001; code <= 10007; ++code) codes.push_back(code);
  return codes;
}

json namesByCode(const std::vector<int>& codes, const std::function<CStrPP(int)>& nameOf) {
  json names = json::object();
  for (int code : codes) names[std::to_string(code)] = utf8(nameOf(code));
  return names;
}

// Paths are file-system bytes, UTF-8 on this platform; bytes that are not
// UTF-8 are read as the module's Windows-1252.
bool isUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const size_t length = lead < 0x80         ? 1
                          : (lead >> 5) == 6  ? 2
                          : (lead >> 4) == 14 ? 3
                          : (lead >> 3) == 30 ? 4
                                              : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2) return false;
    }
    i += length;
  }
  return true;
}

std::string pathText(const CStrPP& path) {
  return isUtf8(path.bytes()) ? path.bytes() : utf8(path);
}

// A file's path when it is there, null when not.
json presentFile(const std::string& path) {
  return std::filesystem::exists(path) ? json(pathText(CStrPP(path))) : json(nullptr);
}

json moduleFiles(const std::string& basePath, const std::string& modulePath,
                 const std::string& helpFileName, int iconId, int logoId, int deviceId) {
  return {{"icon", presentFile(resourceFilePath(basePath, iconId, "ico"))},
          {"logoBitmap", presentFile(resourceFilePath(basePath, logoId, "bmp"))},
          {"deviceBitmap", presentFile(resourceFilePath(basePath, deviceId, "bmp"))},
          {"helpFile", presentFile(helpFilePath(modulePath, helpFileName))}};
}

// "0: 0..440, 466..483; 3: 441..465": which item numbers have which category.
std::string categoryRuns(const json& table) {
  std::map<int, std::string> runs;
  for (size_t begin = 0; begin < table.size();) {
    size_t end = begin;
    while (end + 1 < table.size() && table[end + 1] == table[begin]) ++end;
    std::string& text = runs[table[begin].get<int>()];
    text += (text.empty() ? "" : ", ") + std::to_string(begin) +
            (end > begin ? ".." + std::to_string(end) : "");
    begin = end + 1;
  }
  std::string out;
  for (const auto& [category, items] : runs) {
    out += (out.empty() ? "" : "; ") + std::to_string(category) + ": " + items;
  }
  return out;
}

}  // namespace

std::string resourceFilePath(const std::string& basePath, int id, const char* extension) {
  return basePath + "." + std::to_string(id) + "." + extension;
}

std::string helpFilePath(const std::string& modulePath, const std::string& helpFileName) {
  return (std::filesystem::path(modulePath).parent_path() / helpFileName).string();
}

json moduleInfoJson(ModuleLoader& module) {
  std::unique_ptr<ModuleInformationInterface> info(module.getInformation());
  if (!info) throw ModuleLoadError("the module could not create its information object");
  json out = {
      {"codeA", info->GetCodeA()},
      {"manufacturerId", info->GetManufacturerId()},
      {"codeB", info->GetCodeB()},
      {"logoBitmapId", info->GetLogoBitmapId()},
      {"vendorName", utf8(info->GetVendorName())},
      {"identNumber", info->GetIdentNumber()},
      {"iconId", info->GetIconId()},
      {"deviceBitmapId", info->GetDeviceBitmapId()},
      {"deviceName", utf8(info->GetDeviceName())},
      {"description", utf8(info->GetDescription())},
      {"codeC", info->GetCodeC()},
      {"helpFileName", utf8(info->GetHelpFileName())},
      {"wellKnownItemNames",
       namesByCode(wellKnownCodes(), [&](int c) { return info->GetWellKnownItemName(c); })},
      {"propertyNames", utf8(info->GetPropertyNames())},
      {"specialItemNames",
       namesByCode({0, 1, 2}, [&](int c) { return info->GetSpecialItemName(c); })},
      {"moduleBasePath", pathText(info->GetModuleBasePath())},
      {"dllPath", pathText(info->GetDllPath())},
      {"versionCaption", utf8(info->GetVersionCaption())},
      {"versionA", utf8(info->GetVersionA())},
      {"versionB", utf8(info->GetVersionB())},
      {"technicalDescription", utf8(info->GetTechnicalDescription())},
      {"creationDate", utf8(info->GetCreationDate())},
  };
  // The value of every property the module names.
  json values = json::object();
  std::istringstream names(info->GetPropertyNames().bytes());
  for (std::string name; std::getline(names, name, ',');) {
    values[cp1252ToUtf8(name)] = utf8(info->GetPropertyValue(CStrPP(name)));
  }
  out["propertyValues"] = values;

  uint16_t* table = nullptr;
  int32_t count = 0;
  module.getAttributeCalcDataCategory(&table, &count);
  json categories = json::array();
  if (table != nullptr && count > 0) categories = std::vector<uint16_t>(table, table + count);
  out["dataCategories"] = std::move(categories);

  // Paths are bytes on this platform; they are shown as given.
  out["files"] = moduleFiles(info->GetModuleBasePath().bytes(), info->GetDllPath().bytes(),
                             info->GetHelpFileName().bytes(), info->GetIconId(),
                             info->GetLogoBitmapId(), info->GetDeviceBitmapId());
  return out;
}

std::string describeModuleInfo(const json& info) {
  std::ostringstream out;
  auto line = [&out](const std::string& key, const json& value) {
    out << "  " << std::left << std::setw(22) << key
        << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
  };
  out << info["deviceName"].get<std::string>() << "\n";
  const std::pair<const char*, const char*> fields[] = {
      {"code A", "codeA"},
      {"manufacturer id", "manufacturerId"},
      {"code B", "codeB"},
      {"logo bitmap", "logoBitmapId"},
      {"vendor", "vendorName"},
      {"ident number", "identNumber"},
      {"icon", "iconId"},
      {"device bitmap", "deviceBitmapId"},
      {"device name", "deviceName"},
      {"description", "description"},
      {"code C", "codeC"},
      {"help file", "helpFileName"},
      {"property names", "propertyNames"},
      {"module base path", "moduleBasePath"},
      {"module path", "dllPath"},
      {"version caption", "versionCaption"},
      {"version A", "versionA"},
      {"version B", "versionB"},
      {"technical description", "technicalDescription"},
      {"creation date", "creationDate"},
  };
  for (const auto& [label, key] : fields) line(label, info[key]);
  out << "well-known item names\n";
  for (int code : wellKnownCodes()) {
    const json& name = info["wellKnownItemNames"][std::to_string(code)];
    if (!name.get<std::string>().empty()) line(std::to_string(code), name);
  }
  out << "special item names\n";
  for (const auto& [code, name] : info["specialItemNames"].items()) line(code, name);
  if (info.contains("hostItems")) {
    out << "items the host supplies\n";
    for (const auto& [name, item] : info["hostItems"].items()) {
      line(name + " ", item["kind"].get<std::string>() +
                           (item.contains("value") ? " = " + item["value"].begin()->dump() + " (" +
                                                         item["range"].get<std::string>() + ")"
                                                   : ": " + item["items"].dump()));
    }
  }
  out << "properties\n";
  if (info["propertyValues"].empty()) out << "  (none)\n";
  for (const auto& [name, value] : info["propertyValues"].items()) line(name, value);
  out << "data categories\n";
  line(std::to_string(info["dataCategories"].size()) + " items",
       categoryRuns(info["dataCategories"]));
  out << "files\n";
  for (const auto& [kind, path] : info["files"].items()) {
    line(kind, path.is_null() ? json("(missing)") : path);
  }
  return out.str();
}

}  // namespace host
