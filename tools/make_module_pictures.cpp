// Draws the module's pictures as 256-colour Windows files beside the module:
//   <base>.102.ico  16 x 16   the maker's logo
//   <base>.103.bmp  128 x 147 the logo picture
//   <base>.104.bmp  128 x 189 the device, a vibronic level switch, with "INFO"
// Usage: make_module_pictures BASE_PATH
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// A fixed palette: the 6x6x6 colour cube, then 40 greys.
std::array<Rgb, 256> makePalette() {
  std::array<Rgb, 256> palette{};
  int i = 0;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette[i++] = {static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                        static_cast<uint8_t>(b * 51)};
  for (int k = 0; i < 256; ++i, ++k) {
    const auto v = static_cast<uint8_t>(8 + k * 6);
    palette[i] = {v, v, v};
  }
  return palette;
}
const std::array<Rgb, 256> kPalette = makePalette();

// The nearest cube colour; enough for flat drawings.
uint8_t colour(int r, int g, int b) {
  auto step = [](int v) { return (v + 25) / 51; };
  return static_cast<uint8_t>(step(r) * 36 + step(g) * 6 + step(b));
}

const uint8_t kWhite = colour(255, 255, 255);
const uint8_t kNavy = colour(0, 51, 102);
const uint8_t kSky = colour(204, 229, 255);
const uint8_t kSteel = colour(153, 153, 153);
const uint8_t kLightSteel = colour(204, 204, 204);
const uint8_t kDarkSteel = colour(102, 102, 102);
const uint8_t kRed = colour(204, 0, 0);

// 5 x 7 capitals for the words drawn here; one row per byte, bit 4 leftmost.
struct Glyph {
  char letter;
  std::array<uint8_t, 7> rows;
};
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
};

class Canvas {
 public:
  Canvas(int width, int height, uint8_t background)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), background) {}
  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
      pixels_[static_cast<size_t>(y * width_ + x)] = c;
  }
  void rect(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) set(i, j, c);
  }
  void disc(int cx, int cy, int radius, uint8_t c) {
    for (int j = -radius; j <= radius; ++j)
      for (int i = -radius; i <= radius; ++i)
        if (i * i + j * j <= radius * radius) set(cx + i, cy + j, c);
  }
  // The word in the 5 x 7 font, each dot `scale` pixels, centred on cx.
  void text(const std::string& word, int cx, int y, int scale, uint8_t c) {
    const int advance = 6 * scale;
    int x = cx - (static_cast<int>(word.size()) * advance - scale) / 2;
    for (char letter : word) {
      for (const Glyph& glyph : kFont) {
        if (glyph.letter != letter) continue;
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (glyph.rows[static_cast<size_t>(row)] & (0x10 >> col))
              rect(x + col * scale, y + row * scale, scale, scale, c);
      }
      x += advance;
    }
  }
  // Text with a one-dot outline so it reads on any background.
  void outlinedText(const std::string& word, int cx, int y, int scale, uint8_t c, uint8_t outline) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) text(word, cx + dx * 2, y + dy * 2, scale, outline);
    text(word, cx, y, scale, c);
  }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// The maker's mark: a white "H" on a navy disc.
void drawMark(Canvas& canvas, int cx, int cy, int radius) {
  canvas.disc(cx, cy, radius, kNavy);
  const int stem = std::max(1, radius / 4);
  const int height = radius;
  canvas.rect(cx - radius / 2, cy - height / 2 - 1, stem, height + 2, kWhite);
  canvas.rect(cx + radius / 2 - stem + 1, cy - height / 2 - 1, stem, height + 2, kWhite);
  canvas.rect(cx - radius / 2, cy - stem / 2, radius, stem, kWhite);
}

Canvas logoIcon() {
  Canvas c(16, 16, kWhite);
  drawMark(c, 7, 7, 7);
  return c;
}

