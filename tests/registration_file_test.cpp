// The registry export text the module keeps its registration in: layout,
// edits that leave every other key alone, and files it must not touch.
#include <gtest/gtest.h>

#include "host/core/registry_file.h"
#include "module/reg_export_text.h"
#include "support/identity_temp_dir.h"

namespace {

using module::RegExportText;
using module::RegistryValue;
using Type = RegistryValue::Type;

const std::string kParent = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessarin\\PB\\DTMs\\E15";
const std::string kDeviceKey = kParent + "\\Nivaro M/S / NVX 5x/7x / PA / V1.3";

// DLLPATH holds backslashes and double quotes so that the layout test checks their escaping; the
// Dword rows leave the text empty.
const RegistryValue kValues[] = {
    {"DLLPATH", Type::Text, "C:\\dd\\M \"1\".dll"},
    {"Description", Type::Text, "Level (Discrete In)"},
    {"TechnicalDescription", Type::Text, "1:17;5419,2,1"},
    {"BottomBarStyle", Type::Dword, {}, 1},
    {"WriteNotAvailableVariablesToDevice", Type::Dword, {}, 1},
};

// Another module's key, with a value continued over lines, a comment and
// Unix line ends.
const std::string kOtherModules =
    "REGEDIT4\n"
    "\n"
    "; written by hand\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessarin\\PB\\DTMs\\E15\\Other / Device]\n"
    "\"DLLPATH\"=\"/opt/other.so\"\n"
    "\"Blob\"=hex:01,02,\\\n"
    "  03,04\n"
    "@=\"default\"\n"
    "\n";

TEST(RegExportText, NewFileHasTheDeviceKeyBelowItsParentKeys) {
  RegExportText text;
  text.setValues(kDeviceKey, kValues);
  // A file written from scratch uses CRLF line ends, lists every ancestor key as an empty section,
  // and keeps the values in input order; a backslash or quote gets a backslash in front (C:\dd
  // becomes C:\\dd), and dwords are written as eight hex digits.
  EXPECT_EQ(text.bytes(),
            "REGEDIT4\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessarin]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessarin\\PB]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessarin\\PB\\DTMs]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessarin\\PB\\DTMs\\E15]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessarin\\PB\\DTMs\\E15\\Nivaro M/S / NVX 5x/7x / PA / "
            "V1.3]\r\n"
            "\"DLLPATH\"=\"C:\\\\dd\\\\M \\\"1\\\".dll\"\r\n"
            "\"Description\"=\"Level (Discrete In)\"\r\n"
            "\"TechnicalDescription\"=\"1:17;5419,2,1\"\r\n"
            "\"BottomBarStyle\"=dword:00000001\r\n"
            "\"WriteNotAvailableVariablesToDevice\"=dword:00000001\r\n"
            "\r\n");
}

TEST(RegExportText, EditsLeaveOtherKeysByteForByte) {
  auto text = RegExportText::parse(kOtherModules);
  ASSERT_TRUE(text);
  text->setValues(kDeviceKey, kValues);
  const std::string written = text->bytes();
  // The original bytes must survive as an unchanged prefix, so the new keys can only be added
  // after them.
  EXPECT_EQ(written.substr(0, kOtherModules.size()), kOtherModules);
  // Appended lines take the existing file's LF line ends instead of the CRLF used for a new file.
  EXPECT_EQ(written.find('\r'), std::string::npos) << "the file's own line ends are kept";

  auto reread = RegExportText::parse(written);
  ASSERT_TRUE(reread);
  // deleteKey returns true only when it removed the key.
  EXPECT_TRUE(reread->deleteKey(kDeviceKey));
  EXPECT_EQ(reread->bytes().substr(0, kOtherModules.size()), kOtherModules);
  EXPECT_TRUE(reread->hasKey(kParent));
  EXPECT_TRUE(reread->hasKey(kParent + "\\other / device")) << "keys ignore case";
}

TEST(RegExportText, SettingAgainReplacesValuesInPlaceAndKeepsOthers) {
  // The existing value is named "dllpath" in lower case, so it must be matched regardless of case
  // and replaced, not duplicated.
  auto text = RegExportText::parse("REGEDIT4\n\n[" + kDeviceKey +
                                   "]\n\"dllpath\"=\"old\"\n\"Extra\"=\"keep\"\n");
  ASSERT_TRUE(text);
  text->setValues(kDeviceKey, kValues);
  // A second identical call must leave the same result as the first.
  text->setValues(kDeviceKey, kValues);
  const std::string written = text->bytes();
  EXPECT_EQ(written.find("\"old\""), std::string::npos);
  // find equals rfind only when the name appears at most once; the ordering check below rules out
  // zero occurrences.
  EXPECT_EQ(written.find("\"DLLPATH\""), written.rfind("\"DLLPATH\""));
  EXPECT_EQ(written.find("\"BottomBarStyle\""), written.rfind("\"BottomBarStyle\""));
  // The replaced value keeps the old value's place before Extra instead of moving to the end of
  // the key.
  EXPECT_LT(written.find("\"DLLPATH\""), written.find("\"Extra\"=\"keep\""));
  // The key's header must appear only once after both calls.
  EXPECT_EQ(written.find("[" + kDeviceKey + "]"), written.rfind("[" + kDeviceKey + "]"));
}

TEST(RegExportText, DeletesOnlyAKeyWithoutSubkeys) {
  auto text = RegExportText::parse(kOtherModules);
  ASSERT_TRUE(text);
  // Deleting a key that is not there returns false.
  EXPECT_FALSE(text->deleteKey(kDeviceKey)) << "absent";
  // An empty value list still creates the key, here one that already exists.
  text->setValues(kParent, {});
  // The key from kOtherModules lies below the parent, so deleting the parent is refused and the
  // key is kept.
  EXPECT_FALSE(text->deleteKey(kParent)) << "has a device key below it";
  EXPECT_TRUE(text->hasKey(kParent));
}

TEST(RegExportText, RefusesFilesItCannotEditSafely) {
  // In order, these fail for another header, an unknown version, a value before any key, an
  // unclosed bracket, a deletion key, a line that is neither key nor value, and an unterminated
  // name.
  const char* unsafe[] = {
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n",
      "REGEDIT5\n",
      "REGEDIT4\n\"value before any key\"=\"x\"\n",
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\n",
      "REGEDIT4\n\n[-HKEY_LOCAL_MACHINE\\SOFTWARE]\n",
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\nnot a value\n",
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"unterminated=\"x\"\n",
  };
  for (const char* bytes : unsafe) EXPECT_FALSE(RegExportText::parse(bytes)) << bytes;
  // Unlike the inputs above, an empty input is accepted as a text with no keys.
  EXPECT_TRUE(RegExportText::parse("")) << "an empty file holds no keys";
}

// A text with a line break would otherwise split the value's line and could
// forge keys; it is written as the bytes of a text value instead.
TEST(RegExportText, TextsWithLineBreaksCannotForgeKeys) {
  // The text holds a newline followed by a key header line and a value line.
  const std::string forged = "/opt/x\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Forged]\n\"a\"=\"b\"";
  const RegistryValue value[] = {{"DLLPATH", Type::Text, forged}};
  RegExportText text;
  text.setValues(kDeviceKey, value);
  // The value is written as hex(1) bytes separated by commas; the search matches only its first
  // bytes.
  EXPECT_NE(text.bytes().find("\"DLLPATH\"=hex(1):2f,6f,70,74,2f,78,0a,5b"), std::string::npos);

  identity_test::TempDir dir;
  identity_test::writeFile(dir.file("r.reg"), text.bytes());
  // Reading it back with the host's reader checks the result with a separate parser.
  const auto keys = host::readRegistryFile(dir.file("r.reg"));
  ASSERT_TRUE(keys);
  const auto devices = host::deviceModuleKeys(*keys);
  ASSERT_EQ(devices.size(), 1u);
  // The text must come back exactly as it was given, newlines included.
  EXPECT_EQ(devices[0]->value("DLLPATH")->text, forged);
  for (const auto& key : *keys) EXPECT_EQ(key.path.find("Forged"), std::string::npos);
}

}  // namespace
