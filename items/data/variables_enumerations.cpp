/*
 * Holds the fixed choice lists for block variables: operating modes, alarm summary bits, status
 * qualities, limit states, reserved class values and disabled/enabled. Each list is a constexpr
 * row array in an anonymous namespace, exposed through an Enumerators object defined at the end of
 * the file. Label texts used in more than one list are kept as named constants, so a subset list
 * such as kManualStatusQualities shows exactly the text of its full list. A namespace-scope const
 * object has internal linkage unless an earlier declaration makes it extern, so these definitions
 * reach other files only if the included header declares them that way.
 */
#include "items/data/variables_enumerations.h"

namespace items {

namespace {

// Label for mode value 2. This and the other mode labels are shared by the four mode lists below.
constexpr const char* kRcas =
    "Remote Cascade (RCAS)  |de|Fernkaskade (RCAS)  |fr|Cascade \xe0 distance (RCAS)  |it|Cascata "
    "remota (RCAS)  |es|Cascada remota (RCAS)";
// AUTO and MAN are plain text with no |xx| language sections, unlike the other mode labels.
constexpr const char* kAuto = "AUTO";
constexpr const char* kMan = "MAN";
// Cut after \xe7 because the following a is a hex digit.
constexpr const char* kLo =
    "Local Override (LO)  |de|Lokaler Eingriff (LO)  |fr|For\xe7"
    "age local (LO)  |it|Forzatura "
    "locale (LO)  |es|Anulaci\xf3n local (LO)";
// Cut after \xdf because the following e is a hex digit and would join the escape.
constexpr const char* kOos =
    "Out of Service (O/S)  |de|Au\xdf"
    "er Betrieb (O/S)  |fr|Hors service (O/S)  |it|Fuori servizio "
    "(O/S)  |es|Fuera de servicio (O/S)";

// Each mode value is a single bit (2, 8, 16, 32, 128), so no two modes share a bit. 16 is the MAN
// value that kOutputManual in variables_conditions.h tests the target mode against.
constexpr EnumeratorRow kModesAllRows[] = {
    {2, kRcas}, {8, kAuto}, {16, kMan}, {32, kLo}, {128, kOos}};
// Subsets of kModesAllRows that reuse its label constants: AUTO and MAN here, then AUTO alone,
// then AUTO, MAN and O/S.
constexpr EnumeratorRow kModesAutoManRows[] = {{8, kAuto}, {16, kMan}};
constexpr EnumeratorRow kModesAutoRows[] = {{8, kAuto}};
constexpr EnumeratorRow kModesAutoManOosRows[] = {{8, kAuto}, {16, kMan}, {128, kOos}};

// 0 means no alarm. 0x8000 is a single bit, labelled as a parameter modification.
constexpr EnumeratorRow kAlarmSummaryRows[] = {
    {0, "No Alarm  |de|Kein Alarm  |fr|Pas d'alarme  |it|Nessun allarme  |es|Sin alarma"},
    {0x8000,
     "Parameter modification  |de|Parameter\xe4nderung  |fr|Modification de param\xe8tre  "
     "|it|Modifica parametro  |es|Modificaci\xf3n de par\xe1metro"},
};

// Each quality label that kManualStatusQualityRows also lists is a named constant, so both lists
// show identical text for values 32, 33, 19, 1 and 4.
constexpr const char* kGood = "Good  |de|Gut  |fr|Bon  |it|Buono  |es|Bueno ";
constexpr const char* kGoodUpdate =
    "Good: Update event  |de|Gut: Aktualisierungsereignis  |fr|Bon : \xe9v\xe9nement de mise \xe0 "
    "jour  "
    "|it|Buono: evento di aggiornamento  |es|Bueno: evento de actualizaci\xf3n";
constexpr const char* kUncertainInitial =
    "Uncertain: initial value  |de|Unsicher: Startwert  |fr|Incertain : valeur initiale  "
    "|it|Incerto: valore iniziale  |es|Incierto: valor inicial";
constexpr const char* kBadConfiguration =
    "Bad: configuration error  |de|Schlecht: Konfigurationsfehler  |fr|Mauvais : erreur de "
    "configuration  |it|Cattivo: errore di configurazione  |es|Malo: error de configuraci\xf3n";
constexpr const char* kBadSensor =
    "Bad: sensor failure  |de|Schlecht: Sensorausfall  |fr|Mauvais : d\xe9"
    "faillance du capteur  "
    "|it|Cattivo: guasto del sensore  |es|Malo: fallo del sensor";

// The labels group the values: 32 to 41 are Good, 16 to 23 Uncertain and 0 to 7 Bad. Rows follow
// that grouping rather than numeric order, so a row's position says nothing about its value.
constexpr EnumeratorRow kStatusQualityRows[] = {
    {32, kGood},
    {33, kGoodUpdate},
    {34,
     "Good: warning Limit  |de|Gut: Warngrenze  |fr|Bon : limite d'avertissement  |it|Buono: "
     "limite di avvertimento  |es|Bueno: l\xedmite de advertencia"},
    {35,
     "Good: alarm Limit  |de|Gut: Alarmgrenze  |fr|Bon : limite d'alarme  |it|Buono: limite di "
     "allarme  |es|Bueno: l\xedmite de alarma"},
    {36,
     "Good: unacknowledged block alarm  |de|Gut: unquittierter Blockalarm  |fr|Bon : alarme de "
     "bloc non acquitt\xe9"
     "e  |it|Buono: allarme blocco non confermato  |es|Bueno: alarma de bloque "
     "no confirmada"},
    {37,
     "Good: unacknowledged Warning  |de|Gut: unquittierte Warnung  |fr|Bon : avertissement non "
     "acquitt\xe9  |it|Buono: avvertimento non confermato  |es|Bueno: advertencia no confirmada"},
    {38,
     "Good: unacknowledged Alarm  |de|Gut: unquittierter Alarm  |fr|Bon : alarme non acquitt\xe9"
     "e  "
     "|it|Buono: allarme non confermato  |es|Bueno: alarma no confirmada"},
    {40,
     "Good: Initiate fail-safe  |de|Gut: Sicherheitsstellung ausl\xf6sen  |fr|Bon : d\xe9"
     "clencher la "
     "position de s\xe9"
     "curit\xe9  |it|Buono: attivare posizione di sicurezza  |es|Bueno: activar "
     "posici\xf3n de seguridad"},
    {41,
     "Good: Maintenance required.  |de|Gut: Wartung erforderlich.  |fr|Bon : maintenance "
     "n\xe9"
     "cessaire.  |it|Buono: manutenzione necessaria.  |es|Bueno: mantenimiento necesario."},
    {16, "Uncertain  |de|Unsicher  |fr|Incertain  |it|Incerto  |es|Incierto"},
    {17,
     "Uncertain: last usable value  |de|Unsicher: letzter g\xfcltiger Wert  |fr|Incertain : "
     "derni\xe8re valeur utilisable  |it|Incerto: ultimo valore utilizzabile  |es|Incierto: "
     "\xfaltimo "
     "valor utilizable"},
    {18,
     "Uncertain: substitute value  |de|Unsicher: Ersatzwert  |fr|Incertain : valeur de "
     "substitution  |it|Incerto: valore sostitutivo  |es|Incierto: valor sustitutivo"},
    {19, kUncertainInitial},
    {20,
     "Uncertain: Value uncertain  |de|Unsicher: Wert unsicher  |fr|Incertain : valeur "
     "incertaine  |it|Incerto: valore incerto  |es|Incierto: valor incierto"},
    {21,
     "Uncertain: Range violation  |de|Unsicher: Bereichsverletzung  |fr|Incertain : d\xe9passement "
     "de gamme  |it|Incerto: fuori campo  |es|Incierto: fuera de rango"},
    {22,
     "Uncertain: Sub-normal  |de|Unsicher: unternormal  |fr|Incertain : sous-normal  "
     "|it|Incerto: sotto la norma  |es|Incierto: subnormal"},
    {23,
     "Uncertain: configuration error  |de|Unsicher: Konfigurationsfehler  |fr|Incertain : "
     "erreur de configuration  |it|Incerto: errore di configurazione  |es|Incierto: error de "
     "configuraci\xf3n"},
    {0, "Bad  |de|Schlecht  |fr|Mauvais  |it|Cattivo  |es|Malo"},
    {1, kBadConfiguration},
    {2,
     "Bad: not connected  |de|Schlecht: nicht verbunden  |fr|Mauvais : non connect\xe9  "
     "|it|Cattivo: non collegato  |es|Malo: no conectado"},
    {3,
     "Bad: device failure  |de|Schlecht: Ger\xe4teausfall  |fr|Mauvais : d\xe9"
     "faillance de "
     "l'appareil  |it|Cattivo: guasto del dispositivo  |es|Malo: fallo del aparato"},
    {4, kBadSensor},
    {5,
     "Bad: last usable value (no comm.)  |de|Schlecht: letzter g\xfcltiger Wert (keine Komm.)  "
     "|fr|Mauvais : derni\xe8re valeur utilisable (pas de comm.)  |it|Cattivo: ultimo valore "
     "utilizzabile (nessuna com.)  |es|Malo: \xfaltimo valor utilizable (sin com.)"},
    {6,
     "Bad: no usable value (no comm.)  |de|Schlecht: kein g\xfcltiger Wert (keine Komm.)  "
     "|fr|Mauvais : aucune valeur utilisable (pas de comm.)  |it|Cattivo: nessun valore "
     "utilizzabile (nessuna com.)  |es|Malo: ning\xfan valor utilizable (sin com.)"},
    {7,
     "Bad: out of service  |de|Schlecht: au\xdf"
     "er Betrieb  |fr|Mauvais : hors service  "
     "|it|Cattivo: fuori servizio  |es|Malo: fuera de servicio"},
};

// The five qualities offered for manual entry: 32 and 33 (Good), 19 (Uncertain: initial value),
// and 1 and 4 (Bad: configuration error, sensor failure).
constexpr EnumeratorRow kManualStatusQualityRows[] = {
    {32, kGood},     {33, kGoodUpdate}, {19, kUncertainInitial}, {1, kBadConfiguration},
    {4, kBadSensor},
};

// Shared by both limit lists. Unlike most labels here, it has no |de| section.
constexpr const char* kOk = "OK  |fr|OK  |it|OK  |es|OK";
constexpr const char* kValueConstant =
    "Value constant  |de|Wert konstant  |fr|Valeur constante  |it|Valore costante  |es|Valor "
    "constante";

// 0 means within limits, 1 a limit underflow, 2 an overflow and 3 a constant value.
constexpr EnumeratorRow kStatusLimitRows[] = {
    {0, kOk},
    {1,
     "Limit underflow  |de|Grenzwertunterschreitung  |fr|D\xe9passement de limite inf\xe9rieure  "
     "|it|Superamento limite inferiore  |es|Por debajo del l\xedmite"},
    {2,
     "Limit overflow  |de|Grenzwert\xfc"
     "berschreitung  |fr|D\xe9passement de limite sup\xe9rieure  "
     "|it|Superamento limite superiore  |es|Por encima del l\xedmite"},
    {3, kValueConstant},
};
// Keeps only 0 and 3, so a variable that uses this list offers no underflow or overflow state.
constexpr EnumeratorRow kStatusLimitConstantRows[] = {{0, kOk}, {3, kValueConstant}};

// Values 250 to 253, each with its own label. The first row is also the only row of kNotUsed.
constexpr EnumeratorRow kReservedClassRows[] = {
    {250, "Not used  |de|Nicht benutzt  |fr|Non utilis\xe9  |it|Non utilizzato  |es|No utilizado"},
    {251, "None  |de|Keine  |fr|Aucun  |it|Nessuno  |es|Ninguno"},
    {252, "Unknown  |de|Unbekannt  |fr|Inconnu  |it|Sconosciuto  |es|Desconocido"},
    {253,
     "Special  |de|Speziell  |fr|Sp\xe9"
     "cial  |it|Speciale  |es|Especial"},
};

// 0 is disabled and 1 enabled. 1 is the value kSimulationEnabled in variables_conditions.h tests
// for.
constexpr EnumeratorRow kDisabledEnabledRows[] = {
    {0, "Disabled  |de|Disabled  |fr|D\xe9sactiv\xe9  |it|Disattivato  |es|Desactivado"},
    {1, "Enabled  |de|Enabled  |fr|Activ\xe9  |it|Attivato  |es|Activado"},
};

}  // namespace

// Each Enumerators object below is built from one row array above. Only kReservedClassRows backs
// two of them, kReservedClassValues and kNotUsed.
const Enumerators kModesAll = kModesAllRows;
const Enumerators kModesAutoMan = kModesAutoManRows;
const Enumerators kModesAuto = kModesAutoRows;
const Enumerators kModesAutoManOos = kModesAutoManOosRows;
const Enumerators kAlarmSummaryBits = kAlarmSummaryRows;
const Enumerators kStatusQualities = kStatusQualityRows;
const Enumerators kManualStatusQualities = kManualStatusQualityRows;
const Enumerators kStatusLimits = kStatusLimitRows;
const Enumerators kStatusLimitsConstant = kStatusLimitConstantRows;
const Enumerators kReservedClassValues = kReservedClassRows;
// Built from the array and a count of 1, so it covers only the first row of kReservedClassRows:
// value 250, "Not used".
const Enumerators kNotUsed{kReservedClassRows, 1};
// A single label string rather than a choice list. Like the others, it puts English first and
// further languages after tags.
const char* const kDiscreteInputText{
    "Discrete Input  |de|Diskreter Eingang  |fr|Entr\xe9"
    "e TOR  |it|Ingresso digitale  |sp|Entrada "
    "digital"};
// Exposes the two-row disabled/enabled list, values 0 and 1.
const Enumerators kDisabledEnabled = kDisabledEnabledRows;

}  // namespace items