Canvas logoPicture() {
  Canvas c(128, 147, kWhite);
  drawMark(c, 64, 56, 44);
  c.text("HARNVELD", 64, 118, 2, kNavy);
  return c;
}

// Head housing with cover, neck, thread and the two tines of the fork.
Canvas devicePicture() {
  Canvas c(128, 189, kSky);
  c.rect(30, 14, 68, 10, kDarkSteel);   // cover
  c.rect(26, 24, 76, 46, kSteel);       // housing
  c.rect(32, 30, 64, 34, kLightSteel);  // nameplate
  c.rect(102, 40, 12, 14, kDarkSteel);  // cable gland
  c.rect(54, 70, 20, 40, kSteel);       // neck
  c.rect(46, 110, 36, 14, kDarkSteel);  // hexagon of the process connection
  for (int y = 124; y < 136; y += 3) c.rect(50, y, 28, 2, kSteel);  // thread
  c.rect(52, 136, 24, 6, kSteel);                                   // membrane
  c.rect(52, 142, 8, 38, kLightSteel);                              // tines
  c.rect(68, 142, 8, 38, kLightSteel);
  c.rect(52, 178, 8, 3, kDarkSteel);
  c.rect(68, 178, 8, 3, kDarkSteel);
  drawMark(c, 44, 47, 8);
  c.outlinedText("INFO", 64, 80, 4, kRed, kWhite);
  return c;
}

void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// The bitmap's header, palette and rows bottom-up, each padded to 4 bytes;
// `heightInHeader` is twice the height inside an icon.
std::string dib(const Canvas& c, int heightInHeader, const std::string& extraRows = {}) {
  const int stride = (c.width() + 3) / 4 * 4;
  std::string out;
  put32(out, 40);
  put32(out, static_cast<uint32_t>(c.width()));
  put32(out, static_cast<uint32_t>(heightInHeader));
  put16(out, 1);
  put16(out, 8);
  put32(out, 0);
  put32(out, static_cast<uint32_t>(stride * c.height()) + static_cast<uint32_t>(extraRows.size()));
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 256);
  put32(out, 0);
  for (const Rgb& rgb : kPalette) {
    out += static_cast<char>(rgb.b);
    out += static_cast<char>(rgb.g);
    out += static_cast<char>(rgb.r);
    out += '\0';
  }
  for (int y = c.height() - 1; y >= 0; --y) {
    for (int x = 0; x < stride; ++x) out += static_cast<char>(x < c.width() ? c.at(x, y) : 0);
  }
  return out + extraRows;
}

std::string bmpFile(const Canvas& c) {
  const std::string body = dib(c, c.height());
  std::string out = "BM";
  put32(out, static_cast<uint32_t>(14 + body.size()));
  put32(out, 0);
  put32(out, 14 + 40 + 256 * 4);
  return out + body;
}

std::string icoFile(const Canvas& c) {
  // An all-clear AND mask: every pixel of the icon is drawn.
  const int maskStride = ((c.width() + 31) / 32) * 4;
  const std::string image =
      dib(c, 2 * c.height(), std::string(static_cast<size_t>(maskStride * c.height()), '\0'));
  std::string out;
  put16(out, 0);
  put16(out, 1);  // an icon
  put16(out, 1);  // one image
  out += static_cast<char>(c.width());
  out += static_cast<char>(c.height());
  out += '\0';  // 256 colours
  out += '\0';
  put16(out, 1);
  put16(out, 8);
  put32(out, static_cast<uint32_t>(image.size()));
  put32(out, 6 + 16);
  return out + image;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_module_pictures BASE_PATH\n";
    return 2;
  }
  const std::string base = argv[1];
  const bool written = writeFile(base + ".102.ico", icoFile(logoIcon())) &&
                       writeFile(base + ".103.bmp", bmpFile(logoPicture())) &&
                       writeFile(base + ".104.bmp", bmpFile(devicePicture()));
  if (!written) {
    std::cerr << "make_module_pictures: cannot write beside " << base << "\n";
    return 1;
  }
  return 0;
}
