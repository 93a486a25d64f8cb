// The module's resources, looked up the way a host finds them: by number, in
// language 1031 (German, Germany). The pictures must be the ones the Linux
// build places beside its module; the build copies them beside this program.
#include <fstream>
#include <iterator>

#include "tests/windows/loaded_dll.h"

namespace {

// The language id 1031, in which every lookup below searches.
const WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// A pointer into the loaded module's image plus the resource size; it is usable only while the
// module stays loaded.
struct ResourceBytes {
  const BYTE* data = nullptr;
  DWORD size = 0;
};

// The lookup is by type and number in German only; a missing resource fails the test through
// CHECK.
ResourceBytes resource(HMODULE module, LPCSTR type, int id) {
  HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), kGerman);
  CHECK(found != nullptr);
  return {static_cast<const BYTE*>(LockResource(LoadResource(module, found))),
          SizeofResource(module, found)};
}

// Reads the whole file programDirectory\TSRHVPB152b0102M.<id>.<extension> as bytes; a file that
// cannot be opened fails the test.
std::string pictureFile(int id, const char* extension) {
  const std::string path =
      wintest::programDirectory() + "\\TSRHVPB152b0102M." + std::to_string(id) + "." + extension;
  std::ifstream in(path, std::ios::binary);
  CHECK(in.good());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

#pragma pack(push, 2)
// One picture of an icon: its header in a resource group and in an .ico file.
struct IconGroupEntry {
  // With 2-byte packing this is 14 bytes, the size of a group-resource entry, whose last field
  // names the RT_ICON resource.
  BYTE width, height, colourCount, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD iconId;
};
// The first 12 bytes are the same, but the last field is a DWORD offset into the .ico file, giving
// 16 bytes.
struct IconFileEntry {
  BYTE width, height, colourCount, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  DWORD offset;
};
#pragma pack(pop)

}  // namespace

WIN_TEST(Resources, BitmapsAreTheLinuxPicturesAt256Colours) {
  wintest::LoadedDll module(wintest::moduleBesideProgram());
  const struct {
    int id;
    LONG width, height;
  } bitmaps[] = {{103, 128, 147}, {104, 128, 189}};
  for (const auto& expected : bitmaps) {
    const ResourceBytes bitmap = resource(module.handle(), RT_BITMAP, expected.id);
    // A bitmap resource begins directly with BITMAPINFOHEADER.
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bitmap.data);
    CHECK_EQ(header->biWidth, expected.width);
    CHECK_EQ(header->biHeight, expected.height);
    // 8 bits per pixel, which means a 256-colour palette.
    CHECK_EQ(header->biBitCount, 8);
    // A bitmap resource is the .bmp file without its file header.
    const std::string file = pictureFile(expected.id, "bmp");
    // Dropping the file's 14-byte BITMAPFILEHEADER must leave the resource byte for byte.
    CHECK_EQ(file.substr(sizeof(BITMAPFILEHEADER)),
             std::string(reinterpret_cast<const char*>(bitmap.data), bitmap.size));
  }
}

WIN_TEST(Resources, IconGroupHoldsTheLinuxIcon) {
  wintest::LoadedDll module(wintest::moduleBesideProgram());
  const ResourceBytes group = resource(module.handle(), RT_GROUP_ICON, 102);
  const auto* header = reinterpret_cast<const WORD*>(group.data);  // reserved, type, count
  // The third header word is the image count, and exactly one image is expected.
  CHECK_EQ(header[2], 1);
  // The entries follow the 6-byte header.
  const auto* entry = reinterpret_cast<const IconGroupEntry*>(group.data + 3 * sizeof(WORD));
  CHECK_EQ(int(entry->width), 16);
  CHECK_EQ(int(entry->height), 16);
  CHECK_EQ(entry->bitCount, 8);

  // The image is found through the entry's iconId, which the code does not assume to be 102.
  HRSRC image = FindResourceA(module.handle(), MAKEINTRESOURCEA(entry->iconId), RT_ICON);
  CHECK(image != nullptr);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module.handle(), image)));
  const std::string file = pictureFile(102, "ico");
  IconFileEntry fileEntry;
  // The one directory entry of the .ico file also starts at byte 6; copying it out avoids reading
  // an unaligned struct in place.
  file.copy(reinterpret_cast<char*>(&fileEntry), sizeof fileEntry, 3 * sizeof(WORD));
  // The image bytes at the file's offset, for the entry's length, must equal the RT_ICON resource.
  CHECK_EQ(file.substr(fileEntry.offset, fileEntry.bytes),
           std::string(bytes, SizeofResource(module.handle(), image)));
}

WIN_TEST(Resources, NoPictureUnderNumber101) {
  wintest::LoadedDll module(wintest::moduleBesideProgram());
  CHECK(FindResourceA(module.handle(), MAKEINTRESOURCEA(101), RT_GROUP_ICON) == nullptr);
  CHECK(FindResourceA(module.handle(), MAKEINTRESOURCEA(101), RT_BITMAP) == nullptr);
}

WIN_TEST(Resources, StringTableHoldsTheMakerInCapitals) {
  wintest::LoadedDll module(wintest::moduleBesideProgram());
  // Strings are stored in blocks of 16; entry 1000 lies in block 1000 / 16 + 1.
  resource(module.handle(), RT_STRING, 1000 / 16 + 1);
  char text[64] = {};
  // LoadStringA returns the number of characters copied without the terminator: 8 for "HARNVELD".
  CHECK_EQ(LoadStringA(module.handle(), 1000, text, sizeof text), 8);
  CHECK_EQ(std::string(text), "HARNVELD");
}

WIN_TEST(Resources, VersionResource) {
  wintest::LoadedDll module(wintest::moduleBesideProgram());
  resource(module.handle(), RT_VERSION, 1);
  const std::string path = wintest::moduleBesideProgram();
  // The size is 0 when the file has no version information, which the next check catches.
  std::string block(GetFileVersionInfoSizeA(path.c_str(), nullptr), '\0');
  CHECK(!block.empty());
  CHECK(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));

  void* value = nullptr;
  UINT size = 0;
  CHECK(VerQueryValueA(block.data(), "\\", &value, &size));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  CHECK_EQ(fixed->dwFileVersionMS, DWORD(1 << 16 | 5));
  CHECK_EQ(fixed->dwFileVersionLS, DWORD(153 << 16 | 348));
  CHECK_EQ(fixed->dwProductVersionMS, DWORD(1 << 16 | 5));
  CHECK_EQ(fixed->dwProductVersionLS, DWORD(153 << 16 | 348));

  CHECK(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &size));
  // The first word of the translation pair is the language, 1031.
  CHECK_EQ(*static_cast<const WORD*>(value), 1031);

  const std::pair<const char*, const char*> texts[] = {
      {"FileDescription", "TSRPBAttrCalc"},
      {"ProductName", "Tessarin generated DTM"},
      {"FileVersion", "1.5.153.348"},
      {"ProductVersion", "1.5.153.348"},
  };
  for (const auto& [name, text] : texts) {
    // The block name is the language 0407 (1031 in hex) followed by code page 04E4 (1252).
    const std::string query = std::string("\\StringFileInfo\\040704E4\\") + name;
    CHECK(VerQueryValueA(block.data(), query.c_str(), &value, &size));
    CHECK_EQ(std::string(static_cast<const char*>(value)), text);
  }
}
