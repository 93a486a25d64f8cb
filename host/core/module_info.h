// Everything a module's information object answers, and where a host finds
// the module's pictures and help file.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "host/core/module_loader.h"

namespace host {

// One key per operation of the information object (texts in UTF-8), with
// wellKnownItemNames, specialItemNames and propertyValues for the operations
// that take an argument, the dataCategories table and the module's files.
nlohmann::json moduleInfoJson(ModuleLoader& module);

// The same for people.
std::string describeModuleInfo(const nlohmann::json& info);

// Where the module's files lie: the pictures at the base path with the
// resource number and kind appended ("<base>.102.ico"), the help file in the
// module's directory.
std::string resourceFilePath(const std::string& basePath, int id, const char* extension);
std::string helpFilePath(const std::string& modulePath, const std::string& helpFileName);

}  // namespace host
