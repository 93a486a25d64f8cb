// The Transducer Block's parameters: sensor data, the measured switching
// state with its status, and the vibronic fork's frequencies, switching
// points and delays.
#include "items/data/variables.h"
#include "items/data/variables_conditions.h"
#include "items/data/variables_enumerations.h"

namespace items {

namespace {

// Mask for the configuration rows, built from flag 14 like the standard parameters' kContained.
// The measured frequency row passes flags 9 and 14 directly instead. The value and status rows use
// kProcessValue.
constexpr uint32_t kContained = classFlags({14});
// Mask for the measured value and its two status parts (ids 52, 53 and 54): flags 9 and 15. These
// rows share flag 9 with the dynamic rows but do not carry flag 14.
constexpr uint32_t kProcessValue = classFlags({9, 15});

// Codes 0 to 3 for the sensor wire check row (id 40). Its default 0 enables both break and
// short-circuit detection, 1 and 2 keep one of them, and 3 turns monitoring off.
constexpr EnumeratorRow kWireChecks[] = {
    {0,
     "Wire break and short-circuit detection  |de|Leitungsbruch- und Kurzschlusserkennung  "
     "|fr|D\xe9tection de rupture de ligne et de court-circuit  |it|Rilevamento di interruzione "
     "linea e cortocircuito  |es|Detecci\xf3n de rotura de l\xednea y cortocircuito"},
    {1,
     "Lead breakage detection  |de|Leitungsbrucherkennung  |fr|D\xe9tection de rupture de ligne  "
     "|it|Rilevamento di interruzione linea  |es|Detecci\xf3n de rotura de l\xednea"},
    {2,
     "Short circuit detection  |de|Kurzschlusserkennung  |fr|D\xe9tection de court-circuit  "
     "|it|Rilevamento di cortocircuito  |es|Detecci\xf3n de cortocircuito"},
    {3, "Disabled  |de|Ausgeschaltet  |fr|D\xe9sactiv\xe9  |it|Disattivato  |es|Desactivado"},
};
// Density factor choices for row 336. That row defaults to code 1, so it starts at ">0,7 g/cm3".
// These labels, like the overspill ones, carry no language sections and use a comma as the decimal
// separator.
constexpr EnumeratorRow kDensities[] = {{0, ">0,5 g/cm3"}, {1, ">0,7 g/cm3"}};
// Choices for row 344. Its default 0 selects "Standard", and the same row names
// kPostEditOverfillProtection as its postEdit step.
constexpr EnumeratorRow kOverspillProtections[] = {{0, "Standard"}, {1, "WHG"}};

// Good (32) and its variant 48 offer no limit violation.
const EnumerationBranch kLimitsByQuality[] = {
    {32, kStatusLimitsConstant},
    {48, kStatusLimitsConstant},
};
// Chooses the enumerator table for the status limit row (id 54) from the current quality value,
// instead of fixing the table in the row. The branches are checked against kTransDiStatusQuality:
// quality 32 or 48 gives kStatusLimitsConstant, and any other quality, such as the default 0,
// falls through to kStatusLimits. The row stores this object's address, and its static storage
// keeps that pointer valid.
const ConditionalEnumeration kMeasuredValueLimits{
    .variable = kTransDiStatusQuality,
    .askOnce = false,
    .branches = kLimitsByQuality,
    .otherwise = kStatusLimits,
    .closing = {},
};

// Labels shared by both switch-point pairs: the _ld pair (ids 338, 339) and the _hd pair (ids 340,
// 341) both show Switch-On and Switch-Off. Only English and a German section are given.
constexpr const char* kSwitchOn = "Switch-On value  |de|Einschaltpunkt";
// Writes in this table are gated by four conditions. kWriteAccessAllowed covers ids 336, 342 and
// 343; kCalibrationUnlocked covers 337 to 339; kHighDensityUnlocked covers 340 and 341; and
// kOverspillUnlocked covers 344.
constexpr const char* kSwitchOff = "Switch-Off value  |de|Ausschaltpunkt";

// Rows run in id order from 40 to 344. Switch points accept 0 to 1500 Hz; the ld pair is formatted
// "4.0f", while the hd pair has no format. The two delays accept 0.5 to 60.0 s: the on delay
// defaults to its minimum of 0.5, and the off delay defaults to 1.0. The measured frequency is a
// read-only float, while the zero frequency is an unsigned two-byte value. Rows from id 335 on
// give an empty help string.
const VariableRow kRows[] = {
    {.id = 40,
     .name = "trans1_sensor_wire_check",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = "Sensor wire check  |de|Leitungs\xfc"
              "berwachung  |fr|Contr\xf4le de la ligne du capteur  "
              "|it|Controllo linea del sensore  |es|Control de la l\xednea del sensor",
     .help = "Selects how the line to the sensor is monitored.  |de|W\xe4hlt, wie die Leitung zum "
             "Sensor \xfc"
             "berwacht wird.  |fr|S\xe9lectionne la surveillance de la ligne vers le "
             "capteur.  |it|Seleziona il controllo della linea verso il sensore.  "
             "|es|Selecciona c\xf3mo se supervisa la l\xednea hacia el sensor.",
     .access = kReadWrite,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kWireChecks},
    {.id = 43,
     .name = "trans1_sensor_id",
     .type = kString,
     .size = 16,
     .classMask = kContained,
     .label = "Product type  |de|Produkttyp  |fr|Type de produit  |it|Tipo di prodotto  "
              "|es|Tipo de producto",
     .help = "Type of the sensor.  |de|Typ des Sensors.  |fr|Type du capteur.  |it|Tipo del "
             "sensore.  |es|Tipo del sensor.",
     .access = kReadWrite},
    {.id = 46,
     .name = "trans1_sensor_ser_num",
     .type = kString,
     .size = 16,
     .classMask = kContained,
     .label = "Sensor Serial Number  |de|Sensor-Seriennummer  |fr|N\xb0 de s\xe9rie du capteur  "
              "|it|Numero di serie del sensore  |es|N.\xba de serie del sensor",
     .help =
         "Serial number of the sensor.  |de|Seriennummer des Sensors.  |fr|Num\xe9ro de s\xe9rie "
         "du capteur.  |it|Numero di serie del sensore.  |es|N\xfamero de serie del sensor.",
     .access = kReadWrite},
    {.id = 49,
     .name = "trans1_sensor_man",
     .type = kString,
     .size = 16,
     .classMask = kContained,
     .label = "Manufacturer  |de|Hersteller  |fr|Fabricant  |it|Costruttore  |es|Fabricante",
     .help = "Manufacturer of the sensor.  |de|Hersteller des Sensors.  |fr|Fabricant du "
             "capteur.  |it|Costruttore del sensore.  |es|Fabricante del sensor.",
     .access = kReadWrite},
    {.id = 52,
     .name = "trans1_DI_value",
     .type = kUnsigned,
     .size = 1,
     .classMask = kProcessValue,
     .label = "Measured Value  |de|Messwert  |fr|Valeur de mesure  |it|Valore di misura  "
              "|es|Valor medido",
     .help = "Switching state the transducer hands to the function block: 0 or 1.  "
             "|de|Schaltzustand, den der Transducer Block an den Funktionsblock gibt: 0 oder 1.  "
             "|fr|Etat de commutation transmis par le bloc transducteur au bloc fonctionnel : 0 "
             "ou 1.  |it|Stato di commutazione che il blocco trasduttore passa al blocco "
             "funzionale: 0 o 1.  |es|Estado de conmutaci\xf3n que el bloque transductor pasa al "
             "bloque de funci\xf3n: 0 o 1.",
     .access = kReadOnly,
     .defaultValue = intValue(0)},
    {.id = 53,
     .name = "trans1_DI_status_quality",
     .type = kEnumerated,
     .size = 1,
     .classMask = kProcessValue,
     .label = "Quality  |de|Qualit\xe4t  |fr|Qualit\xe9  |it|Qualit\xe0  |es|Calidad",
     .help = "Quality of the measured value.  |de|Qualit\xe4t des Messwerts.  |fr|Qualit\xe9 de la "
             "valeur de mesure.  |it|Qualit\xe0 del valore di misura.  |es|Calidad del valor "
             "medido.",
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kStatusQualities},
    {.id = 54,
     .name = "trans1_DI_status_limit",
     .type = kEnumerated,
     .size = 1,
     .classMask = kProcessValue,
     .label = "Status  |de|Status  |fr|Etat  |it|Stato  |es|Estado",
     .help = "Limit state of the measured value.  |de|Grenzwertzustand des Messwerts.  "
             "|fr|Etat de limite de la valeur de mesure.  |it|Stato limite del valore di "
             "misura.  |es|Estado de l\xedmite del valor medido.",
     .access = kReadOnly,
     .maxIndex = 3,
     .enumeratorsWhen = &kMeasuredValueLimits},
    {.id = 335,
     .name = "trans1_frequency_act_base",
     .type = kFloat,
     .classMask = classFlags({9, 14}),
     .label = "Measured frequency  |de|Gemessene Frequenz  |fr|Fr\xe9quence mesur\xe9"
              "e  "
              "|it|Frequenza misurata  |es|Frecuencia medida",
     .help = "",
     .access = kReadOnly,
     .defaultValue = realValue(0.0),
     .displayFormat = "4.0f",
     .editFormat = "4.0f",
     .unit = "Hz"},
    {.id = 336,
     .name = "trans1_density_switch",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = "Density factor  |de|Dichtefaktor  |fr|Facteur de densit\xe9  |it|Fattore di "
              "densit\xe0  |es|Factor de densidad",
     .help = "",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(1),
     .maxIndex = 0,
     .enumerators = kDensities},
    {.id = 337,
     .name = "trans1_frequency_air_base",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = "Zero frequency  |de|Nullfrequenz  |fr|Fr\xe9quence z\xe9ro  |it|Frequenza zero  "
              "|es|Frecuencia cero",
     .help = "",
     .access = kConditional,
     .writableWhen = &kCalibrationUnlocked,
     .defaultValue = intValue(0),
     .unit = "Hz"},
    {.id = 338,
     .name = "trans1_frequency_switch_low_ld",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kSwitchOn,
     .help = "",
     .access = kConditional,
     .writableWhen = &kCalibrationUnlocked,
     .defaultValue = intValue(0),
     .min = intValue(0),
     .max = intValue(1500),
     .displayFormat = "4.0f",
     .editFormat = "4.0f",
     .unit = "Hz"},
    {.id = 339,
     .name = "trans1_frequency_switch_high_ld",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kSwitchOff,
     .help = "",
     .access = kConditional,
     .writableWhen = &kCalibrationUnlocked,
     .defaultValue = intValue(0),
     .min = intValue(0),
     .max = intValue(1500),
     .displayFormat = "4.0f",
     .editFormat = "4.0f",
     .unit = "Hz"},
    {.id = 340,
     .name = "trans1_frequency_switch_low_hd",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kSwitchOn,
     .help = "",
     .access = kConditional,
     .writableWhen = &kHighDensityUnlocked,
     .defaultValue = intValue(0),
     .min = intValue(0),
     .max = intValue(1500),
     .unit = "Hz"},
    {.id = 341,
     .name = "trans1_frequency_switch_high_hd",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kSwitchOff,
     .help = "",
     .access = kConditional,
     .writableWhen = &kHighDensityUnlocked,
     .defaultValue = intValue(0),
     .min = intValue(0),
     .max = intValue(1500),
     .unit = "Hz"},
    {.id = 342,
     .name = "trans1_time_delay_cover",
     .type = kFloat,
     .classMask = kContained,
     .label = "On delay time  |de|Einschaltverz\xf6gerung  |fr|Temporisation \xe0 l'enclenchement  "
              "|it|Ritardo di attivazione  |es|Retardo de conexi\xf3n",
     .help = "",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = realValue(0.5),
     .min = realValue(0.5),
     .max = realValue(60.0),
     .displayFormat = "2.1f",
     .editFormat = "2.1f",
     .unit = "s"},
    {.id = 343,
     .name = "trans1_time_delay_free",
     .type = kFloat,
     .classMask = kContained,
     .label = "Off delay time  |de|Ausschaltverz\xf6gerung  |fr|Temporisation au d\xe9"
              "clenchement  "
              "|it|Ritardo di disattivazione  |es|Retardo de desconexi\xf3n",
     .help = "",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = realValue(1.0),
     .min = realValue(0.5),
     .max = realValue(60.0),
     .displayFormat = "2.1f",
     .editFormat = "2.1f",
     .unit = "s"},
    {.id = 344,
     .name = "trans1_overfill_protection",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = "Overspill protection  |de|Ueberfuellsicherung",
     .help = "",
     .access = kConditional,
     .writableWhen = &kOverspillUnlocked,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kOverspillProtections,
     .postEdit = kPostEditOverfillProtection},
};

}  // namespace

// Returns the 17 Transducer Block rows of this table. That block's revision, tag, strategy, alert
// key, mode and alarm summary rows come from standardBlockVariables instead.
VariableRows transducerBlockVariables() {
  // kRows has static storage in the anonymous namespace, so the returned rows stay valid for the
  // whole run.
  return kRows;
}

}  // namespace items
