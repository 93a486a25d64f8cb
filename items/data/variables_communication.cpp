// The host's communication settings and the 26 filters over the DP-V1 error
// codes of acyclic responses (0x00..0xFF), each saying whether errors in its
// range are ignored or checked.
#include "items/data/variables.h"
#include "items/data/variables_conditions.h"

namespace items {

namespace {

// Class mask for every row in this table, including those that filter() builds. It is file-local,
// so changing it here does not touch the bus configuration file's own copy.
constexpr uint32_t kLocal = classFlags({12});

// Shared by kParameterSettings and kErrorSettings, so both show the same text for their
// user-specific choice. Each label holds English first, then further languages, each after a tag
// such as |de|. A literal is cut after an escape like \xe9 whenever the next letter is a hex
// digit. Written as one piece, "sp\xe9cifique" would read the c as part of the escape, because a
// hex escape runs on through every following hex digit.
constexpr const char* kUserSpecific =
    "user specific  |de|benutzerspezifisch  |fr|sp\xe9"
    "cifique \xe0 l'utilisateur  |it|specifico "
    "dell'utente  |es|espec\xed"
    "fico del usuario";

// Choices for CommParamSetting (id 246), a read-only row: 0 is the standard setting and 1 the
// user-specific one. The row names item 247 as its pre-edit method.
constexpr EnumeratorRow kParameterSettings[] = {
    {0, "Standard  |de|Standard  |fr|Standard  |it|Standard  |es|Est\xe1ndar"},
    {1, kUserSpecific},
};
// Choices for CommErrorSetting and its saved copy CommErrorSettingSav. They share this table, so a
// value copied from one to the other maps to the same text. Values run from 0 to 3: ignore all,
// check all, default handling and user specific.
constexpr EnumeratorRow kErrorSettings[] = {
    {0,
     "Ignore all Errors  |de|Alle Fehler ignorieren  |fr|Ignorer toutes les erreurs  |it|Ignora "
     "tutti gli errori  |es|Ignorar todos los errores"},
    {1,
     "Check all Errors  |de|Alle Fehler pr\xfc"
     "fen  |fr|V\xe9rifier toutes les erreurs  |it|Controlla "
     "tutti gli errori  |es|Comprobar todos los errores"},
    {2,
     "Default Handling  |de|Standardbehandlung  |fr|Traitement par d\xe9"
     "faut  |it|Trattamento "
     "predefinito  |es|Tratamiento por defecto"},
    {3, kUserSpecific},
};
// Choices for CommError_ShowIgnoredErrors. That row defaults to 1, so ignored errors are shown
// unless the setting is changed.
constexpr EnumeratorRow kShowIgnored[] = {
    {0,
     "don't show  |de|nicht anzeigen  |fr|ne pas afficher  |it|non visualizzare  |es|no mostrar"},
    {1, "show  |de|anzeigen  |fr|afficher  |it|visualizza  |es|mostrar"},
};
// The two states every error-code filter takes: 0 ignores errors in the filter's range and 1
// checks them.
constexpr EnumeratorRow kIgnoreOrCheck[] = {
    {0, "Ignore  |de|Ignorieren  |fr|Ignorer  |it|Ignora  |es|Ignorar"},
    {1,
     "Check  |de|Pr\xfc"
     "fen  |fr|V\xe9rifier  |it|Controlla  |es|Comprobar"},
};

// One error-code filter: enumerated, 1 byte, an empty help text.
constexpr VariableRow filter(engine::ItemId id, const char* name, const char* label) {
  // Only id, name and label differ between filters. Type, size, class mask, the empty help text
  // and the ignore/check choices are fixed here, so a change to any of them reaches all 26 filters
  // at once. No default value is named.
  return {.id = id,
          .name = name,
          .type = kEnumerated,
          .size = 1,
          .classMask = kLocal,
          .label = label,
          .help = "",
          .maxIndex = 1,
          .enumerators = kIgnoreOrCheck};
}

// Filter ids 251 to 276 follow one another. Each filter's name gives, in hex, the first and last
// DP-V1 error code it covers. The ranges abut with no gap or overlap, so each code from 0x00 to
// 0xFF falls in exactly one filter. For example, 0xA5 lies in CommError_00A3_00A7 (id 255) and
// 0xD7 in CommError_00D0_00FF (id 276). The two delay rows are unsigned 4-byte values in ms with
// default 0. Row 288 names method 290 to run before an edit and 291 after it.
const VariableRow kRows[] = {
    {.id = 246,
     .name = "CommParamSetting",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .label = "Communication Parameter  |de|Kommunikationsparameter",
     .access = kReadOnly,
     .maxIndex = 1,
     .enumerators = kParameterSettings,
     .preEdit = kPreEditCommParam},
    filter(251, "CommError_0000_009F",
           "Error Reserved  |fr|Erreur r\xe9serv\xe9"
           "e  |it|Errore riservato  |es|Error reservado"),
    filter(252, "CommError_00A0_00A0",
           "Read Error  |fr|Erreur de lecture  |it|Errore di lettura  |es|Error de lectura"),
    filter(253, "CommError_00A1_00A1",
           "Write Error  |fr|Erreur d'\xe9"
           "criture  |it|Errore di scrittura  |es|Error de escritura"),
    filter(254, "CommError_00A2_00A2",
           "Module Failure  |fr|D\xe9"
           "faillance du module  |it|Guasto del modulo  |es|Fallo del "
           "m\xf3"
           "dulo"),
    filter(255, "CommError_00A3_00A7",
           "Application Reserved  |fr|Application r\xe9serv\xe9"
           "e  |it|Applicazione riservata  "
           "|es|Aplicaci\xf3n reservada"),
    filter(256, "CommError_00A8_00A8",
           "Version Conflict  |fr|Conflit de version  |it|Conflitto di versione  |es|Conflicto "
           "de versi\xf3n"),
    filter(257, "CommError_00A9_00A9",
           "Feature Not Supported  |fr|Fonction non support\xe9"
           "e  |it|Funzione non supportata  "
           "|es|Funci\xf3n no admitida"),
    filter(258, "CommError_00AA_00AF",
           "Application User Specific  |fr|Application sp\xe9"
           "cifique \xe0 l'utilisateur  "
           "|it|Applicazione specifica dell'utente  |es|Aplicaci\xf3n espec\xed"
           "fica del usuario"),
    filter(
        259, "CommError_00B0_00B0",
        "Invalid Index  |fr|Index non valide  |it|Indice non valido  |es|\xcdndice no v\xe1lido"),
    filter(260, "CommError_00B1_00B1",
           "Write Length Error  |fr|Erreur de longueur d'\xe9"
           "criture  |it|Errore di lunghezza di "
           "scrittura  |es|Error de longitud de escritura"),
    filter(261, "CommError_00B2_00B2",
           "Invalid Slot  |fr|Slot non valide  |it|Slot non valido  |es|Slot no v\xe1lido"),
    filter(262, "CommError_00B3_00B3",
           "Type Conflict  |fr|Conflit de type  |it|Conflitto di tipo  |es|Conflicto de tipo"),
    filter(263, "CommError_00B4_00B4",
           "Invalid Area  |fr|Zone non valide  |it|Area non valida  |es|\xc1rea no v\xe1lida"),
    filter(264, "CommError_00B5_00B5",
           "State Conflict  |fr|Conflit d'\xe9tat  |it|Conflitto di stato  |es|Conflicto de "
           "estado"),
    filter(265, "CommError_00B6_00B6",
           "Access Denied  |fr|Acc\xe8s refus\xe9  |it|Accesso negato  |es|Acceso denegado"),
    filter(266, "CommError_00B7_00B7",
           "Invalid Range  |fr|Plage non valide  |it|Campo non valido  |es|Rango no v\xe1lido"),
    filter(267, "CommError_00B8_00B8",
           "Invalid Parameter  |fr|Param\xe8tre non valide  |it|Parametro non valido  "
           "|es|Par\xe1metro no v\xe1lido"),
    filter(268, "CommError_00B9_00B9",
           "Invalid Type  |fr|Type non valide  |it|Tipo non valido  |es|Tipo no v\xe1lido"),
    filter(269, "CommError_00BA_00BF",
           "Access User Specific  |fr|Acc\xe8s sp\xe9"
           "cifique \xe0 l'utilisateur  |it|Accesso specifico "
           "dell'utente  |es|Acceso espec\xed"
           "fico del usuario"),
    filter(270, "CommError_00C0_00C0",
           "Read Constrain Conflict  |fr|Conflit de contrainte de lecture  |it|Conflitto di "
           "vincolo di lettura  |es|Conflicto de restricci\xf3n de lectura"),
    filter(271, "CommError_00C1_00C1",
           "Write Constrain Conflict  |fr|Conflit de contrainte d'\xe9"
           "criture  |it|Conflitto di "
           "vincolo di scrittura  |es|Conflicto de restricci\xf3n de escritura"),
    filter(272, "CommError_00C2_00C2",
           "Resource Busy  |fr|Ressource occup\xe9"
           "e  |it|Risorsa occupata  |es|Recurso ocupado"),
    filter(273, "CommError_00C3_00C3",
           "Resource Unavailable  |fr|Ressource non disponible  |it|Risorsa non disponibile  "
           "|es|Recurso no disponible"),
    filter(274, "CommError_00C4_00C7",
           "Resource Reserved  |fr|Ressource r\xe9serv\xe9"
           "e  |it|Risorsa riservata  |es|Recurso "
           "reservado"),
    filter(275, "CommError_00C8_00CF",
           "Resource User Specific  |fr|Ressource sp\xe9"
           "cifique \xe0 l'utilisateur  |it|Risorsa "
           "specifica dell'utente  |es|Recurso espec\xed"
           "fico del usuario"),
    filter(276, "CommError_00D0_00FF",
           "User Specific  |fr|Sp\xe9"
           "cifique \xe0 l'utilisateur  |it|Specifico dell'utente  "
           "|es|Espec\xed"
           "fico del usuario"),
    {.id = 277,
     .name = "CommError_ShowIgnoredErrors",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .label = "Ignored Errors  |de|Ignorierte Fehler  |fr|Erreurs ignor\xe9"
              "es  |it|Errori ignorati  "
              "|es|Errores ignorados",
     .help = "Parameter defines whether ignored errors are displayed.  |de|Der Parameter legt "
             "fest, ob ignorierte Fehler angezeigt werden.  |fr|Le param\xe8tre d\xe9"
             "finit si les "
             "erreurs ignor\xe9"
             "es sont affich\xe9"
             "es.  |it|Il parametro definisce se gli errori "
             "ignorati vengono visualizzati.  |es|El par\xe1metro define si se muestran los "
             "errores ignorados.",
     .defaultValue = intValue(1),
     .maxIndex = 0,
     .enumerators = kShowIgnored},
    {.id = 278,
     .name = "CommError_Delay_Read",
     .type = kUnsigned,
     .size = 4,
     .classMask = kLocal,
     .label = "Delay Read  |de|Lese-Verz\xf6gerung  |fr|Retard de lecture  |it|Delay Read (Ritardo "
              "di lettura)  |es|Retardo de lectura",
     .help = "Delay after every Read Command  |de|Verz\xf6gerung nach jedem Lesebefehl  "
             "|fr|Retard apr\xe8s chaque commande de lecture  |it|Ritardo dopo ogni comando di "
             "lettura  |es|Retardo tras cada comando de lectura",
     .defaultValue = intValue(0),
     .unit = "ms"},
    {.id = 279,
     .name = "CommError_Delay_Write",
     .type = kUnsigned,
     .size = 4,
     .classMask = kLocal,
     .label = "Delay Write  |de|Schreib-Verz\xf6gerung  |fr|Retard d'\xe9"
              "criture  |it|Delay Write "
              "(Ritardo di scrittura)  |es|Retardo de escritura",
     .help = "Delay after every Write Command  |de|Verz\xf6gerung nach jedem Schreibbefehl  "
             "|fr|Retard apr\xe8s chaque commande d'\xe9"
             "criture  |it|Ritardo dopo ogni comando di "
             "scrittura  |es|Retardo tras cada comando de escritura",
     .defaultValue = intValue(0),
     .unit = "ms"},
    {.id = 288,
     .name = "CommErrorSetting",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .label = "Error Handling  |de|Fehlerbehandlung  |fr|Traitement des erreurs  "
              "|it|Trattamento errore  |es|Tratamiento de errores",
     .maxIndex = 3,
     .enumerators = kErrorSettings,
     .preEdit = kPreEditCommErrorSetting,
     .postEdit = kPostEditCommErrorSetting},
    // The value CommErrorSetting had before an edit.
    {.id = 289,
     .name = "CommErrorSettingSav",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .maxIndex = 3,
     .enumerators = kErrorSettings},
};

}  // namespace

// Returns every row of this file as a VariableRows view over kRows, in table order.
VariableRows communicationVariables() {
  // kRows lives for the whole program, so the view remains usable after this function returns.
  return kRows;
}

}  // namespace items
