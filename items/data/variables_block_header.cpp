// The header record every block starts with: reserved byte, block object,
// classes, DD reference and revision, profile, execution time, parameter
// count and views.
#include "items/data/variables.h"
#include "items/data/variables_enumerations.h"

namespace items {

namespace {

// Bit 14 alone: classFlags({14}) yields 1U << 14, that is 16384. Every row below carries this same
// mask, so all header variables of the three blocks fall in the one class.
constexpr uint32_t kContained = classFlags({14});

// Label and help texts shared by the corresponding rows of all three blocks. Each is one string
// with the English part first and the other languages after the |de|, |fr|, |it| and |es| tags.
// Each converts implicitly to Text, so every row that names it gets the same pointer and length.
constexpr const char* kReserved =
    "Reserved Profile Parameter  |de|Reservierter Profilparameter  |fr|Param\xe8tre de profil "
    "r\xe9serv\xe9  |it|Parametro di profilo riservato  |es|Par\xe1metro de perfil reservado";
// Adjacent literals join into one string, so the break after "le " only wraps the line and leaves
// the help text unchanged.
constexpr const char* kReservedHelp =
    "Reserved by the PROFIBUS profile.  |de|Vom PROFIBUS-Profil reserviert.  |fr|R\xe9serv\xe9 par "
    "le "
    "profil PROFIBUS.  |it|Riservato dal profilo PROFIBUS.  |es|Reservado por el perfil PROFIBUS.";
// Label of the block-object rows 6, 83 and 159, whose single enumerators come from
// kTransducerObject, kPhysicalObject and kFunctionObject.
constexpr const char* kBlockObject =
    "Block Object  |de|Blockobjekt  |fr|Objet bloc  |it|Oggetto blocco  |es|Objeto bloque";
constexpr const char* kBlockObjectHelp =
    "Type of related block.  |de|Typ des entsprechenden Blocks.  |fr|Type du bloc "
    "correspondant.  |it|Tipo del relativo blocco.  |es|Tipo del respectivo bloque";
// The literal is split right after the \xdc escape because a hex escape takes every hex digit that
// follows it. Written as one literal, the following b would be read into the escape and change the
// byte. Splitting ends the escape at its two digits, and the pieces still join into one string.
constexpr const char* kParentClass =
    "Parent Class  |de|\xdc"
    "bergeordnete Klasse  |fr|Classe parente  |it|Classe principale  "
    "|es|Clase principal";
// Help for the parent-class rows 7, 84 and 160, whose enumerator lists differ per block.
constexpr const char* kParentClassHelp =
    "Class of the block's function.  |de|Klasse der Funktion des Blocks.  |fr|Classe de la "
    "fonction du bloc.  |it|Classe della funzione del blocco.  |es|Clase de la funci\xf3n del "
    "bloque.";
// Label and help for the class rows 8, 85 and 161. Only the transducer's row 8 picks its
// enumerators by condition; the other two name a fixed list.
constexpr const char* kClass = "Class  |de|Klasse  |fr|Classe  |it|Classe  |es|Clase";
constexpr const char* kClassHelp =
    "Subclass of the block's function.  |de|Unterklasse der Funktion des Blocks.  "
    "|fr|Sous-classe de la fonction du bloc.  |it|Sottoclasse della funzione del blocco.  "
    "|es|Subclase de la funci\xf3n del bloque.";
// The same split as in kParentClass: the f after the escape is a hex digit, so the literal closes
// before it.
constexpr const char* kDdReference =
    "DD Reference  |de|DD-Referenz  |fr|R\xe9"
    "f\xe9rence DD  |it|Riferimento DD  |es|Referencia DD";
// Here the split is needed twice, before f and before e, both hex digits. The other line breaks
// are only wrapping.
constexpr const char* kDdReferenceHelp =
    "Reference of the device description; reserved.  |de|Referenz der Ger\xe4tebeschreibung; "
    "reserviert.  |fr|R\xe9"
    "f\xe9rence de la description d'appareil ; r\xe9serv\xe9"
    "e.  |it|Riferimento della "
    "descrizione del dispositivo; riservato.  |es|Referencia de la descripci\xf3n del aparato; "
    "reservado.";
// Label for the DD revision rows, two-byte unsigned values, next to the four-byte DD reference
// rows.
constexpr const char* kDdRevision =
    "DD Revision  |de|DD-Revision  |fr|R\xe9vision DD  |it|Revisione DD  |es|Revisi\xf3n DD";
// The same split before e as in kDdReferenceHelp, for the same reason.
constexpr const char* kDdRevisionHelp =
    "Revision of the device description; reserved.  |de|Revision der Ger\xe4tebeschreibung; "
    "reserviert.  |fr|R\xe9vision de la description d'appareil ; r\xe9serv\xe9"
    "e.  |it|Revisione della "
    "descrizione del dispositivo; riservato.  |es|Revisi\xf3n de la descripci\xf3n del aparato; "
    "reservado.";
// Label for the profile rows 11, 88 and 164, all three listed with kProfiles.
constexpr const char* kProfile = "Profile  |de|Profil  |fr|Profil  |it|Profilo  |es|Perfil";
constexpr const char* kProfileHelp =
    "PROFIBUS PA profile class of the device.  |de|PROFIBUS-PA-Profilklasse des Ger\xe4ts.  "
    "|fr|Classe de profil PROFIBUS PA de l'appareil.  |it|Classe di profilo PROFIBUS PA del "
    "dispositivo.  |es|Clase de perfil PROFIBUS PA del aparato.";
// Label for the profile-revision rows. The transducer's row 12 uses kTransducerProfileRevisions;
// rows 89 and 165 use kProfileRevisions.
constexpr const char* kProfileRevision =
    "Profile Revision  |de|Profilrevision  |fr|R\xe9vision du profil  |it|Revisione del profilo  "
    "|es|Revisi\xf3n del perfil";
constexpr const char* kProfileRevisionHelp =
    "Revision of the PROFIBUS PA profile the block follows.  |de|Revision des PROFIBUS-PA-"
    "Profils, dem der Block folgt.  |fr|R\xe9vision du profil PROFIBUS PA suivi par le bloc.  "
    "|it|Revisione del profilo PROFIBUS PA seguito dal blocco.  |es|Revisi\xf3n del perfil "
    "PROFIBUS PA que sigue el bloque.";
// The split before "cution" keeps the escape from reading the c, which is a hex digit.
constexpr const char* kExecutionTime =
    "Execution Time  |de|Ausf\xfchrungszeit  |fr|Temps d'ex\xe9"
    "cution  |it|Tempo di esecuzione  "
    "|es|Tiempo de ejecuci\xf3n";
// The same split before "cution". The later escapes in the French part are followed by s or a full
// stop, neither a hex digit, so they need no split.
constexpr const char* kExecutionTimeHelp =
    "Execution time of the block; reserved.  |de|Ausf\xfchrungszeit des Blocks; reserviert.  "
    "|fr|Temps d'ex\xe9"
    "cution du bloc ; r\xe9serv\xe9.  |it|Tempo di esecuzione del blocco; riservato.  "
    "|es|Tiempo de ejecuci\xf3n del bloque; reservado.";
// Label for the parameter-count rows 14, 91 and 167. The break before |es| falls between the two
// spaces that precede each language tag, so the joined string keeps both.
constexpr const char* kParameterCount =
    "No. of Parameters  |de|Anzahl Parameter  |fr|Nombre de param\xe8tres  |it|Numero di parametri "
    " |es|N\xfamero de par\xe1metros";
// Help for the same rows. The breaks here are only wrapping.
constexpr const char* kParameterCountHelp =
    "Number of the block's parameters.  |de|Anzahl der Parameter des Blocks.  |fr|Nombre de "
    "param\xe8tres du bloc.  |it|Numero di parametri del blocco.  |es|N\xfamero de par\xe1metros "
    "del "
    "bloque.";
// Label for the view-index rows 15, 92 and 168, two-byte unsigned values.
constexpr const char* kIndexView1 =
    "Index of View_1  |de|Index von View_1  |fr|Index de View_1  |it|Indice di View_1  "
    "|es|\xcdndice de View_1";
constexpr const char* kIndexView1Help =
    "Index of the block's View_1 parameter.  |de|Index des Parameters View_1 des Blocks.  "
    "|fr|Index du param\xe8tre View_1 du bloc.  |it|Indice del parametro View_1 del blocco.  "
    "|es|\xcdndice del par\xe1metro View_1 del bloque.";
// Label for the view-list count rows 16, 93 and 169, one-byte unsigned values.
constexpr const char* kViewLists =
    "Number of View Lists  |de|Anzahl View-Listen  |fr|Nombre de listes View  |it|Numero di "
    "liste View  |es|N\xfamero de listas View";
constexpr const char* kViewListsHelp =
    "Number of the block's view lists.  |de|Anzahl der View-Listen des Blocks.  |fr|Nombre de "
    "listes View du bloc.  |it|Numero di liste View del blocco.  |es|N\xfamero de listas View del "
    "bloque.";

// ---- block objects and classes

constexpr EnumeratorRow kTransducerObject[] = {
    {3,
     "Transducer Block  |de|Transducer Block  |fr|Bloc transducteur  |it|Blocco trasduttore  "
     "|es|Bloque transductor"},
};
// Each block-object list holds a single enumerator: value 1 here, 3 for the transducer and 2 for
// the function block. The matching row's maxIndex repeats that value.
constexpr EnumeratorRow kPhysicalObject[] = {
    {1,
     "Physical Block  |de|Physical Block  |fr|Bloc physique  |it|Blocco fisico  |es|Bloque "
     "f\xedsico"},
};
// Used only by row 159.
constexpr EnumeratorRow kFunctionObject[] = {
    {2,
     "Function Block  |de|Funktionsblock  |fr|Bloc fonctionnel  |it|Blocco funzionale  "
     "|es|Bloque de funci\xf3n"},
};

// Shared by two lists under different values: 6 in kTransducerParentClasses and 3 in
// kPhysicalParentClass.
constexpr const char* kBinaryIo =
    "Binary I/O  |de|Bin\xe4re E/A  |fr|E/S binaires  |it|I/O binari  |es|E/S binarias";

// Parent classes that the transducer's row 7 can show; there is no value 5. The row's default of 6
// lands on kBinaryIo. The same numbers, less 7 and 252, key the branches of kClassByParent.
constexpr EnumeratorRow kTransducerParentClasses[] = {
    {1, "Pressure  |de|Druck  |fr|Pression  |it|Pressione  |es|Presi\xf3n"},
    {2, "Temperature  |de|Temperatur  |fr|Temp\xe9rature  |it|Temperatura  |es|Temperatura"},
    {3,
     "Flow  |de|Durchfluss  |fr|D\xe9"
     "bit  |it|Portata  |es|Caudal"},
    {4, "Level  |de|F\xfcllstand  |fr|Niveau  |it|Livello  |es|Nivel"},
    {6, kBinaryIo},
    {7, "Analyser  |de|Analysator  |fr|Analyseur  |it|Analizzatore  |es|Analizador"},
    {252, "Unknown  |de|Unbekannt  |fr|Inconnu  |it|Sconosciuto  |es|Desconocido"},
};
// The physical block's only parent class, value 3; row 84's maxIndex is also 3.
constexpr EnumeratorRow kPhysicalParentClass[] = {{3, kBinaryIo}};
// The function block's only parent class, value 1, matching row 160's maxIndex.
constexpr EnumeratorRow kFunctionParentClass[] = {
    {1,
     "Input  |de|Eingang  |fr|Entr\xe9"
     "e  |it|Ingresso  |es|Entrada"},
};

// The transducer's class depends on its parent class.
constexpr EnumeratorRow kPressureClasses[] = {
    {1,
     "Differential  |de|Differenzdruck  |fr|Diff\xe9rentielle  |it|Differenziale  |es|Diferencial"},
    {2, "Absolute  |de|Absolutdruck  |fr|Absolue  |it|Assoluta  |es|Absoluta"},
    {3, "Gage  |de|Relativdruck  |fr|Relative  |it|Relativa  |es|Relativa"},
};
// Temperature classes chosen for parent class 2. Values 16 to 18 carry a single text without
// language tags.
constexpr EnumeratorRow kTemperatureClasses[] = {
    {1,
     "Thermocouple (TC)  |de|Thermoelement (TC)  |fr|Thermocouple (TC)  |it|Termocoppia (TC)  "
     "|es|Termopar (TC)"},
    {2,
     "Thermoresistance (RTD)  |de|Widerstandsthermometer (RTD)  |fr|Thermor\xe9sistance (RTD)  "
     "|it|Termoresistenza (RTD)  |es|Termorresistencia (RTD)"},
    {3, "Pyrometer  |de|Pyrometer  |fr|Pyrom\xe8tre  |it|Pirometro  |es|Pir\xf3metro"},
    {16, "TC + DC U"},
    {17, "RTD + R"},
    {18, "TC + RTD + R + DC U"},
};
// Flow classes, values 1 to 5, chosen when the parent class is 3. Several literals are split
// before a b that follows an escape, for the same hex-digit reason as in kParentClass.
constexpr EnumeratorRow kFlowClasses[] = {
    {1,
     "Electromagnetic Flow  |de|Magnetisch-induktiver Durchfluss  |fr|D\xe9"
     "bit \xe9lectromagn\xe9tique  "
     "|it|Portata elettromagnetica  |es|Caudal electromagn\xe9tico"},
    {2,
     "Vortex Flow  |de|Wirbeldurchfluss  |fr|D\xe9"
     "bit vortex  |it|Portata a vortice  |es|Caudal "
     "v\xf3rtex"},
    {3,
     "Coriolis Flow  |de|Coriolis-Durchfluss  |fr|D\xe9"
     "bit Coriolis  |it|Portata Coriolis  "
     "|es|Caudal Coriolis"},
    {4,
     "Thermal Mass Flow  |de|Thermischer Massedurchfluss  |fr|D\xe9"
     "bit massique thermique  "
     "|it|Portata massica termica  |es|Caudal m\xe1sico t\xe9rmico"},
    {5,
     "Ultrasonic Flow  |de|Ultraschall-Durchfluss  |fr|D\xe9"
     "bit ultrasonique  |it|Portata a "
     "ultrasuoni  |es|Caudal ultras\xf3nico"},
};
// Level classes for parent class 4; value 3 is absent. The split before "cho" keeps the c out of
// the escape.
constexpr EnumeratorRow kLevelClasses[] = {
    {1,
     "Hydrostatic Level Meter  |de|Hydrostatische F\xfcllstandmessung  |fr|Mesure de niveau "
     "hydrostatique  |it|Misuratore di livello idrostatico  |es|Medidor de nivel hidrost\xe1tico"},
    {2,
     "Echo Level  |de|Echo-F\xfcllstandmessung  |fr|Niveau par \xe9"
     "cho  |it|Livello a eco  |es|Nivel "
     "por eco"},
    {4, "Capacitive  |de|Kapazitiv  |fr|Capacitif  |it|Capacitivo  |es|Capacitivo"},
};
// The single binary class, value 1, whose text is kDiscreteInputText from the enumerations header.
// Like kClassByParent, kTransducerClasses and kRows, which refer to it, this list is declared
// const rather than constexpr.
const EnumeratorRow kBinaryClasses[] = {{1, kDiscreteInputText}};
// The otherwise list of kTransducerClasses, taken for any parent class without a branch, such as 7
// or 252.
constexpr EnumeratorRow kStandardClass[] = {
    {1, "Standard  |de|Standard  |fr|Standard  |it|Standard  |es|Est\xe1ndar"},
};

// Branches are tested in this order against the parent class. Each constant appears only once, so
// the order never changes which branch matches. Worked through: parent class 2 selects
// kTemperatureClasses, while 5, 7 or 252 match no branch and take the otherwise list.
const EnumerationBranch kClassByParent[] = {
    {1, kPressureClasses}, {2, kTemperatureClasses}, {3, kFlowClasses},
    {4, kLevelClasses},    {6, kBinaryClasses},
};
// The enumeration of row 8. Because askOnce is true, the host reads variable 7 once and compares
// that copy with 1, 2, 3, 4 and 6 in turn. With the default parent class 6, the result is
// kBinaryClasses followed by kReservedClassValues; with 252, it is kStandardClass followed by the
// same closing list.
const ConditionalEnumeration kTransducerClasses{
    .variable = 7,  // trans1_blk_parent_class
    .askOnce = true,
    .branches = kClassByParent,
    .otherwise = kStandardClass,
    .closing = kReservedClassValues,
};

// The function block's class carries its Spanish part under the usual tag;
// only the transducer's binary class keeps the description's "sp".
const EnumeratorRow kFunctionClasses[] = {
    {2,
     "Discrete Input  |de|Diskreter Eingang  |fr|Entr\xe9"
     "e TOR  |it|Ingresso digitale  |es|Entrada digital"},
    {250, "Not used  |de|Nicht benutzt  |fr|Non utilis\xe9  |it|Non utilizzato  |es|No utilizado"},
    {251, "None  |de|Keine  |fr|Aucun  |it|Nessuno  |es|Ninguno"},
    {252, "Unknown  |de|Unbekannt  |fr|Inconnu  |it|Sconosciuto  |es|Desconocido"},
    {253,
     "Special  |de|Speziell  |fr|Sp\xe9"
     "cial  |it|Speciale  |es|Especial"},
};

// ---- profiles

constexpr EnumeratorRow kProfiles[] = {
    {16385,
     "PROFIBUS PA, Compact Class A  |fr|PROFIBUS PA, classe compacte A  |it|PROFIBUS PA, classe "
     "compatta A  |es|PROFIBUS PA, clase compacta A"},
    {16386,
     "PROFIBUS PA, Compact Class B  |fr|PROFIBUS PA, classe compacte B  |it|PROFIBUS PA, classe "
     "compatta B  |es|PROFIBUS PA, clase compacta B"},
    {16513,
     "PROFIBUS PA, Simple Class A  |fr|PROFIBUS PA, classe simple A  |it|PROFIBUS PA, classe "
     "semplice A  |es|PROFIBUS PA, clase simple A"},
    {16514,
     "PROFIBUS PA, Simple Class B  |fr|PROFIBUS PA, classe simple B  |it|PROFIBUS PA, classe "
     "semplice B  |es|PROFIBUS PA, clase simple B"},
};
// Revisions listed by the transducer's row 12. They include 512, which kProfileRevisions lacks,
// and the row's default of 768 is the last entry.
constexpr EnumeratorRow kTransducerProfileRevisions[] = {
    {512, "2.0"},
    {605, "2.93"},
    {607, "2.95"},
    {768, "3.0"},
};
// The revision list of rows 89 and 165: eleven values, 602 to 611 and then 768. Both rows default
// to 768.
constexpr EnumeratorRow kProfileRevisions[] = {
    {602, "2.90"}, {603, "2.91"}, {604, "2.92"}, {605, "2.93"}, {606, "2.94"}, {607, "2.95"},
    {608, "2.96"}, {609, "2.97"}, {610, "2.98"}, {611, "2.99"}, {768, "3.0"},
};

// Thirty-six rows: twelve per block in the same field order, at ids 5 to 16, 82 to 93 and 158 to
// 169, so the group stays in ItemId order as variables.h requires. All are read-only and share
// kContained and the texts above. They differ only in size, enumerator lists, defaults and
// maxIndex. A new row must keep its id in order within its block.
const VariableRow kRows[] = {
    // Transducer Block
    {.id = 5,
     .name = "trans1_blk_reserve",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kReserved,
     .help = kReservedHelp,
     .access = kReadOnly},
    {.id = 6,
     .name = "trans1_blk_object",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kBlockObject,
     .help = kBlockObjectHelp,
     .access = kReadOnly,
     .maxIndex = 3,
     .enumerators = kTransducerObject},
    {.id = 7,
     .name = "trans1_blk_parent_class",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kParentClass,
     .help = kParentClassHelp,
     .access = kReadOnly,
     .defaultValue = intValue(6),
     .maxIndex = 0,
     .enumerators = kTransducerParentClasses},
    {.id = 8,
     .name = "trans1_blk_class",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kClass,
     .help = kClassHelp,
     .access = kReadOnly,
     .defaultValue = intValue(252),
     .maxIndex = 0,
     .enumeratorsWhen = &kTransducerClasses},
    {.id = 9,
     .name = "trans1_blk_dd_reference",
     .type = kUnsigned,
     .size = 4,
     .classMask = kContained,
     .label = kDdReference,
     .help = kDdReferenceHelp,
     .access = kReadOnly},
    {.id = 10,
     .name = "trans1_blk_dd_rev",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kDdRevision,
     .help = kDdRevisionHelp,
     .access = kReadOnly},
    {.id = 11,
     .name = "trans1_blk_profile",
     .type = kEnumerated,
     .size = 2,
     .classMask = kContained,
     .label = kProfile,
     .help = kProfileHelp,
     .access = kReadOnly,
     .defaultValue = intValue(16385),
     .maxIndex = 0,
     .enumerators = kProfiles},
    {.id = 12,
     .name = "trans1_blk_profile_rev",
     .type = kEnumerated,
     .size = 2,
     .classMask = kContained,
     .label = kProfileRevision,
     .help = kProfileRevisionHelp,
     .access = kReadOnly,
     .defaultValue = intValue(768),
     .maxIndex = 0,
     .enumerators = kTransducerProfileRevisions},
    {.id = 13,
     .name = "trans1_blk_execution_time",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kExecutionTime,
     .help = kExecutionTimeHelp,
     .access = kReadOnly},
    {.id = 14,
     .name = "trans1_blk_highest_rel_offset",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kParameterCount,
     .help = kParameterCountHelp,
     .access = kReadOnly},
    {.id = 15,
     .name = "trans1_blk_index_view_1",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kIndexView1,
     .help = kIndexView1Help,
     .access = kReadOnly},
    {.id = 16,
     .name = "trans1_blk_num_view_lists",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kViewLists,
     .help = kViewListsHelp,
     .access = kReadOnly},
    // Physical Block
    {.id = 82,
     .name = "phys_blk_reserve",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kReserved,
     .help = kReservedHelp,
     .access = kReadOnly},
    {.id = 83,
     .name = "phys_blk_object",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kBlockObject,
     .help = kBlockObjectHelp,
     .access = kReadOnly,
     .maxIndex = 1,
     .enumerators = kPhysicalObject},
    {.id = 84,
     .name = "phys_blk_parent_class",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kParentClass,
     .help = kParentClassHelp,
     .access = kReadOnly,
     .maxIndex = 3,
     .enumerators = kPhysicalParentClass},
    {.id = 85,
     .name = "phys_blk_class",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kClass,
     .help = kClassHelp,
     .access = kReadOnly,
     .defaultValue = intValue(250),
     .maxIndex = 0,
     .enumerators = kNotUsed},
    {.id = 86,
     .name = "phys_blk_dd_reference",
     .type = kUnsigned,
     .size = 4,
     .classMask = kContained,
     .label = kDdReference,
     .help = kDdReferenceHelp,
     .access = kReadOnly},
    {.id = 87,
     .name = "phys_blk_dd_rev",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kDdRevision,
     .help = kDdRevisionHelp,
     .access = kReadOnly},
    {.id = 88,
     .name = "phys_blk_profile",
     .type = kEnumerated,
     .size = 2,
     .classMask = kContained,
     .label = kProfile,
     .help = kProfileHelp,
     .access = kReadOnly,
     .maxIndex = 16514,
     .enumerators = kProfiles},
    {.id = 89,
     .name = "phys_blk_profile_rev",
     .type = kEnumerated,
     .size = 2,
     .classMask = kContained,
     .label = kProfileRevision,
     .help = kProfileRevisionHelp,
     .access = kReadOnly,
     .defaultValue = intValue(768),
     .maxIndex = 0,
     .enumerators = kProfileRevisions},
    {.id = 90,
     .name = "phys_blk_execution_time",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kExecutionTime,
     .help = kExecutionTimeHelp,
     .access = kReadOnly},
    {.id = 91,
     .name = "phys_blk_num_parameters",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kParameterCount,
     .help = kParameterCountHelp,
     .access = kReadOnly},
    {.id = 92,
     .name = "phys_blk_index_view_1",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kIndexView1,
     .help = kIndexView1Help,
     .access = kReadOnly},
    {.id = 93,
     .name = "phys_blk_num_view_lists",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kViewLists,
     .help = kViewListsHelp,
     .access = kReadOnly},
    // Discrete Input function block
    {.id = 158,
     .name = "func1_DI_blk_reserve",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kReserved,
     .help = kReservedHelp,
     .access = kReadOnly},
    {.id = 159,
     .name = "func1_DI_blk_object",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kBlockObject,
     .help = kBlockObjectHelp,
     .access = kReadOnly,
     .maxIndex = 2,
     .enumerators = kFunctionObject},
    {.id = 160,
     .name = "func1_DI_blk_parent_class",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kParentClass,
     .help = kParentClassHelp,
     .access = kReadOnly,
     .maxIndex = 1,
     .enumerators = kFunctionParentClass},
    {.id = 161,
     .name = "func1_DI_blk_class",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = kClass,
     .help = kClassHelp,
     .access = kReadOnly,
     .maxIndex = 253,
     .enumerators = kFunctionClasses},
    {.id = 162,
     .name = "func1_DI_blk_dd_reference",
     .type = kUnsigned,
     .size = 4,
     .classMask = kContained,
     .label = kDdReference,
     .help = kDdReferenceHelp,
     .access = kReadOnly},
    {.id = 163,
     .name = "func1_DI_blk_dd_rev",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kDdRevision,
     .help = kDdRevisionHelp,
     .access = kReadOnly},
    {.id = 164,
     .name = "func1_DI_blk_profile",
     .type = kEnumerated,
     .size = 2,
     .classMask = kContained,
     .label = kProfile,
     .help = kProfileHelp,
     .access = kReadOnly,
     .maxIndex = 16514,
     .enumerators = kProfiles},
    {.id = 165,
     .name = "func1_DI_blk_profile_rev",
     .type = kEnumerated,
     .size = 2,
     .classMask = kContained,
     .label = kProfileRevision,
     .help = kProfileRevisionHelp,
     .access = kReadOnly,
     .defaultValue = intValue(768),
     .maxIndex = 0,
     .enumerators = kProfileRevisions},
    {.id = 166,
     .name = "func1_DI_blk_execution_time",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kExecutionTime,
     .help = kExecutionTimeHelp,
     .access = kReadOnly},
    {.id = 167,
     .name = "func1_DI_blk_num_parameters",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kParameterCount,
     .help = kParameterCountHelp,
     .access = kReadOnly},
    {.id = 168,
     .name = "func1_DI_blk_index_view_1",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kIndexView1,
     .help = kIndexView1Help,
     .access = kReadOnly},
    {.id = 169,
     .name = "func1_DI_blk_num_view_lists",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kViewLists,
     .help = kViewListsHelp,
     .access = kReadOnly},
};

}  // namespace

// Returns a span that views the namespace-scope array without copying it, so the span stays valid
// for the whole run. Its 36 rows count toward the 220 of kVariableCount.
VariableRows blockHeaderVariables() {
  return kRows;
}

}  // namespace items
