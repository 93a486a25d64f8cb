/*
 * Splits CSV text into records of cells in one pass, keeping a position and a running line count.
 * A record collects cells until a line feed outside quotes or the end of the text. Quoted and
 * unquoted cells are read by separate loops that share one check at the end of each cell.
 */
#include "host/core/csv_records.h"

namespace host {

std::vector<CsvRecord> csvRecords(const std::string& text) {
  std::vector<CsvRecord> records;
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  size_t line = 1;
  while (pos < text.size()) {
    CsvRecord record;
    record.line = line;
    // Each record starts with one empty cell. So an empty line yields one empty cell, and "a,"
    // yields the cells "a" and "".
    record.cells.emplace_back();
    for (;;) {
      CsvCell& cell = record.cells.back();
      if (pos < text.size() && text[pos] == '"') {
        cell.quoted = true;
        // An unclosed quote is reported at the line where it opened, not where the text ran out.
        const size_t opened = line;
        for (++pos;; ++pos) {
          if (pos >= text.size()) throw CsvError(opened, "a quoted cell is not closed");
          if (text[pos] == '"') {
            // A doubled quote inside quotes adds one quote: "a""b" gives a"b.
            if (pos + 1 < text.size() && text[pos + 1] == '"') {
              cell.text += '"';
              ++pos;
              continue;
            }
            ++pos;
            break;
          }
          // A line break inside quotes stays in the cell text, CR included. It still advances the
          // line count for the records that follow.
          if (text[pos] == '\n') ++line;
          cell.text += text[pos];
        }
      } else {
        for (; pos < text.size() && text[pos] != ',' && text[pos] != '\n'; ++pos) {
          // The CR of a CRLF is skipped, so CRLF ends an unquoted cell like LF does. A lone CR
          // stays in the text.
          if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') continue;
          if (text[pos] == '"') throw CsvError(line, "a quote inside a cell not written in quotes");
          cell.text += text[pos];
        }
      }
      // The end of the cell: a comma, the end of the line or of the text.
      if (pos < text.size() && text[pos] == '\r' && pos + 1 < text.size() &&
          text[pos + 1] == '\n') {
        // Needed for a quoted cell followed by CRLF: without it the CR would reach the throw at
        // the end.
        ++pos;
      }
      // Text without a final line break still closes its last record. Text ending in a line break
      // adds no empty record, because the outer loop stops at the end.
      if (pos >= text.size()) break;
      if (text[pos] == ',') {
        ++pos;
        record.cells.emplace_back();
        continue;
      }
      if (text[pos] == '\n') {
        ++pos;
        ++line;
        break;
      }
      // Only a quoted cell can reach this, with some character after its closing quote.
      throw CsvError(line, "something after the closing quote of a cell");
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace host
