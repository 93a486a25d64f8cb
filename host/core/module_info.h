// Everything a module's information object answers, and where a host finds
// the module's pictures and help file.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/module_loader.h"

namespace host {

// Every answer of a module's information object, asked once (texts in
// UTF-8, paths as moduleInfoJson shows them).
struct ModuleInfo {
  int codeA = 0;
  int manufacturerId = 0;
  int codeB = 0;
  int logoBitmapId = 0;
  std::string vendorName;
  int identNumber = 0;
  int iconId = 0;
  int deviceBitmapId = 0;
  std::string deviceName;
  std::string description;
  int codeC = 0;
  std::string helpFileName;
  std::vector<std::pair<int, std::string>> wellKnownItemNames;  // by code
  std::string propertyNames;
  std::vector<std::pair<int, std::string>> specialItemNames;  // by code
  std::string moduleBasePath;
  std::string dllPath;
  std::string versionCaption;
  std::string versionA;
  std::string versionB;
  std::string technicalDescription;
  std::string creationDate;
  std::map<std::string, std::string> propertyValues;
  std::vector<uint16_t> dataCategories;  // one per item number
  // The module's files by kind (deviceBitmap, helpFile, icon, logoBitmap),
  // each path when the file is there.
  std::map<std::string, std::optional<std::string>> files;
};

ModuleInfo readModuleInfo(ModuleLoader& module);

// One key per operation of the information object (texts in UTF-8), with
// wellKnownItemNames, specialItemNames and propertyValues for the operations
// that take an argument, the dataCategories table and the module's files.
nlohmann::json moduleInfoJson(const ModuleInfo& info);
nlohmann::json moduleInfoJson(ModuleLoader& module);

// The same for people, with the items the host supplies (hostItemsJson).
std::string describeModuleInfo(const ModuleInfo& info, const nlohmann::json& hostItems);

// Where the module's files lie: the pictures at the base path with the
// resource number and kind appended ("<base>.102.ico"), the help file in the
// module's directory.
std::string resourceFilePath(const std::string& basePath, int id, const char* extension);
std::string helpFilePath(const std::string& modulePath, const std::string& helpFileName);

}  // namespace host
