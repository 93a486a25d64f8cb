// The one value checker on the real module: every way a value enters the
// host is checked against what the module says of the variable.
#include "host/core/value_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/core/value_parse.h"
#include "tests/support/variables_host.h"

namespace {

using host::UsageError;

// One row of the text table. Where expected is empty, the loop below checks only whether the text
// was taken or refused, not the exact shown value or reason.
struct TextCase {
  const char* variable;
  std::string text;
  const char* language;
  // The stored value as formatValue would show it, or the refusal's text.
  std::string expected;
  bool accepted;
};

// gtest builds a new fixture for each TEST_F, so each test starts from its own HostSession and
// values set by one test never reach another.
class ValueCheckTest : public ::testing::Test {
 protected:
  variables_test::HostSession host;

  // Turns every outcome into one string so a row can hold it: an unknown name, the stored value by
  // its type, or the refusal with "refused: " in front. For example, "2.5" on
  // trans1_time_delay_cover is stored as a double and std::to_string gives "2.500000".
  std::string check(const TextCase& c) {
    const host::ItemEntry* item = host.session().find(c.variable);
    // The name is reported as text, not thrown, so it begins with "no item" and matches no refusal
    // prefix in the loop.
    if (item == nullptr) return std::string("no item ") + c.variable;
    try {
      const CDDCommonVariant value =
          host::checkedValueFromText(host.session(), *item, c.text, c.language);
      // Texts come back as the stored bytes in Windows-1252, so the UTF-8 input "T\xc3\xa4nk
      // \xe2\x82\xac" shows as 'T\xe4nk \x80'.
      if (value.getType() == CDDCommonVariant::String) return "'" + value.getString().bytes() + "'";
      if (value.getType() == CDDCommonVariant::Double) return std::to_string(value.getDouble());
      // Integers, enumerations and bit enumerations are all read as long, so "0x1628" shows as
      // 5672 and the bit names "...electronics.|...mechanics." show as their summed bits 50331648.
      return std::to_string(value.getLong());
    } catch (const UsageError& e) {
      // The exception text already starts with the variable name and ": ", which is why the loop
      // builds its prefix from both parts.
      return std::string("refused: ") + e.what();
    }
  }
};

TEST_F(ValueCheckTest, TextsAreCheckedAgainstTypeSizeRangeAndChoices) {
  // 40 bytes, eight more than the 32 that phys_tag_desc holds.
  const std::string tooLong(40, 'x');
  // The size limit counts Windows-1252 bytes, not UTF-8 bytes. 31 x's plus the two-byte "\xc3\xa4"
  // become 32 stored bytes and are taken, while 32 x's plus it make 33 and are refused. Enumerator
  // names are matched without regard to case, in the chosen language or in English, so the German
  // name is refused under "fr".
  const TextCase cases[] = {
      // Numbers: decimal, leading zeros stay decimal, 0x hex, no octal.
      {"phys_write_locking", "05672", "en", "5672", true},
      {"phys_write_locking", "08", "en", "8", true},
      {"phys_write_locking", "0x1628", "en", "5672", true},
      {"phys_write_locking", "0X1628", "en", "5672", true},
      {"phys_write_locking", " 5", "en", "' 5' is no unsigned integer (decimal or 0x hex)", false},
      {"phys_write_locking", "5 ", "en", "'5 ' is no unsigned integer (decimal or 0x hex)", false},
      {"phys_write_locking", "+5", "en", "'+5' is no unsigned integer (decimal or 0x hex)", false},
      {"phys_write_locking", "0x", "en", "'0x' is no unsigned integer (decimal or 0x hex)", false},
      {"phys_write_locking", "", "en", "'' is no unsigned integer (decimal or 0x hex)", false},
      {"phys_write_locking", "99999999999999999999", "en", "'99999999999999999999' is too large",
       false},
      // Size and signedness of integers.
      {"phys_factory_reset", "-1", "en", "-1 is outside 0..65535", false},
      {"phys_factory_reset", "65535", "en", "65535", true},
      {"phys_factory_reset", "65536", "en", "65536 is outside 0..65535", false},
      {"phys_factory_reset", "99999", "en", "99999 is outside 0..65535", false},
      // The module's ranges.
      {"trans1_frequency_switch_low_ld", "5000", "en", "5000 is outside 0..1500", false},
      {"trans1_frequency_switch_low_ld", "1500", "en", "1500", true},
      {"trans1_time_delay_cover", "0.2", "en", "0.2 is outside 0.5..60", false},
      {"trans1_time_delay_cover", "2.5", "en", "2.500000", true},
      {"trans1_time_delay_cover", "1e308", "en", "1e308 is outside the range of a 4-byte float",
       false},
      {"trans1_time_delay_cover", "nan", "en", "'nan' is no number", false},
      {"trans1_time_delay_cover", "inf", "en", "'inf' is no number", false},
      {"trans1_time_delay_cover", "0x10", "en", "'0x10' is no number", false},
      {"trans1_time_delay_cover", "1e999", "en", "'1e999' is no finite number", false},
      // Enumerations: listed numbers, texts in the language or English.
      {"trans1_density_switch", "7", "en", "7 is none of >0,5 g/cm3 (0), >0,7 g/cm3 (1)", false},
      {"func1_DI_target_mode", "MAN", "en", "16", true},
      {"func1_DI_target_mode", "man", "en", "16", true},
      {"func1_DI_target_mode", "out of service (o/s)", "de", "128", true},
      {"func1_DI_target_mode",
       "au\xc3\x9f"
       "er betrieb (O/S)",
       "de", "128", true},
      {"func1_DI_target_mode",
       "AU\xc3\x9f"
       "ER BETRIEB (O/S)",
       "fr", "", false},
      {"func1_DI_target_mode", "0x80", "en", "128", true},
      {"func1_DI_target_mode", "MANUAL", "en",
       "'MANUAL' is none of AUTO (8), MAN (16), Out of Service (O/S) (128)", false},
      // The reason is said in the chosen language, choices and all.
      {"func1_DI_target_mode", "MANUAL", "de",
       "'MANUAL' ist keiner der Werte AUTO (8), MAN (16), Au\xc3\x9f"
       "er Betrieb (O/S) (128)",
       false},
      // Bit enumerations: only defined bits, by number or A|B.
      {"phys_diagnosis_mask", "0x1000000", "en", "16777216", true},
      {"phys_diagnosis_mask", "Hardware failure electronics.|hardware failure mechanics.", "en",
       "50331648", true},
      {"phys_diagnosis_mask", "0x7", "en", "", false},
      {"phys_diagnosis_mask", "Hardware failure electronics.|nonsense", "en", "", false},
      // Texts: strict UTF-8, Windows-1252, at most the size in bytes.
      {"phys_tag_desc", "T\xc3\xa4nk \xe2\x82\xac", "en", "'T\xe4nk \x80'", true},
      {"phys_tag_desc", std::string(32, 'x'), "en", "'" + std::string(32, 'x') + "'", true},
      {"phys_tag_desc", std::string(31, 'x') + "\xc3\xa4", "en", "", true},
      {"phys_tag_desc", std::string(32, 'x') + "\xc3\xa4", "en",
       "the text is 33 characters long, at most 32 are allowed", false},
      {"phys_tag_desc", tooLong, "en", "the text is 40 characters long, at most 32 are allowed",
       false},
      {"phys_tag_desc",
       "a\xc0\x80"
       "b\xc1\xbc"
       "de\xc1\xbc",
       "en", "the text is no valid UTF-8 (at byte 2)", false},
      {"phys_tag_desc", "\xed\xa0\x80", "en", "the text is no valid UTF-8 (at byte 1)", false},
      {"phys_tag_desc", "\xe0\x80\xaf", "en", "the text is no valid UTF-8 (at byte 1)", false},
      {"phys_tag_desc", "\xf0\x9f\x98\x80", "en",
       "the text holds U+1F600, which Windows-1252 lacks", false},
      // The five bytes Windows-1252 leaves undefined stand for U+0081 ...
      {"phys_tag_desc", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d", "en", "'\x81\x8d\x8f\x90\x9d'",
       true},
      {"phys_tag_desc", "\xc2\x80", "en", "the text holds U+0080, which Windows-1252 lacks", false},
      {"phys_tag_desc", std::string("a\0b", 3), "en", "the text holds a NUL character", false},
      {"phys_tag_desc", "\xc3", "en", "the text is no valid UTF-8 (at byte 1)", false},
  };
  for (const TextCase& c : cases) {
    const std::string got = check(c);
    // Every refusal must begin with this: "refused: " added by check, then "variable: " from the
    // UsageError.
    const std::string prefix = std::string("refused: ") + c.variable + ": ";
    // An accepted row with an empty expected only requires that nothing was refused. This is used
    // where the stored bytes are not spelled out, as in the 31-x plus ä row.
    if (c.accepted) {
      if (!c.expected.empty()) {
        EXPECT_EQ(got, c.expected) << c.variable << " = " << c.text;
      }
      // rfind with position 0 can only match at the start, so it works as a prefix test.
      EXPECT_EQ(got.rfind("refused", 0), std::string::npos) << got;
    } else if (c.expected.empty()) {
      EXPECT_EQ(got.rfind(prefix, 0), 0u) << c.variable << " = " << c.text << ": " << got;
    } else {
      // Any other refusal must match word for word, including the choices listed in the chosen
      // language.
      EXPECT_EQ(got, prefix + c.expected) << c.variable << " = " << c.text;
    }
  }
}

// What a person enters must be allowed; what the device, --set, the
// module's defaults and stored files give need only be representable.
TEST_F(ValueCheckTest, TypedValuesAreAllowedOrOnlyRepresentable) {
  // Each row is run under both checks. An empty allowed means taken. The representable field is
  // either empty (taken), "= N" (taken and held as N) or the refusal text.
  struct TypedCase {
    const char* variable;
    CDDCommonVariant value;
    std::string allowed;        // the refusal as entered, empty: taken
    std::string representable;  // the refusal as reported, or "= N" as held
  };
  const TypedCase cases[] = {
      {"phys_factory_reset", CDDCommonVariant(1e308), "takes an integer, not 1e+308",
       "takes an integer, not 1e+308"},
      {"phys_factory_reset", CDDCommonVariant(-1), "-1 is outside 0..65535",
       "-1 does not fit the type (0..65535)"},
      {"phys_factory_reset", CDDCommonVariant(65536), "65536 is outside 0..65535",
       "65536 does not fit the type (0..65535)"},
      {"phys_factory_reset", CDDCommonVariant("5"), "takes an integer, not \"5\"",
       "takes an integer, not \"5\""},
      {"phys_factory_reset", CDDCommonVariant(true), "takes an integer, not true",
       "takes an integer, not true"},
      {"phys_factory_reset", CDDCommonVariant(), "takes an integer, not -",
       "takes an integer, not -"},
      {"phys_factory_reset", CDDCommonVariant(5), "", ""},
      {"trans1_frequency_switch_low_ld", CDDCommonVariant(5000), "5000 is outside 0..1500", ""},
      {"func1_DI_target_mode", CDDCommonVariant(5),
       "5 is none of AUTO (8), MAN (16), Out of Service (O/S) (128)", ""},
      {"trans1_density_switch", CDDCommonVariant(256), "256 is outside 0..255",
       "256 does not fit the type (0..255)"},
      {"trans1_time_delay_cover", CDDCommonVariant(5), "", ""},
      {"trans1_time_delay_cover", CDDCommonVariant(std::nan("")), "nan is no finite number", ""},
      {"trans1_time_delay_cover", CDDCommonVariant(1e39),
       "1e+39 is outside the range of a 4-byte float",
       "1e+39 is outside the range of a 4-byte float"},
      {"trans1_time_delay_cover", CDDCommonVariant("5"), "takes a number, not \"5\"",
       "takes a number, not \"5\""},
      {"phys_tag_desc", CDDCommonVariant(5), "takes a text, not 5", "takes a text, not 5"},
      // A signed byte holds 136 only as the bit pattern 0x88, which is -120.
      {"_TSRGSD_SIFlag", CDDCommonVariant(136), "136 is outside -128..127", "= -120"},
      {"_TSRGSD_SIFlag", CDDCommonVariant(-128), "", "= -128"},
      {"_TSRGSD_SIFlag", CDDCommonVariant(256), "256 is outside -128..127",
       "256 does not fit the type (-128..127)"},
      {"phys_tag_desc", CDDCommonVariant(CStrPP(std::string(33, 'x'))),
       "the text is 33 characters long, at most 32 are allowed",
       "the text is 33 characters long, at most 32 are allowed"},
  };
  for (const TypedCase& c : cases) {
    const host::ItemEntry* item = host.session().find(c.variable);
    ASSERT_NE(item, nullptr) << c.variable;
    // Allowed enforces the module's ranges and enumerators, while Representable asks only that the
    // value fits the type. So 5000 on trans1_frequency_switch_low_ld is refused under Allowed
    // (0..1500) but taken under Representable.
    for (const auto check : {host::ValueCheck::Allowed, host::ValueCheck::Representable}) {
      const std::string& expected =
          check == host::ValueCheck::Allowed ? c.allowed : c.representable;
      try {
        // The held value can differ from the one given: 136 on the signed byte _TSRGSD_SIFlag is
        // held as -120.
        const CDDCommonVariant held = host::checkedValue(host.session(), *item, c.value, check);
        // For "= N" rows, the held value is compared as a long.
        if (expected.rfind("= ", 0) == 0) {
          EXPECT_EQ("= " + std::to_string(held.getLong()), expected) << c.variable;
        } else {
          // Any other acceptance requires an empty expected, so a row that expected a refusal
          // fails here and the variable is shown.
          EXPECT_EQ(expected, "") << c.variable;
        }
      } catch (const UsageError& e) {
        // A refusal is compared with "variable: " plus the expected text. A row expecting "" or "=
        // N" therefore fails this comparison.
        EXPECT_EQ(e.what(), std::string(c.variable) + ": " + expected);
      }
    }
  }
}

// A kept value that is not allowed carries its reason wherever it is shown.
TEST_F(ValueCheckTest, KeptValuesAreMarkedWithTheReason) {
  // One value to judge without storing it. The mark is the short reason that is expected, which
  // carries neither the value nor the variable name.
  struct MarkCase {
    const char* variable;
    CDDCommonVariant value;
    const char* mark;  // nullptr: allowed
  };
  const MarkCase cases[] = {
      {"trans1_density_switch", CDDCommonVariant(2), "not in the enumeration"},
      {"trans1_density_switch", CDDCommonVariant(1), nullptr},
      {"trans1_frequency_switch_low_ld", CDDCommonVariant(1800), "outside 0..1500"},
      {"trans1_frequency_switch_low_ld", CDDCommonVariant(1500), nullptr},
      {"trans1_time_delay_cover", CDDCommonVariant(std::nan("")), "no finite number"},
      {"phys_diagnosis_mask", CDDCommonVariant(0x7FFFFFFF), "holds undefined bits"},
      {"phys_tag_desc", CDDCommonVariant(CStrPP("\x81")), nullptr},
  };
  for (const MarkCase& c : cases) {
    const host::ItemEntry* item = host.session().find(c.variable);
    ASSERT_NE(item, nullptr) << c.variable;
    // An empty optional means the value is allowed. Otherwise it holds the reason, such as
    // "outside 0..1500" for 1800.
    const std::optional<std::string> why = host::notAllowedReason(host.session(), *item, c.value);
    // value_or turns an allowed result into "(allowed)", so both sides compare as plain strings.
    // The byte "\x81" is allowed because it stands for U+0081, as in the text table.
    EXPECT_EQ(why.value_or("(allowed)"), c.mark ? c.mark : "(allowed)") << c.variable;
  }
  // The reason is appended in parentheses after the text already shown for the value.
  EXPECT_EQ(host::markedValue("1800 Hz", std::string("outside 0..1500")),
            "1800 Hz (outside 0..1500)");
}

// Without a check argument, setFromText only asks that the value fits the type, as the Allowed
// call further down shows.
TEST_F(ValueCheckTest, SetFromTextStoresOnlyCheckedValues) {
  host::Session& session = host.session();
  // phys_write_locking is unsigned, so "-1" is refused as no unsigned integer.
  EXPECT_THROW(session.setFromText("phys_write_locking", "-1"), UsageError);
  // 256 does not fit the one-byte type 0..255, so even the lighter check refuses it.
  EXPECT_THROW(session.setFromText("trans1_density_switch", "256"), UsageError);
  EXPECT_THROW(session.setFromText("phys_tag_desc", std::string(33, 'x')), UsageError);
  // --set stands for what a device holds: representable is enough.
  session.setFromText("trans1_density_switch", "2");
  EXPECT_EQ(session.values().get("trans1_density_switch")->getLong(), 2);
  // The same text under Allowed is refused, and nothing is stored by the failed call.
  EXPECT_THROW(session.setFromText("trans1_density_switch", "2", "en", host::ValueCheck::Allowed),
               UsageError);
  // An unknown name is a UsageError too, not a crash or a silent no-op.
  EXPECT_THROW(session.setFromText("no_such_variable", "1"), UsageError);
  // The leading zero stays decimal here as well, so the stored value is 5672, not an octal
  // reading.
  session.setFromText("phys_write_locking", "05672");
  EXPECT_EQ(host.session().values().get("phys_write_locking")->getLong(), 5672);
}

// The second argument says whether a minus sign is accepted. The limits are checked on both sides
// of the 64-bit range and in both decimal and 0x hex.
TEST(ValueParse, IntegersAtTheEdgesOf64Bits) {
  EXPECT_EQ(host::parseIntegerText("-9223372036854775808", true), INT64_MIN);
  EXPECT_EQ(host::parseIntegerText("0x7FFFFFFFFFFFFFFF", false), INT64_MAX);
  // One past INT64_MAX in decimal must throw, not wrap around to INT64_MIN.
  EXPECT_THROW(host::parseIntegerText("9223372036854775808", true), host::ValueSyntaxError);
  EXPECT_THROW(host::parseIntegerText("-9223372036854775809", true), host::ValueSyntaxError);
  EXPECT_THROW(host::parseIntegerText("-5", false), host::ValueSyntaxError);
  // Digit separators are no part of the accepted syntax.
  EXPECT_THROW(host::parseIntegerText("1_000", true), host::ValueSyntaxError);
}

}  // namespace
