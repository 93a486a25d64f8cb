// The registry export grammar and the module's editor on arbitrary bytes:
// what the grammar accepts the editor keeps byte for byte, and what the
// editor writes after an edit the grammar accepts again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ddsdk/regedit4.h"
#include "module/reg_export_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto document = ddsdk::regedit4::parse(bytes);
  auto text = module::RegExportText::parse(bytes);
  if (document.has_value() != text.has_value()) std::abort();
  if (!text) return 0;
  if (!bytes.empty() && text->bytes() != bytes) std::abort();

  const module::RegistryValue values[] = {
      {"DLLPATH", module::RegistryValue::Type::Text, "/opt/m \"1\"\\x.so"},
      {"Odd", module::RegistryValue::Type::Text, std::string("a\nb\0c", 5)},
      {"Flag", module::RegistryValue::Type::Dword, {}, 7},
  };
  text->setValues("HKEY_LOCAL_MACHINE\\SOFTWARE\\Fuzz\\Device", values);
  if (!ddsdk::regedit4::parse(text->bytes())) std::abort();
  text->deleteKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Fuzz\\Device");
  if (!ddsdk::regedit4::parse(text->bytes())) std::abort();
  return 0;
}
