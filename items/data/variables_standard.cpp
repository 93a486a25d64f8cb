// The standard parameters every block carries: static revision, tag,
// strategy, alert key, the four modes and the four alarm summaries.
#include "items/data/variables.h"
#include "items/data/variables_conditions.h"
#include "items/data/variables_enumerations.h"

namespace items {

namespace {

// Class mask built from flag 14 alone. It marks every standard row that the block does not change
// by itself: static revision, tag, strategy, alert key, and the target, permitted and normal modes
// of all three blocks.
constexpr uint32_t kContained = classFlags({14});
// Class mask for the rows the block updates at run time: the actual mode and the four alarm
// summaries of each block. It passes flag 14 as kContained does, and adds flag 9.
constexpr uint32_t kDynamic = classFlags({9, 14});

// Every label and help string starts with the default text. One section per language follows, each
// opened by a two-letter code between bars, with two spaces before the bar. The same constant
// serves the matching row of all three blocks, so editing one string changes the Transducer,
// Physical and Discrete Input rows together.
constexpr const char* kStRev =
    "Static Revision No.  |de|Statische Revisionsnr.  |fr|N\xb0 de r\xe9vision statique  |it|N. "
    "revisione statica  |es|N.\xba de revisi\xf3n est\xe1tica";
// The compiler joins adjacent literals, so breaking a sentence across lines adds no characters.
// Spaces between words must therefore sit inside the pieces, as at the end of "dei " and
// "par\xe1metro " here.
constexpr const char* kStRevHelp =
    "Revision counter of the static parameters; incremented with every change of a static "
    "parameter.  |de|Revisionsz\xe4hler der statischen Parameter; wird bei jeder \xc4nderung eines "
    "statischen Parameters erh\xf6ht.  |fr|Compteur de r\xe9vision des param\xe8tres statiques ; "
    "incr\xe9ment\xe9 \xe0 chaque modification d'un param\xe8tre statique.  |it|Contatore di "
    "revisione dei "
    "parametri statici; incrementato a ogni modifica di un parametro statico.  |es|Contador de "
    "revisi\xf3n de los par\xe1metros est\xe1ticos; se incrementa con cada cambio de un "
    "par\xe1metro "
    "est\xe1tico.";
// Tag label. Its help text promises up to 32 characters, which matches the size of 32 that every
// tag_desc row declares.
constexpr const char* kTag = "TAG  |de|Messstelle  |fr|Rep\xe8re  |it|Sigla  |es|Etiqueta";
// The literal is broken right after "sp\xe9" and "espec\xed" because a hex escape swallows every
// hex digit that follows it. Written as one piece, the c of "cifique" or the f of "fico" would
// join the escape and form a value too large for a char. Keep such breaks wherever an escape is
// followed by a digit or a letter from a to f.
constexpr const char* kTagHelp =
    "User-specific text for the unique identification of the block (up to 32 characters).  "
    "|de|Anwenderspezifischer Text zur eindeutigen Kennzeichnung des Blocks (bis zu 32 "
    "Zeichen).  |fr|Texte sp\xe9"
    "cifique \xe0 l'utilisateur pour l'identification univoque du bloc (32 "
    "caract\xe8res max.).  |it|Testo specifico dell'utente per l'identificazione univoca del "
    "blocco "
    "(max. 32 caratteri).  |es|Texto espec\xed"
    "fico del usuario para la identificaci\xf3n un\xedvoca del "
    "bloque (m\xe1x. 32 caracteres).";
constexpr const char* kStrategy =
    "Strategy  |de|Strategie  |fr|Strat\xe9gie  |it|Strategia  |es|Estrategia";
// Same escape rule as above: "Bl\xf6" and "trait\xe9" end their pieces because the next letters, c
// and e, are hex digits.
constexpr const char* kStrategyHelp =
    "Groups blocks for evaluation; the value is not processed by the block.  |de|Gruppiert "
    "Bl\xf6"
    "cke zur Auswertung; der Wert wird vom Block nicht verarbeitet.  |fr|Regroupe des blocs "
    "pour l'\xe9valuation ; la valeur n'est pas trait\xe9"
    "e par le bloc.  |it|Raggruppa i blocchi per "
    "la valutazione; il valore non viene elaborato dal blocco.  |es|Agrupa bloques para su "
    "evaluaci\xf3n; el bloque no procesa el valor.";
// Alert key label. The alert key rows are one byte wide (size 1), while the strategy rows are two
// bytes wide.
constexpr const char* kAlertKey =
    "Alert Key  |de|Alarmschl\xfcssel  |fr|Cl\xe9 d'alarme  |it|Chiave di allarme  |es|Clave de "
    "alarma";
constexpr const char* kAlertKeyHelp =
    "Identification number of the plant unit, sent with alarms.  |de|Identifikationsnummer der "
    "Anlageneinheit, wird mit Alarmen gesendet.  |fr|Num\xe9ro d'identification de l'unit\xe9 "
    "d'installation, transmis avec les alarmes.  |it|Numero di identificazione dell'unit\xe0 "
    "d'impianto, inviato con gli allarmi.  |es|N\xfamero de identificaci\xf3n de la unidad de "
    "planta, "
    "enviado con las alarmas.";
// The four mode labels go with the target, actual, permitted and normal mode rows of each block.
// In every block, only the actual mode row uses kDynamic; the other three use kContained.
constexpr const char* kTargetMode =
    "Target Mode  |de|Zielmodus  |fr|Mode cible  |it|Modo di destinazione  |es|Modo objetivo";
constexpr const char* kTargetModeHelp =
    "Operating mode the block is to take.  |de|Betriebsart, die der Block annehmen soll.  "
    "|fr|Mode de fonctionnement que le bloc doit prendre.  |it|Modo operativo che il blocco deve "
    "assumere.  |es|Modo de operaci\xf3n que debe adoptar el bloque.";
// The actual mode rows of the Transducer and Physical blocks decode through kModesAll. The
// Transducer's actual mode can therefore show entries that its target mode, limited to
// kModesAutoMan, cannot select. The Discrete Input block uses kModesAutoManOos for all four of its
// mode rows.
constexpr const char* kActualMode =
    "Actual Mode  |de|Aktueller Modus  |fr|Mode actuel  |it|Modo attuale  |es|Modo actual";
constexpr const char* kActualModeHelp =
    "Operating mode the block is in.  |de|Betriebsart, in der sich der Block befindet.  "
    "|fr|Mode de fonctionnement actuel du bloc.  |it|Modo operativo attuale del blocco.  "
    "|es|Modo de operaci\xf3n actual del bloque.";
// Permitted mode rows are kBitEnumerated rather than kEnumerated, because they hold a set of
// supported modes. In each block they use the same enumerator table as that block's target mode
// row.
constexpr const char* kPermittedMode =
    "Permitted Mode  |de|Erlaubte Modi  |fr|Modes autoris\xe9s  |it|Modi consentiti  |es|Modos "
    "permitidos";
constexpr const char* kPermittedModeHelp =
    "Operating modes the block supports.  |de|Betriebsarten, die der Block unterst\xfctzt.  "
    "|fr|Modes de fonctionnement support\xe9s par le bloc.  |it|Modi operativi supportati dal "
    "blocco.  |es|Modos de operaci\xf3n que admite el bloque.";
// Normal mode rows differ between blocks. The Physical and Discrete Input rows default to 8 with
// maxIndex 0. The Transducer row has no defaultValue, gives maxIndex 8 and decodes through
// kModesAuto.
constexpr const char* kNormalMode =
    "Normal Mode  |de|Normaler Modus  |fr|Mode normal  |it|Modo normale  |es|Modo normal";
constexpr const char* kNormalModeHelp =
    "Operating mode of the block in normal operation.  |de|Betriebsart des Blocks im "
    "Normalbetrieb.  |fr|Mode de fonctionnement du bloc en service normal.  |it|Modo operativo "
    "del blocco nel funzionamento normale.  |es|Modo de operaci\xf3n del bloque en servicio "
    "normal.";
// The four alarm summary labels belong to two-byte, read-only kBitEnumerated rows that all decode
// through kAlarmSummaryBits. The Physical Block's summaries default to 0 with maxIndex 0. The
// Transducer and Discrete Input summaries have no defaultValue and give maxIndex 32768.
constexpr const char* kCurrentAlarms =
    "Current State Alarm Sum  |de|Aktueller Alarmstatus  |fr|Etat actuel des alarmes  "
    "|it|Stato attuale degli allarmi  |es|Estado actual de las alarmas";
constexpr const char* kCurrentAlarmsHelp =
    "Alarms of the block that are currently active.  |de|Derzeit aktive Alarme des Blocks.  "
    "|fr|Alarmes du bloc actuellement actives.  |it|Allarmi del blocco attualmente attivi.  "
    "|es|Alarmas del bloque activas actualmente.";
// "acquitt\xe9" and "es" are separate pieces because e is a hex digit. Joined, they would form the
// escape \xe9e and the word would lose its ending. The same split appears in the two labels that
// follow.
constexpr const char* kUnacknowledgedAlarms =
    "Unacknowledged State Alarm Sum  |de|Unquittierte Alarme  |fr|Alarmes non acquitt\xe9"
    "es  "
    "|it|Allarmi non confermati  |es|Alarmas no confirmadas";
constexpr const char* kUnacknowledgedAlarmsHelp =
    "Alarms of the block that are not yet acknowledged.  |de|Noch nicht quittierte Alarme des "
    "Blocks.  |fr|Alarmes du bloc pas encore acquitt\xe9"
    "es.  |it|Allarmi del blocco non ancora "
    "confermati.  |es|Alarmas del bloque a\xfan no confirmadas.";
constexpr const char* kUnreportedAlarms =
    "Unreported State Alarm Sum  |de|Nicht gemeldete Alarme  |fr|Alarmes non signal\xe9"
    "es  "
    "|it|Allarmi non segnalati  |es|Alarmas no notificadas";
constexpr const char* kUnreportedAlarmsHelp =
    "Alarms of the block that are not yet reported.  |de|Noch nicht gemeldete Alarme des "
    "Blocks.  |fr|Alarmes du bloc pas encore signal\xe9"
    "es.  |it|Allarmi del blocco non ancora "
    "segnalati.  |es|Alarmas del bloque a\xfan no notificadas.";
constexpr const char* kDisabledAlarms =
    "Disabled State Alarm Sum  |de|Gesperrte Alarme  |fr|Alarmes d\xe9sactiv\xe9"
    "es  |it|Allarmi "
    "disattivati  |es|Alarmas desactivadas";
constexpr const char* kDisabledAlarmsHelp =
    "Alarms of the block that are disabled.  |de|Gesperrte Alarme des Blocks.  |fr|Alarmes du "
    "bloc d\xe9sactiv\xe9"
    "es.  |it|Allarmi del blocco disattivati.  |es|Alarmas del bloque "
    "desactivadas.";

// Twelve rows per block, in this order: static revision, tag, strategy, alert key, target, actual,
// permitted and normal mode, then the four alarm summaries. Ids run 18–39 for the Transducer
// Block, 94–105 for the Physical Block and 170–181 for the Discrete Input block. Designated
// initializers must follow VariableRow's member order, so new fields must be placed where that
// order expects them. Omitted members fall back to the struct's defaults, which is why the
// Transducer's strategy and alert key rows carry no defaultValue. The Transducer tag is plainly
// read-write, whereas the Physical and Discrete Input tags, and the Discrete Input target mode,
// are writable only while kWriteAccessAllowed holds.
const VariableRow kRows[] = {
    // Transducer Block
    {.id = 18,
     .name = "trans1_st_rev",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kStRev,
     .help = kStRevHelp,
     .access = kReadOnly,
     .defaultValue = intValue(0)},
    {.id = 19,
     .name = "trans1_tag_desc",
     .type = kString,
     .size = 32,
     .classMask = kContained,
     .label = kTag,
     .help = kTagHelp,
     .access = kReadWrite},
    {.id = 24,
     .name = "trans1_strategy",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kStrategy,
     .help = kStrategyHelp,
     .access = kReadWrite},
    {.id = 25,
     .name = "trans1_alert_key",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kAlertKey,
     .help = kAlertKeyHelp,
     .access = kReadWrite},
    {.id = 30,
     .name = "trans1_target_mode",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kTargetMode,
     .help = kTargetModeHelp,
     .access = kReadWrite,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAutoMan},
    {.id = 32,
     .name = "trans1_actual_mode",
     .type = kEnumerated,
     .size = 1,
     .classMask = kDynamic,
     .label = kActualMode,
     .help = kActualModeHelp,
     .access = kReadOnly,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAll},
    {.id = 33,
     .name = "trans1_permitted_mode",
     .type = kBitEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kPermittedMode,
     .help = kPermittedModeHelp,
     .access = kReadOnly,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAutoMan},
    {.id = 34,
     .name = "trans1_normal_mode",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kNormalMode,
     .help = kNormalModeHelp,
     .access = kReadOnly,
     .maxIndex = 8,
     .enumerators = kModesAuto},
    {.id = 36,
     .name = "trans1_current_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kCurrentAlarms,
     .help = kCurrentAlarmsHelp,
     .access = kReadOnly,
     .maxIndex = 32768,
     .enumerators = kAlarmSummaryBits},
    {.id = 37,
     .name = "trans1_unacknowledged_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kUnacknowledgedAlarms,
     .help = kUnacknowledgedAlarmsHelp,
     .access = kReadOnly,
     .maxIndex = 32768,
     .enumerators = kAlarmSummaryBits},
    {.id = 38,
     .name = "trans1_unreported_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kUnreportedAlarms,
     .help = kUnreportedAlarmsHelp,
     .access = kReadOnly,
     .maxIndex = 32768,
     .enumerators = kAlarmSummaryBits},
    {.id = 39,
     .name = "trans1_disabled_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kDisabledAlarms,
     .help = kDisabledAlarmsHelp,
     .access = kReadOnly,
     .maxIndex = 32768,
     .enumerators = kAlarmSummaryBits},
    // Physical Block
    {.id = 94,
     .name = "phys_st_rev",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kStRev,
     .help = kStRevHelp,
     .access = kReadOnly,
     .defaultValue = intValue(0)},
    {.id = 95,
     .name = "phys_tag_desc",
     .type = kString,
     .size = 32,
     .classMask = kContained,
     .label = kTag,
     .help = kTagHelp,
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed},
    {.id = 96,
     .name = "phys_strategy",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kStrategy,
     .help = kStrategyHelp,
     .access = kReadWrite,
     .defaultValue = intValue(0)},
    {.id = 97,
     .name = "phys_alert_key",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kAlertKey,
     .help = kAlertKeyHelp,
     .access = kReadWrite,
     .defaultValue = intValue(0)},
    {.id = 98,
     .name = "phys_target_mode",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kTargetMode,
     .help = kTargetModeHelp,
     .access = kReadWrite,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAll},
    {.id = 99,
     .name = "phys_actual_mode",
     .type = kEnumerated,
     .size = 1,
     .classMask = kDynamic,
     .label = kActualMode,
     .help = kActualModeHelp,
     .access = kReadOnly,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAll},
    {.id = 100,
     .name = "phys_permitted_mode",
     .type = kBitEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kPermittedMode,
     .help = kPermittedModeHelp,
     .access = kReadOnly,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAll},
    {.id = 101,
     .name = "phys_normal_mode",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kNormalMode,
     .help = kNormalModeHelp,
     .access = kReadOnly,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAll},
    {.id = 102,
     .name = "phys_current_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kCurrentAlarms,
     .help = kCurrentAlarmsHelp,
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kAlarmSummaryBits},
    {.id = 103,
     .name = "phys_unacknowledged_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kUnacknowledgedAlarms,
     .help = kUnacknowledgedAlarmsHelp,
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kAlarmSummaryBits},
    {.id = 104,
     .name = "phys_unreported_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kUnreportedAlarms,
     .help = kUnreportedAlarmsHelp,
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kAlarmSummaryBits},
    {.id = 105,
     .name = "phys_disabled_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kDisabledAlarms,
     .help = kDisabledAlarmsHelp,
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kAlarmSummaryBits},
    // Discrete Input function block
    {.id = 170,
     .name = "func1_DI_st_rev",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kStRev,
     .help = kStRevHelp,
     .access = kReadOnly,
     .defaultValue = intValue(0)},
    {.id = 171,
     .name = "func1_DI_tag_desc",
     .type = kString,
     .size = 32,
     .classMask = kContained,
     .label = kTag,
     .help = kTagHelp,
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed},
    {.id = 172,
     .name = "func1_DI_strategy",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kStrategy,
     .help = kStrategyHelp,
     .access = kReadWrite,
     .defaultValue = intValue(0)},
    {.id = 173,
     .name = "func1_DI_alert_key",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kAlertKey,
     .help = kAlertKeyHelp,
     .access = kReadWrite,
     .defaultValue = intValue(0)},
    {.id = 174,
     .name = "func1_DI_target_mode",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kTargetMode,
     .help = kTargetModeHelp,
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAutoManOos},
    {.id = 175,
     .name = "func1_DI_actual_mode",
     .type = kEnumerated,
     .size = 1,
     .classMask = kDynamic,
     .label = kActualMode,
     .help = kActualModeHelp,
     .access = kReadOnly,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAutoManOos},
    {.id = 176,
     .name = "func1_DI_permitted_mode",
     .type = kBitEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kPermittedMode,
     .help = kPermittedModeHelp,
     .access = kReadOnly,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAutoManOos},
    {.id = 177,
     .name = "func1_DI_normal_mode",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kNormalMode,
     .help = kNormalModeHelp,
     .access = kReadOnly,
     .defaultValue = intValue(8),
     .maxIndex = 0,
     .enumerators = kModesAutoManOos},
    {.id = 178,
     .name = "func1_DI_current_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kCurrentAlarms,
     .help = kCurrentAlarmsHelp,
     .access = kReadOnly,
     .maxIndex = 32768,
     .enumerators = kAlarmSummaryBits},
    {.id = 179,
     .name = "func1_DI_unacknowledged_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kUnacknowledgedAlarms,
     .help = kUnacknowledgedAlarmsHelp,
     .access = kReadOnly,
     .maxIndex = 32768,
     .enumerators = kAlarmSummaryBits},
    {.id = 180,
     .name = "func1_DI_unreported_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kUnreportedAlarms,
     .help = kUnreportedAlarmsHelp,
     .access = kReadOnly,
     .maxIndex = 32768,
     .enumerators = kAlarmSummaryBits},
    {.id = 181,
     .name = "func1_DI_disabled_state_alarm_sum",
     .type = kBitEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = kDisabledAlarms,
     .help = kDisabledAlarmsHelp,
     .access = kReadOnly,
     .maxIndex = 32768,
     .enumerators = kAlarmSummaryBits},
};

}  // namespace

// Hands out the table of all 36 standard rows, three blocks of twelve, Transducer first. kRows
// sits in an anonymous namespace with static storage, so it exists for the whole run and is
// reachable from outside only through this function.
VariableRows standardBlockVariables() {
  // The array converts to VariableRows here, and the rows keep the order in which they are written
  // above.
  return kRows;
}

}  // namespace items
