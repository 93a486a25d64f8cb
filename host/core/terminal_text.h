// Text from files, the command line and the device, made safe to print for
// a person: a control character (a terminal's escape sequence starts with
// one) is shown as an escape, never sent to the terminal raw.
//
//   "TAG\x1B[2J" -> TAG\x1B[2J     "A\nB" -> A\nB     U+009D -> \u009D
#pragma once

#include <string>
#include <string_view>

namespace host {

enum class LineBreaks { Escaped, Kept };

// The UTF-8 text with C0 controls and DEL as \n, \r, \t or \xHH and C1
// controls (U+0080..U+009F) as \uHHHH. Line breaks and tabs are kept with
// LineBreaks::Kept (for whole outputs, whose lines they end); a text that
// must stay on its line escapes them.
std::string escapedControls(std::string_view text, LineBreaks lineBreaks);
// The same in place: a text with nothing to escape is left as it is, not
// copied (a whole command's output).
void escapeControls(std::string& text, LineBreaks lineBreaks);

}  // namespace host
