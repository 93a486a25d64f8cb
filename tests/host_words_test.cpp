// The host's own words: every phrase in every language, and the reasons and
// refusals the core composes said in the chosen language, naming variables
// by their labels.
#include "host/core/host_words.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "host/core/effective_access.h"
#include "host/core/errors.h"
#include "host/core/help_page.h"
#include "host/core/item_label.h"
#include "host/core/module_info.h"
#include "host/core/value_check.h"
#include "tests/support/host_session.h"

namespace {

using commission_test::OpenSession;

// Collects the single-digit places of a phrase as a set, so order and repeats don't count: "{0} is
// outside {1}" gives {"{0}", "{1}"}.
std::set<std::string> places(const std::string& phrase) {
  std::set<std::string> found;
  const std::regex place(R"(\{\d\})");
  for (auto it = std::sregex_iterator(phrase.begin(), phrase.end(), place);
       it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

TEST(HostWords, EveryPhraseIsSaidInEveryLanguageWithTheSamePlaces) {
  std::set<std::string> english;
  // Every English key is unique, and each of the four translations is present, non-empty and has
  // the same places as the English.
  for (const host::HostWord& word : host::hostWords()) {
    SCOPED_TRACE(word.en);
    EXPECT_TRUE(english.insert(word.en).second) << "twice in the table";
    for (const char* said : {word.de, word.fr, word.it, word.es}) {
      ASSERT_NE(said, nullptr);
      EXPECT_STRNE(said, "");
      EXPECT_EQ(places(said), places(word.en)) << said;
    }
  }
}

// `hostWord` looks up the English phrase in the given language and fills its places. An unknown
// language ("xx") or an unknown phrase gives the English back, with its places still filled.
TEST(HostWords, FillsPlacesAndLeavesUnknownPhrasesAsGiven) {
  EXPECT_EQ(host::hostWord("de", "{0} is outside {1}", {"5000", "0..1500"}),
            "5000 liegt außerhalb von 0..1500");
  EXPECT_EQ(host::hostWord("es", "{0} is outside {1}", {"5000", "0..1500"}),
            "5000 está fuera de 0..1500");
  // "sp" is the module's tag for Spanish in some texts.
  EXPECT_EQ(host::hostWord("sp", "read-only"), "de solo lectura");
  EXPECT_EQ(host::hostWord("xx", "read-only"), "read-only");
  EXPECT_EQ(host::hostWord("de", "a new message about {0}", {"x"}), "a new message about x");
  // A place without an argument stays; an argument's braces are not places.
  EXPECT_EQ(host::fillPlaces("{0} and {1}", {"{1}"}), "{1} and {1}");
}

// `reason` stays as the command line says it, in English with variable names, while `shownReason`
// is said in the chosen language with labels.
TEST(HostWords, AccessReasonsNameTheDecidingVariableByItsLabel) {
  const struct {
    const char* variable;
    const char* language;
    const char* reason;  // the command line's, unchanged
    const char* shown;
  } cases[] = {
      {"trans1_frequency_switch_low_hd", "de", "read-only while phys_write_locking is 5672",
       "schreibgeschützt, solange Schreibverriegelung 5672 ist"},
      {"trans1_frequency_switch_low_hd", "en", "read-only while phys_write_locking is 5672",
       "read-only while Write Locking is 5672"},
      {"trans1_frequency_switch_low_ld", "de",
       "invalid while trans1_density_switch is 1 (>0,7 g/cm3)",
       "ungültig, solange Dichtefaktor >0,7 g/cm3 ist"},
      {"func1_DI_out_status_quality", "fr", "read-only while func1_DI_target_mode is 8 (AUTO)",
       "en lecture seule tant que Mode cible vaut AUTO"},
      {"phys_software_rev", "it", "read-only", "di sola lettura"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " " + c.language);
    OpenSession s;
    // Only this case sets the lock, to 47250; its expected reason then names
    // `trans1_density_switch` instead of the lock.
    if (std::string(c.variable) == "trans1_frequency_switch_low_ld") {
      s.set("phys_write_locking", 47250);
    }
    const host::EffectiveAccess access =
        host::effectiveAccess(s.session, s.item(c.variable), false, c.language);
    EXPECT_EQ(access.reason, c.reason);
    EXPECT_EQ(access.shownReason, c.shown);
    // For "en" the two texts still differ (name against label), and `humanReason` then gives the
    // raw `reason`; for every other language it gives `shownReason`.
    EXPECT_EQ(access.humanReason(), std::string(c.language) == "en" ? c.reason : c.shown);
  }
}

// Each text is refused with a `UsageError`. The message starts with the variable's name unchanged,
// and the explanation after it is in the chosen language.
TEST(HostWords, RefusedValuesAreExplainedInTheChosenLanguage) {
  const struct {
    const char* variable;
    const char* text;
    const char* language;
    const char* refusal;
  } cases[] = {
      {"trans1_frequency_switch_low_ld", "5000", "de",
       "trans1_frequency_switch_low_ld: 5000 liegt außerhalb von 0..1500"},
      {"trans1_frequency_switch_low_ld", "5000", "en",
       "trans1_frequency_switch_low_ld: 5000 is outside 0..1500"},
      {"phys_tag_desc", "TANK \u2713", "de",
       "phys_tag_desc: der Text enthält U+2713, das es in Windows-1252 nicht gibt"},
      {"phys_tag_desc", "TANK \u2713", "en",
       "phys_tag_desc: the text holds U+2713, which Windows-1252 lacks"},
      {"trans1_frequency_switch_low_ld", "abc", "it",
       "trans1_frequency_switch_low_ld: 'abc' non è un intero senza segno (decimale o "
       "esadecimale 0x)"},
  };
  // One session serves every case.
  OpenSession s;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " " + c.text + " " + c.language);
    try {
      host::checkedValueFromText(s.session, s.item(c.variable), c.text, c.language);
      ADD_FAILURE() << "accepted";
    } catch (const host::UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.refusal);
    }
  }
}

