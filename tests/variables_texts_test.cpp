// Texts the device description quotes in full, byte for byte (Windows-1252),
// and the presence of help texts and bit-enumerator methods.
#include <gtest/gtest.h>

#include "tests/support/variables_host.h"

namespace variables_test {
namespace {

// All tests share one host session and the objects they calculate, both static, so everything
// persists from the first test to the last.
class VariableTexts : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite; every test uses this session.
  static void SetUpTestSuite() { host_ = std::make_unique<HostSession>(); }
  // The objects hold types the module allocated: release them before the
  // module is unloaded.
  static void TearDownTestSuite() {
    objects_.clear();
    host_.reset();
  }
  // Keeps ownership of each calculated object in objects_, so the returned reference stays valid
  // until teardown; each call adds a new object, even for a name asked for before. The name must
  // denote a variable, since the cast's result is dereferenced unchecked.
  static CDDVariable& variable(const std::string& name) {
    objects_.push_back(host_->calculate(name));
    return *objects_.back()->CastToVariable();
  }
  static std::unique_ptr<HostSession> host_;
  // Grows over the whole suite and is never cleared between tests.
  static std::vector<std::unique_ptr<CDDObject>> objects_;
};
std::unique_ptr<HostSession> VariableTexts::host_;
std::vector<std::unique_ptr<CDDObject>> VariableTexts::objects_;

// Whole texts are compared byte for byte, including the two spaces before each language tag such
// as "|de|".
TEST_F(VariableTexts, QuotedTextsAreExact) {
  CDDVariable& object = variable("trans1_blk_object");
  EXPECT_EQ(object.getLabel()->bytes(),
            "Block Object  |de|Blockobjekt  |fr|Objet bloc  |it|Oggetto blocco  |es|Objeto bloque");
  EXPECT_EQ(object.getHelp()->bytes(),
            "Type of related block.  |de|Typ des entsprechenden Blocks.  |fr|Type du bloc "
            "correspondant.  |it|Tipo del relativo blocco.  |es|Tipo del respectivo bloque");
  EXPECT_EQ(object.getTypeInfo()->enumerators().getItem(0).getDescription().bytes(),
            "Transducer Block  |de|Transducer Block  |fr|Bloc transducteur  |it|Blocco "
            "trasduttore  |es|Bloque transductor");

  EXPECT_EQ(variable("CommError_Delay_Read").getLabel()->bytes(),
            "Delay Read  |de|Lese-Verz\xf6gerung  |fr|Retard de lecture  |it|Delay Read (Ritardo "
            "di lettura)  |es|Retardo de lectura");
  // The trailing space after the Spanish part belongs to the expected text.
  EXPECT_EQ(variable("trans1_DI_status_quality")
                .getTypeInfo()
                ->enumerators()
                .getItem(0)
                .getDescription()
                .bytes(),
            "Good  |de|Gut  |fr|Bon  |it|Buono  |es|Bueno ");
  // Language parts may be missing: this text has no "de" part.
  EXPECT_EQ(variable("func1_DI_out_status_limit")
                .getTypeInfo()
                ->enumerators()
                .getItem(0)
                .getDescription()
                .bytes(),
            "OK  |fr|OK  |it|OK  |es|OK");
  // The second enumerator (item 1) carries English only, with no tags at all.
  EXPECT_EQ(variable("trans1_actual_mode")
                .getTypeInfo()
                ->enumerators()
                .getItem(1)
                .getDescription()
                .bytes(),
            "AUTO");
  // Here the enumerator's help, not its description, is compared exactly.
  EXPECT_EQ(
      variable("_TSRGSD_ChannelSetup01").getTypeInfo()->enumerators().getItem(0).getHelp().bytes(),
      "91");
}

// The function block's class tags its Spanish part "es"; the transducer's
// binary class keeps the "sp" of its description.
TEST_F(VariableTexts, DiscreteInputClassTagsSpanishByBlock) {
  const std::string function = variable("func1_DI_blk_class")
                                   .getTypeInfo()
                                   ->enumerators()
                                   .getItem(0)
                                   .getDescription()
                                   .bytes();
  // The literal is split after the escape "\xe9" because a hex escape takes in every following hex
  // digit, and the next letter "e" is one.
  EXPECT_EQ(function,
            "Discrete Input  |de|Diskreter Eingang  |fr|Entr\xe9"
            "e TOR  |it|Ingresso digitale  |es|Entrada digital");
}

TEST_F(VariableTexts, IdentityTextsKeepTheirPadding) {
  // The trailing spaces are part of the expected text, so any trimming of identity texts fails
  // these checks.
  EXPECT_EQ(variable("__TSR__DD_device_id")
                .getTypeInfo()
                ->enumerators()
                .getItem(0)
                .getDescription()
                .bytes(),
            "Nivaro          ");
  EXPECT_EQ(variable("__TSR__software_rev")
                .getTypeInfo()
                ->enumerators()
                .getItem(0)
                .getDescription()
                .bytes(),
            "V1.3            ");
}

// Three distinct states: no help at all (has_value false), help that is present but empty, and
// help with text.
TEST_F(VariableTexts, HelpIsAbsentEmptyOrPresentAsDescribed) {
  EXPECT_FALSE(variable("__TSR__phys_device_man_id").getHelp().has_value());
  EXPECT_FALSE(variable("_TSRGSD_SIFlag").getHelp().has_value());
  EXPECT_EQ(variable("trans1_frequency_switch_low_ld").getHelp()->bytes(), "");
  EXPECT_EQ(variable("CommError_00A3_00A7").getHelp()->bytes(), "");
  EXPECT_EQ(variable("CommErrorSettingSav").getLabel()->bytes(), "");
  // Only what englishPart returns is compared, not the whole help.
  EXPECT_EQ(englishPart(variable("CommError_ShowIgnoredErrors").getHelp()->bytes()),
            "Parameter defines whether ignored errors are displayed.");
}

// Both variables must meet the same expectations; SCOPED_TRACE names the one that failed.
TEST_F(VariableTexts, DiagnosisBitsCarryTheirHelpTailsAndEmptyMethods) {
  for (const char* name : {"phys_diagnosis", "phys_diagnosis_mask"}) {
    SCOPED_TRACE(name);
    const CDDBitEnumeratorSet& bits = variable(name).getTypeInfo()->bitEnumerators();
    // Keyed by enumerator value, so the lookups below do not depend on item order; if two items
    // had one value, the later item's help would be kept.
    std::map<long, std::string> helps;
    for (int i = 0; i < bits.Count(); ++i) {
      EXPECT_TRUE(bits.getItem(i).getMethod().isEmpty());
      helps[bits.getItem(i).getValue()] = bits.getItem(i).getHelp().bytes();
    }
    // This help has no English part: it begins with the spaces and the Spanish tag.
    EXPECT_EQ(helps.at(0x20000000), "  |es|Error de medici\xf3n. ");
    // rfind with position 0 can only match at the start, so it returns 0 exactly when the help
    // begins with this text; the three spaces inside the text are expected.
    EXPECT_EQ(helps.at(0x800000).rfind("Ident Number Violation: Message during cyclical operation, "
                                       "if the   ident number is changed acyclicly.",
                                       0),
              0u);
    // at() throws if no bit has this value, which fails the test.
    EXPECT_EQ(helps.at(0x1000000), "");
  }
  const CDDBitEnumeratorSet& first = variable("phys_diagnosis").getTypeInfo()->bitEnumerators();
  // The first item is the value-0 entry, not a bit.
  EXPECT_EQ(first.getItem(0).getValue(), 0);
  EXPECT_EQ(englishPart(first.getItem(0).getDescription().bytes()), "Status OK");
}

TEST_F(VariableTexts, DiagnosticCodeHelpsBreakLines) {
  const CDDEnumeratorSet& codes = variable("phys_actual_error_code").getTypeInfo()->enumerators();
  // Item 0's help is compared as a whole object with its description.
  EXPECT_EQ(codes.getItem(0).getHelp(), codes.getItem(0).getDescription());
  // Item 2's help must contain a line break followed by two spaces.
  EXPECT_NE(codes.getItem(2).getHelp().bytes().find("\n  "), std::string::npos);
  // Item 4's description must carry the German tag only.
  EXPECT_EQ(languageTags(codes.getItem(4).getDescription().bytes()), "de");
}

}  // namespace
}  // namespace variables_test
