// The parameters every PA block begins with, relative indices 0 to 7: block
// header, static revision, tag, strategy, alert key, target mode, mode and
// alarm summary. They differ from block to block only in the block and the
// target modes it permits.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "device/parameter_row.h"

namespace pa {

inline constexpr std::size_t kStandardRowCount = 8;

std::array<ParameterRow, kStandardRowCount> standardBlockRows(Block block,
                                                              std::span<const long> targetModes);

// A block's whole table: the standard rows, then its own from relative 8 on.
template <std::size_t N>
std::array<ParameterRow, kStandardRowCount + N> withStandardRows(Block block,
                                                                 std::span<const long> targetModes,
                                                                 const ParameterRow (&own)[N]) {
  std::array<ParameterRow, kStandardRowCount + N> rows{};
  const auto standard = standardBlockRows(block, targetModes);
  std::copy(standard.begin(), standard.end(), rows.begin());
  std::copy(std::begin(own), std::end(own), rows.begin() + kStandardRowCount);
  return rows;
}

}  // namespace pa
