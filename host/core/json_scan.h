// A strict, small reader of JSON text for the files ddhost writes itself,
// read straight into what is needed without building a document first. It
// takes only what it can take exactly as the document's parser would;
// whatever else it meets (a form it does not know, text that does not parse)
// throws JsonScan::NotTaken, and the caller reads the text through the
// document instead, which reads what it can and refuses the rest with its
// line and column.
#pragma once

#include <string>
#include <string_view>

namespace host {

class JsonScan {
 public:
  struct NotTaken {};

  explicit JsonScan(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  // Whether the next token starts with `c` (white space skipped).
  bool at(char c);
  void expect(char c);
  // After an element of a container: a comma (true), or its end (false).
  bool more(char closing);
  // Nothing but white space is left.
  bool atEnd();

  // A string: the escapes of JSON but those of surrogates; bytes from 0x80
  // only as well-formed UTF-8.
  std::string string();
  // An integer of at most 18 digits (always within 64 bits).
  long long integer();
  // A finite number.
  double real();
  bool boolean();

  // The members of an object, each key after the one before it (as the
  // document's sorted map holds them, without a key twice): member(key)
  // reads each one's value.
  template <class Member>
  void members(Member member) {
    expect('{');
    if (at('}')) {
      expect('}');
      return;
    }
    std::string previous;
    bool first = true;
    do {
      std::string key = string();
      if (!first && !(previous < key)) throw NotTaken{};
      expect(':');
      member(key);
      previous = std::move(key);
      first = false;
    } while (more('}'));
  }
  // The elements of an array: element() reads each one.
  template <class Element>
  void elements(Element element) {
    expect('[');
    if (at(']')) {
      expect(']');
      return;
    }
    do {
      element();
    } while (more(']'));
  }

 private:
  void space();
  std::string_view number(bool& integer);
  size_t digits();
  unsigned hex4();

  const char* p_;
  const char* end_;
};

}  // namespace host
