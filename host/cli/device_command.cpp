#include "host/cli/device_command.h"

#include <iostream>
#include <stdexcept>

#include "host/core/terminal_text.h"
#include "host/core/text.h"

namespace host {

LocalDevice openLocalDevice(const CommandContext& ctx) {
  try {
    return LocalDevice(ctx.options.deviceFile);
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  }
}

void printReports(const CommandContext& ctx, std::size_t first) {
  const std::vector<std::string>& reports = ctx.session.reports();
  for (std::size_t i = first; i < reports.size(); ++i) {
    std::cerr << "ddhost: " << escapedControls(cp1252ToUtf8(reports[i]), LineBreaks::Escaped)
              << "\n";
  }
}

}  // namespace host
