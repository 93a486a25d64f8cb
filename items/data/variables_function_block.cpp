// The Discrete Input function block's parameters: batch information, the
// output value with its status, channel, inversion, fail-safe behaviour and
// simulation.
#include "items/data/variables.h"
#include "items/data/variables_conditions.h"
#include "items/data/variables_enumerations.h"

namespace items {

namespace {

constexpr uint32_t kContained = classFlags({14});
constexpr uint32_t kOutput = classFlags({9, 15});
constexpr uint32_t kSimulation = classFlags({11, 14});

constexpr const char* kQuality =
    "Quality  |de|Qualit\xe4t  |fr|Qualit\xe9  |it|Qualit\xe0  |es|Calidad";
constexpr const char* kStatus = "Status  |de|Status  |fr|Etat  |it|Stato  |es|Estado";

constexpr EnumeratorRow kInversions[] = {
    {1, "Inverted  |de|Invertiert  |fr|Invers\xe9  |it|Invertito  |es|Invertido"},
    {0,
     "Not inverted  |de|Nicht invertiert  |fr|Non invers\xe9  |it|Non invertito  |es|No invertido"},
};
constexpr EnumeratorRow kFailSafeTypes[] = {
    {0,
     "Default value is used as output value.  |de|Ersatzwert wird als Ausgangswert verwendet.  "
     "|fr|La valeur par d\xe9"
     "faut est utilis\xe9"
     "e comme valeur de sortie.  |it|Il valore predefinito "
     "viene usato come valore di uscita.  |es|El valor por defecto se usa como valor de salida."},
    {1,
     "Storing last valid Output Value.  |de|Letzter g\xfcltiger Ausgangswert wird gehalten.  "
     "|fr|La derni\xe8re valeur de sortie valide est conserv\xe9"
     "e.  |it|Viene mantenuto l'ultimo "
     "valore di uscita valido.  |es|Se mantiene el \xfaltimo valor de salida v\xe1lido."},
    {2,
     "The calculated output value is incorrect  |de|Der berechnete Ausgangswert ist falsch  "
     "|fr|La valeur de sortie calcul\xe9"
     "e est incorrecte  |it|Il valore di uscita calcolato \xe8 "
     "errato  |es|El valor de salida calculado es incorrecto"},
};

// In MAN mode the user enters the output's quality and may choose only the
// qualities a manual value can have.
const EnumerationBranch kQualitiesInManual[] = {{16, kManualStatusQualities}};
const ConditionalEnumeration kOutputQualities{
    .variable = kFuncTargetMode,
    .askOnce = false,
    .branches = kQualitiesInManual,
    .otherwise = kStatusQualities,
    .closing = {},
};

const EnumerationBranch kLimitsByQuality[] = {
    {32, kStatusLimitsConstant},
    {48, kStatusLimitsConstant},
};
const ConditionalEnumeration kSimulationLimits{
    .variable = kFuncSimulateStatusQuality,
    .askOnce = false,
    .branches = kLimitsByQuality,
    .otherwise = kStatusLimits,
    .closing = {},
};

const VariableRow kRows[] = {
    {.id = 182,
     .name = "func1_DI_batch_id",
     .type = kUnsigned,
     .size = 4,
     .classMask = kContained,
     .label = "Batch ID  |de|Batch-ID  |fr|ID batch  |it|ID batch  |es|ID de lote",
     .help = "Identifies a particular batch (IEC 61512).  |de|Kennzeichnet eine bestimmte Charge "
             "(IEC 61512).  |fr|Identifie un lot particulier (CEI 61512).  |it|Identifica un "
             "determinato lotto (IEC 61512).  |es|Identifica un lote determinado (IEC 61512).",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(0)},
    {.id = 183,
     .name = "func1_DI_batch_unit",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label =
         "Batch Unit  |de|Batch-Einheit  |fr|Unit\xe9 batch  |it|Unit\xe0 batch  |es|Unidad de "
         "lote",
     .help = "Identifies the active control recipe unit (IEC 61512).  |de|Kennzeichnet die "
             "aktive Teilanlage des Steuerrezepts (IEC 61512).  |fr|Identifie l'unit\xe9 active de "
             "la recette de commande (CEI 61512).  |it|Identifica l'unit\xe0 attiva della ricetta "
             "di controllo (IEC 61512).  |es|Identifica la unidad activa de la receta de "
             "control (IEC 61512).",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(0)},
    {.id = 184,
     .name = "func1_DI_batch_operation",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = "Batch Operation  |de|Batch-Operation  |fr|Op\xe9ration batch  |it|Operazione batch  "
              "|es|Operaci\xf3n de lote",
     .help = "Identifies the active control recipe operation (IEC 61512).  |de|Kennzeichnet die "
             "aktive Grundoperation des Steuerrezepts (IEC 61512).  |fr|Identifie l'op\xe9ration "
             "active de la recette de commande (CEI 61512).  |it|Identifica l'operazione attiva "
             "della ricetta di controllo (IEC 61512).  |es|Identifica la operaci\xf3n activa de la "
             "receta de control (IEC 61512).",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(0)},
    {.id = 185,
     .name = "func1_DI_batch_phase",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = "Batch Phase  |de|Batch-Phase  |fr|Phase batch  |it|Fase batch  |es|Fase de lote",
     .help = "Identifies the active control recipe phase (IEC 61512).  |de|Kennzeichnet die "
             "aktive Phase des Steuerrezepts (IEC 61512).  |fr|Identifie la phase active de la "
             "recette de commande (CEI 61512).  |it|Identifica la fase attiva della ricetta di "
             "controllo (IEC 61512).  |es|Identifica la fase activa de la receta de control (IEC "
             "61512).",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(0)},
    {.id = 186,
     .name = "func1_DI_out_value",
     .type = kUnsigned,
     .size = 1,
     .classMask = kOutput,
     .label = "Output Value  |de|Ausgangswert  |fr|Valeur de sortie  |it|Valore di uscita  "
              "|es|Valor de salida",
     .help = "Output value of the function block: 0 or 1.  |de|Ausgangswert des "
             "Funktionsblocks: 0 oder 1.  |fr|Valeur de sortie du bloc fonctionnel : 0 ou 1.  "
             "|it|Valore di uscita del blocco funzionale: 0 o 1.  |es|Valor de salida del bloque "
             "de funci\xf3n: 0 o 1.",
     .access = kConditional,
     .writableWhen = &kOutputManual,
     .defaultValue = intValue(0)},
    {.id = 187,
     .name = "func1_DI_out_status_quality",
     .type = kEnumerated,
     .size = 1,
     .classMask = kOutput,
     .label = kQuality,
     .help =
         "Quality of the output value.  |de|Qualit\xe4t des Ausgangswerts.  |fr|Qualit\xe9 de la "
         "valeur de sortie.  |it|Qualit\xe0 del valore di uscita.  |es|Calidad del valor de "
         "salida.",
     .access = kConditional,
     .writableWhen = &kOutputManual,
     .defaultValue = intValue(1),
     .maxIndex = 0,
     .enumeratorsWhen = &kOutputQualities,
     .postEdit = kMethodSetStatusLimitFuncDi,
     .postEditWhen = &kOutputManual},
    {.id = 188,
     .name = "func1_DI_out_status_limit",
     .type = kEnumerated,
     .size = 1,
     .classMask = kOutput,
     .label = kStatus,
     .help = "Limit state of the output value.  |de|Grenzwertzustand des Ausgangswerts.  "
             "|fr|Etat de limite de la valeur de sortie.  |it|Stato limite del valore di "
             "uscita.  |es|Estado de l\xedmite del valor de salida.",
     .access = kConditional,
     .writableWhen = &kOutputManual,
     .maxIndex = 3,
     .enumerators = kStatusLimits,
     .postEdit = kMethodSetStatusLimitFuncDi,
     .postEditWhen = &kOutputManual},
    {.id = 189,
     .name = "func1_DI_channel",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = "Channel  |de|Kanal  |fr|Canal  |it|Canale  |es|Canal",
     .help = "Reference to the transducer value that is the block's input.  |de|Verweis auf den "
             "Transducer-Wert, der der Eingang des Blocks ist.  |fr|R\xe9"
             "f\xe9rence \xe0 la valeur du "
             "transducteur qui constitue l'entr\xe9"
             "e du bloc.  |it|Riferimento al valore del "
             "trasduttore che costituisce l'ingresso del blocco.  |es|Referencia al valor del "
             "transductor que constituye la entrada del bloque.",
     .access = kReadWrite,
     .defaultValue = intValue(268)},
    {.id = 190,
     .name = "func1_DI_invert",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = "Invert Input Value  |de|Eingangswert invertieren  |fr|Inverser la valeur "
              "d'entr\xe9"
              "e  |it|Invertire il valore di ingresso  |es|Invertir el valor de entrada",
     .help = "Inverts the input value before it is processed.  |de|Invertiert den Eingangswert "
             "vor der Verarbeitung.  |fr|Inverse la valeur d'entr\xe9"
             "e avant son traitement.  "
             "|it|Inverte il valore di ingresso prima dell'elaborazione.  |es|Invierte el valor "
             "de entrada antes de procesarlo.",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(0),
     .maxIndex = 1,
     .enumerators = kInversions},
    {.id = 191,
     .name = "func1_DI_fsafe_type",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = "Fail Safe Mode  |de|Ausfallverhalten  |fr|Comportement en cas de panne  "
              "|it|Comportamento in caso di guasto  |es|Comportamiento en caso de fallo",
     .help = "Behaviour of the block when the input value is bad.  |de|Verhalten des Blocks bei "
             "schlechtem Eingangswert.  |fr|Comportement du bloc lorsque la valeur d'entr\xe9"
             "e est "
             "mauvaise.  |it|Comportamento del blocco quando il valore di ingresso \xe8 cattivo.  "
             "|es|Comportamiento del bloque cuando el valor de entrada es malo.",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(1),
     .maxIndex = 2,
     .enumerators = kFailSafeTypes},
    {.id = 192,
     .name = "func1_DI_fsafe_value",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = "Fail Safe Default Value  |de|Ersatzwert  |fr|Valeur de repli  |it|Valore di "
              "sicurezza  |es|Valor de seguridad",
     .help = "Output value used in fail-safe mode 0.  |de|Ausgangswert im Ausfallverhalten 0.  "
             "|fr|Valeur de sortie utilis\xe9"
             "e en mode de repli 0.  |it|Valore di uscita usato nel "
             "modo di sicurezza 0.  |es|Valor de salida usado en el modo de seguridad 0.",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(0),
     .min = intValue(0),
     .max = intValue(1)},
    {.id = 193,
     .name = "func1_DI_simulate_value",
     .type = kUnsigned,
     .size = 1,
     .classMask = kSimulation,
     .label = "Simulation Value  |de|Simulationswert  |fr|Valeur de simulation  |it|Valore di "
              "simulazione  |es|Valor de simulaci\xf3n",
     .help = "Value that replaces the input value while simulation is enabled.  |de|Wert, der "
             "bei freigegebener Simulation den Eingangswert ersetzt.  |fr|Valeur qui remplace la "
             "valeur d'entr\xe9"
             "e lorsque la simulation est activ\xe9"
             "e.  |it|Valore che sostituisce il "
             "valore di ingresso quando la simulazione \xe8 abilitata.  |es|Valor que sustituye al "
             "valor de entrada mientras la simulaci\xf3n est\xe1 habilitada.",
     .access = kConditional,
     .writableWhen = &kSimulationEnabled,
     .defaultValue = intValue(0),
     .min = intValue(0),
     .max = intValue(1)},
    {.id = 194,
     .name = "func1_DI_simulate_status_quality",
     .type = kEnumerated,
     .size = 1,
     .classMask = kSimulation,
     .label = kQuality,
     .help =
         "Quality of the simulation value.  |de|Qualit\xe4t des Simulationswerts.  "
         "|fr|Qualit\xe9 de la valeur de simulation.  |it|Qualit\xe0 del valore di simulazione.  "
         "|es|Calidad del valor de simulaci\xf3n.",
     .access = kConditional,
     .writableWhen = &kSimulationEnabled,
     .defaultValue = intValue(1),
     .maxIndex = 0,
     .enumerators = kManualStatusQualities,
     .postEdit = kMethodSetStatusLimitFuncDi},
    {.id = 195,
     .name = "func1_DI_simulate_status_limit",
     .type = kEnumerated,
     .size = 1,
     .classMask = kSimulation,
     .label = kStatus,
     .help = "Limit state of the simulation value.  |de|Grenzwertzustand des Simulationswerts.  "
             "|fr|Etat de limite de la valeur de simulation.  |it|Stato limite del valore di "
             "simulazione.  |es|Estado de l\xedmite del valor de simulaci\xf3n.",
     .access = kConditional,
     .writableWhen = &kSimulationEnabled,
     .maxIndex = 3,
     .enumeratorsWhen = &kSimulationLimits,
     .postEdit = kMethodSetStatusLimitFuncDi},
    {.id = 196,
     .name = "func1_DI_simulation_enabled",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = "Simulation  |de|Simulation  |fr|Simulation  |it|Simulazione  |es|Simulaci\xf3n",
     .help = "Enables or disables the simulation of the input value.  |de|Gibt die Simulation "
             "des Eingangswerts frei oder sperrt sie.  |fr|Active ou d\xe9sactive la simulation de "
             "la valeur d'entr\xe9"
             "e.  |it|Abilita o disabilita la simulazione del valore di "
             "ingresso.  |es|Habilita o deshabilita la simulaci\xf3n del valor de entrada.",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kDisabledEnabled},
};

}  // namespace

VariableRows functionBlockVariables() {
  return kRows;
}

}  // namespace items
