#include <windows.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "host/core/atomic_file.h"

namespace host {

void writeFileAtomically(const std::string& path, const std::string& content) {
  // A name no other writer picks: this process and a counter.
  static unsigned counter = 0;
  const std::string temporary =
      path + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++counter);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      throw std::runtime_error("cannot write " + path);
    }
  }
  if (!MoveFileExA(temporary.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot replace " + path);
  }
}

}  // namespace host
