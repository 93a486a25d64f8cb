// Variables that exist only in the host: menu pointers, the trend's range
// values, the method abort flag, the write-locking scratch value and the
// PROFIBUS feature values.
#include "items/data/variables.h"

namespace items {

namespace {

constexpr uint32_t kLocal = classFlags({12});

constexpr const char* kSimulation =
    "Simulation  |de|Simulation  |fr|Simulation  |it|Simulazione  |es|Simulaci\xf3n";
constexpr const char* kLowerValue =
    "Lower Value  |de|Unterer Wert  |fr|Valeur inf\xe9rieure  |it|Valore inferiore  |es|Valor "
    "inferior";
constexpr const char* kUpperValue =
    "Upper Value  |de|Oberer Wert  |fr|Valeur sup\xe9rieure  |it|Valore superiore  |es|Valor "
    "superior";

// Each pointer variable shows one text that leads the user to a menu.
constexpr EnumeratorRow kSeeSimulation[] = {
    {0, "see Menu Device: Simulation  |de|siehe Men\xfc Ger\xe4t: Simulation"},
};
constexpr EnumeratorRow kSeeMasterReset[] = {
    {0,
     "see Menu Device: Master Reset  |de|siehe Men\xfc Ger\xe4t: R\xfc"
     "cksetzen"},
};
constexpr EnumeratorRow kSeeWriteLocking[] = {
    {0, "see Menu Device: Write Locking  |de|siehe Men\xfc Ger\xe4t: Schreibverriegelung"},
};
constexpr EnumeratorRow kSeeOverspillProtection[] = {
    {0,
     "see Menu Device: Overspill protection  |de|siehe Men\xfc Ger\xe4t: \xdc"
     "berf\xfcllsicherung"},
};

const VariableRow kRows[] = {
    {.id = 243,
     .name = "PROFIBUS_Profile_Features_Supported",
     .type = kUnsigned,
     .size = 2,
     .classMask = kLocal,
     .label = "Profile Features Supported  |de|Unterst\xfctzte Profilmerkmale  |fr|Fonctions de "
              "profil support\xe9"
              "es  |it|Funzioni di profilo supportate  |es|Funciones de perfil "
              "admitidas",
     .defaultValue = intValue(1)},
    {.id = 244,
     .name = "PROFIBUS_Features_Supported",
     .type = kUnsigned,
     .size = 2,
     .classMask = kLocal,
     .label = "Features Supported  |de|Unterst\xfctzte Merkmale  |fr|Fonctions support\xe9"
              "es  "
              "|it|Funzioni supportate  |es|Funciones admitidas",
     .defaultValue = intValue(0)},
    {.id = 245,
     .name = "PROFIBUS_Poll_Timeout",
     .type = kUnsigned,
     .size = 2,
     .classMask = kLocal,
     .label = "Poll Timeout  |de|Abfrage-Timeout  |fr|D\xe9lai d'interrogation  |it|Timeout di "
              "polling  |es|Tiempo de espera de sondeo",
     .defaultValue = intValue(0)},
    {.id = 296,
     .name = "LRV_trans1_DI_value",
     .type = kFloat,
     .classMask = kLocal,
     .label = kLowerValue,
     .access = kReadOnly,
     .defaultValue = realValue(0.0)},
    {.id = 297,
     .name = "URV_trans1_DI_value",
     .type = kFloat,
     .classMask = kLocal,
     .label = kUpperValue,
     .access = kReadOnly,
     .defaultValue = realValue(1.0)},
    {.id = 298,
     .name = "LRV_trans1_frequency_act_base",
     .type = kFloat,
     .classMask = kLocal,
     .label = kLowerValue,
     .access = kReadOnly,
     .defaultValue = realValue(0.0)},
    {.id = 299,
     .name = "URV_trans1_frequency_act_base",
     .type = kFloat,
     .classMask = kLocal,
     .label = kUpperValue,
     .access = kReadOnly,
     .defaultValue = realValue(1500.0)},
    {.id = 346,
     .name = "refer_sim",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .label = kSimulation,
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kSeeSimulation},
    {.id = 347,
     .name = "refer_sim_value",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .label = "Simulation Value  |de|Simulationswert  |fr|Valeur de simulation  |it|Valore di "
              "simulazione  |es|Valor de simulaci\xf3n",
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kSeeSimulation},
    {.id = 348,
     .name = "refer_reset",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .label = "Software Reset  |de|Software-Reset  |fr|Remise \xe0 z\xe9ro logicielle  |it|Reset "
              "software  |es|Reset de software",
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kSeeMasterReset},
    {.id = 349,
     .name = "refer_write_locking",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .label = "Security locking  |de|Verriegelung  |fr|Verrouillage de s\xe9"
              "curit\xe9  |it|Chiusura di "
              "sicurezza  |es|Cierre de seguridad",
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kSeeWriteLocking},
    {.id = 350,
     .name = "refer_overfill_protection",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .label = "Overspill protection  |de|Ueberfuellsicherung",
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kSeeOverspillProtection},
    {.id = 398,
     .name = "local_abort",
     .type = kInteger,
     .size = 1,
     .classMask = kLocal,
     .label = "ABORT",
     .defaultValue = intValue(0)},
    {.id = 438, .name = "var_locking_local", .type = kUnsigned, .size = 2, .classMask = kLocal},
};

}  // namespace

VariableRows localVariables() {
  return kRows;
}

}  // namespace items
