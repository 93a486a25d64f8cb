// ddhost on the built module: info, registration and --device, and the
// files the build puts beside the module (pictures, help page).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "host/core/help_page.h"
#include "support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace {

using nlohmann::json;

using HostRun = shell_run::Result;

// Runs ddhost with the arguments (already quoted for the shell).
HostRun ddhost(const std::string& arguments, const std::string& registry = "") {
  // The registry file is only passed through `DD_REGISTRY_FILE` when one is given. Runs without
  // one use whatever registry ddhost finds by default.
  shell_run::Options options;
  if (!registry.empty()) options.env = {{"DD_REGISTRY_FILE", registry}};
  return shell_run::ddhost(arguments, options);
}

const std::string kDevice = "Nivaro M/S / NVX 5x/7x / PA / V1.3";

// `--json info` must carry every listed key. The counts and single entries below pin the module's
// tables to exact values.
TEST(DdhostInfo, JsonHasEveryAnswer) {
  const HostRun run = ddhost("--json info");
  ASSERT_EQ(run.status, 0);
  const json info = json::parse(run.out);
  for (const char* key : {"codeA",
                          "manufacturerId",
                          "codeB",
                          "logoBitmapId",
                          "vendorName",
                          "identNumber",
                          "iconId",
                          "deviceBitmapId",
                          "deviceName",
                          "description",
                          "codeC",
                          "helpFileName",
                          "wellKnownItemNames",
                          "propertyNames",
                          "propertyValues",
                          "specialItemNames",
                          "moduleBasePath",
                          "dllPath",
                          "versionCaption",
                          "versionA",
                          "versionB",
                          "technicalDescription",
                          "creationDate",
                          "dataCategories"}) {
    EXPECT_TRUE(info.contains(key)) << key;
  }
  EXPECT_EQ(info["deviceName"], kDevice);
  EXPECT_EQ(info["technicalDescription"], "1:17;5419,2,1");
  EXPECT_EQ(info["wellKnownItemNames"].size(), 23u);
  EXPECT_EQ(info["wellKnownItemNames"]["10007"], "DTM_Trend_menu");
  EXPECT_EQ(info["wellKnownItemNames"]["10001"], "");
  EXPECT_EQ(info["specialItemNames"], (json{{"0", "__TSR__CommunicationMenu"},
                                            {"1", "__TSR__BusAddress"},
                                            {"2", "phys_tag_desc"}}));
  EXPECT_EQ(info["propertyNames"], "");
  EXPECT_TRUE(info["propertyValues"].empty());
  ASSERT_EQ(info["dataCategories"].size(), 484u);
  EXPECT_EQ(info["dataCategories"][441], 3);
  EXPECT_EQ(info["dataCategories"][465], 3);
  EXPECT_EQ(info["dataCategories"][466], 0);
  // The build puts every file beside the module, where ddhost finds it.
  for (const char* file : {"icon", "logoBitmap", "deviceBitmap", "helpFile"})
    EXPECT_TRUE(info["files"][file].is_string()) << file;
}

// `dump` nests the same identity under "module".
TEST(DdhostInfo, DumpCarriesTheModulesIdentity) {
  const HostRun run = ddhost("--json dump");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(json::parse(run.out)["module"]["deviceName"], kDevice);
}

// These steps depend on one another through the registry file, so their order matters. `--device`
// fails with status 2 before `register` and again after `unregister`, and also when combined with
// `--module`.
TEST(DdhostRegistry, DeviceOptionFindsTheRegisteredModule) {
  identity_test::TempDir dir;
  const std::string registry = dir.file("machine.reg");
  const std::string device = "--device '" + kDevice + "' ";
  EXPECT_EQ(ddhost(device + "info", registry).status, 2) << "not registered yet";

  ASSERT_EQ(ddhost("register", registry).status, 0);
  const HostRun info = ddhost(device + "--json info", registry);
  ASSERT_EQ(info.status, 0);
  EXPECT_EQ(json::parse(info.out)["deviceName"], kDevice);

  const HostRun devices = ddhost("--json devices", registry);
  ASSERT_EQ(devices.status, 0);
  const json list = json::parse(devices.out)["devices"];
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["name"], kDevice);
  // The listed device's DLLPATH must be the same path that `info` reports as `dllPath`.
  EXPECT_EQ(list[0]["values"]["DLLPATH"], json::parse(info.out)["dllPath"]);
  EXPECT_EQ(list[0]["values"]["BottomBarStyle"], 1);

  EXPECT_EQ(ddhost(device + "--module x info", registry).status, 2);
  ASSERT_EQ(ddhost("unregister", registry).status, 0);
  EXPECT_EQ(ddhost(device + "info", registry).status, 2);
}

