// CSV text as spreadsheets and the parameter set export write it: records
// end at a line break (LF or CRLF) outside quotes; a cell in quotes holds
// commas, line breaks and doubled quotes (""), so a text with a line break
// is one cell of one record that spans lines.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

struct CsvCell {
  std::string text;
  bool quoted = false;  // written in quotes
};

struct CsvRecord {
  size_t line = 0;  // 1-based line of the file the record starts on
  std::vector<CsvCell> cells;
};

// A text that is no CSV: the line (1-based) where the fault is and what it is.
class CsvError : public std::runtime_error {
 public:
  CsvError(size_t line, const std::string& what) : std::runtime_error(what), line_(line) {}
  size_t line() const { return line_; }

 private:
  size_t line_;
};

// Every record of the text in order, a leading UTF-8 byte order mark
// skipped. A line holding nothing is a record of one empty cell. Throws
// CsvError for a quoted cell that is not closed, something between a
// closing quote and the end of its cell, or a quote inside a cell that does
// not start with one.
std::vector<CsvRecord> csvRecords(const std::string& text);

}  // namespace host