// With "de", the page's language tag, headings and table heads are German, and no English
// "Identity" heading appears.
TEST(HostWords, HelpPageIsWrittenInTheChosenLanguage) {
  OpenSession s;
  const std::string page =
      host::helpPageHtml(s.session, host::moduleInfoJson(s.session.module()), "de");
  EXPECT_NE(page.find("<html lang=\"de\">"), std::string::npos);
  EXPECT_NE(page.find("<h2>Parameter</h2>"), std::string::npos);
  EXPECT_NE(page.find("<th>Zugriff</th>"), std::string::npos);
  EXPECT_EQ(page.find("<h2>Identity</h2>"), std::string::npos);
  // Items are headed by their labels; their names are only anchors.
  EXPECT_EQ(page.find("<code>"), std::string::npos);
  EXPECT_EQ(page.find(">phys_write_locking<"), std::string::npos);
  EXPECT_NE(page.find("<h3>Schreibverriegelung</h3>"), std::string::npos);
}

}  // namespace

namespace {

// `shownWithLabels` recognises a line the core composed and says it in the chosen language, with
// names swapped for labels. A device answer's code in brackets is kept, and a line no phrase
// matches comes back as given.
TEST(HostWords, ComposedLinesAreShownInTheChosenLanguageWithLabels) {
  const struct {
    const char* language;
    const char* line;  // as the core composes it
    const char* shown;
  } cases[] = {
      // A refused online edit: the parameter and its command by label, the
      // device's answer by its meaning.
      {"de", "trans1_time_delay_cover: write_trans1_time_delay_cover: write length error (0xB1)",
       "Einschaltverzögerung: Schreiben von Einschaltverzögerung: falsche Schreiblänge (0xB1)"},
      {"en", "trans1_time_delay_cover: write_trans1_time_delay_cover: invalid range (0xB7)",
       "On delay time: writing On delay time: invalid range (0xB7)"},
      // A download's error, its reason a phrase in turn.
      {"fr", "phys_tag_desc (edited) is not written: read-only while phys_write_locking is 5672",
       "Repère (modifié) n’est pas écrit : en lecture seule tant que Verrouillage de sécurité "
       "vaut 5672"},
      // A meaning with brackets of its own stays whole.
      {"es",
       "the device's write lock: read_phys_write_locking: application error (user specific) "
       "(0xAA)",
       "bloqueo de escritura del equipo: lectura de Cierre de seguridad: error de aplicación "
       "(específico del usuario) (0xAA)"},
      {"it", "invalid parameter", "parametro non valido"},
      // What someone typed is kept as typed, even when it is a word.
      {"de", "'Value' is no number", "'Value' ist keine Zahl"},
      {"de", "a line no phrase makes", "a line no phrase makes"},
  };
  OpenSession s;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.line);
    EXPECT_EQ(host::shownWithLabels(s.session, c.language, c.line), c.shown);
  }
}

}  // namespace