// The exports answer 0 even when nothing could be written; ddhost looks at
// the file and reports the failure.
TEST(DdhostRegistry, RegisterReportsAFileThatWasNotWritten) {
  // The registry file is filled with text that is not an export. `register` then exits with 1,
  // `devices` exits with 2, and the file is left byte for byte as it was.
  identity_test::TempDir dir;
  const std::string registry = dir.file("machine.reg");
  identity_test::writeFile(registry, "not a registry export\n");
  EXPECT_EQ(ddhost("register", registry).status, 1);
  EXPECT_EQ(ddhost("devices", registry).status, 2);
  EXPECT_EQ(identity_test::readFile(registry), "not a registry export\n");
}

// Width, height, 8 bits per pixel and 256 colours in the file headers, and a
// file size that matches rows padded to 4 bytes.
TEST(ModulePictures, AreTwoHundredFiftySixColourFilesOfTheirSizes) {
  // Little-endian reads: `u16` joins two bytes, and `u32` joins two `u16` values.
  auto u16 = [](const std::string& b, size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
  };
  auto u32 = [&](const std::string& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; };
  const struct {
    const char* file;
    unsigned width, height;
  } bitmaps[] = {{".103.bmp", 128, 147}, {".104.bmp", 128, 189}};
  for (const auto& b : bitmaps) {
    const std::string bytes =
        identity_test::readFile(DD_BINARY_DIR "/TSRHVPB152b0102M" + std::string(b.file));
    ASSERT_GT(bytes.size(), 54u) << b.file;
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(u32(bytes, 2), bytes.size());
    EXPECT_EQ(u32(bytes, 18), b.width) << b.file;
    EXPECT_EQ(u32(bytes, 22), b.height) << b.file;
    EXPECT_EQ(u16(bytes, 28), 8u) << b.file;
    EXPECT_EQ(u32(bytes, 46), 256u) << b.file;
    // The file header takes 14 bytes, the info header 40 and the 256-entry palette 1024, followed
    // by rows padded to 4 bytes. For 128×147 that is 1078 + 128·147 = 19894 bytes.
    EXPECT_EQ(bytes.size(), 14 + 40 + 1024 + (b.width + 3) / 4 * 4 * b.height) << b.file;
  }
  // An icon file: a 6-byte header and one 16-byte directory entry (22 bytes), then a bitmap info
  // header.
  const std::string icon = identity_test::readFile(DD_BINARY_DIR "/TSRHVPB152b0102M.102.ico");
  ASSERT_GT(icon.size(), 22u + 40u);
  EXPECT_EQ(u16(icon, 2), 1u) << "an icon";
  EXPECT_EQ(u16(icon, 4), 1u) << "one image";
  EXPECT_EQ(static_cast<unsigned char>(icon[6]), 16);
  EXPECT_EQ(static_cast<unsigned char>(icon[7]), 16);
  EXPECT_EQ(u16(icon, 12), 8u);
  // The image's byte count plus the 22 header bytes must equal the file size, so the image fills
  // the rest of the file.
  EXPECT_EQ(u32(icon, 14) + 22, icon.size());
  // The bitmap header's height is 32 for a 16-pixel icon, since it counts both the image and the
  // mask.
  EXPECT_EQ(u32(icon, 22 + 8), 32u) << "image and mask";
}

// This reads the help page the build wrote beside the module.
TEST(HelpPage, DescribesTheDeviceWithLinksToItsEntryMenus) {
  const std::string page = identity_test::readFile(DD_BINARY_DIR "/TSRHVPB152b0102M.html");
  for (const char* expected : {"<title>Nivaro M/S / NVX 5x/7x / PA / V1.3</title>", "Harnveld",
                               "5419 (0x152B)", "<h2>Parameters</h2>", "<h2>Menus</h2>",
                               "href=\"#DTM_Online_menu\"", "<section id=\"DTM_Online_menu\">"}) {
    EXPECT_NE(page.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(page.find("__TSR__"), std::string::npos) << "the converter's own items stay out";
}

// `htmlText` escapes `<`, `>`, `&` and double quotes, and turns a newline into `<br>`.
TEST(HelpPage, TextsCannotBreakTheMarkup) {
  EXPECT_EQ(host::htmlText("a<b> & \"c\"\nd"), "a&lt;b&gt; &amp; &quot;c&quot;<br>d");
}

}  // namespace
