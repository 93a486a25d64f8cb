// The page's files (host/web/page/), built into the binary: the server
// hands out nothing else as a static file.
#pragma once

#include <cstddef>
#include <string_view>

namespace host::web {

struct EmbeddedAsset {
  std::string_view path;  // "/app.js"
  std::string_view contentType;
  const unsigned char* data;
  std::size_t size;
};

// The asset at exactly that path, or nullptr.
const EmbeddedAsset* findAsset(std::string_view path);

}  // namespace host::web
