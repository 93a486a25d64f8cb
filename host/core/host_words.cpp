#include "host/core/host_words.h"

#include <algorithm>
#include <unordered_map>

namespace host {

namespace {

// One row per phrase, English first. Terms the module translates itself
// (Device, Parameter, Write Locking, Reset, ...) follow the module's words.
const std::vector<HostWord> kWords = {
    // Entry menus the module gives no label, by the names the host makes
    // readable.
    {"Trend menu", "Verlauf", "Tendance", "Andamento", "Tendencia"},

    // Why a variable cannot be written now.
    {"invalid", "ungültig", "non valide", "non valido", "no válido"},
    {"read-only", "schreibgeschützt", "en lecture seule", "di sola lettura", "de solo lectura"},
    {"read-only in this menu", "in diesem Menü schreibgeschützt", "en lecture seule dans ce menu",
     "di sola lettura in questo menu", "de solo lectura en este menú"},
    {"invalid while {0}", "ungültig, solange {0}", "non valide tant que {0}",
     "non valido finché {0}", "no válido mientras {0}"},
    {"read-only while {0}", "schreibgeschützt, solange {0}", "en lecture seule tant que {0}",
     "di sola lettura finché {0}", "de solo lectura mientras {0}"},
    {"{0} is {1}", "{0} {1} ist", "{0} vaut {1}", "{0} è {1}", "{0} es {1}"},
    {"{0} and {1}", "{0} und {1}", "{0} et {1}", "{0} e {1}", "{0} y {1}"},

    // Why an entered value is refused.
    {"{0} is outside {1}", "{0} liegt außerhalb von {1}", "{0} est en dehors de {1}",
     "{0} è fuori da {1}", "{0} está fuera de {1}"},
    {"{0} is none of {1}", "{0} ist keiner der Werte {1}", "{0} ne fait pas partie de {1}",
     "{0} non è tra {1}", "{0} no es ninguno de {1}"},
    {"{0} holds undefined bits; defined are {1}",
     "{0} enthält undefinierte Bits; definiert sind {1}",
     "{0} contient des bits non définis ; sont définis {1}",
     "{0} contiene bit non definiti; sono definiti {1}",
     "{0} contiene bits no definidos; están definidos {1}"},
    {"{0} does not fit the type ({1})", "{0} passt nicht in den Typ ({1})",
     "{0} ne tient pas dans le type ({1})", "{0} non rientra nel tipo ({1})",
     "{0} no cabe en el tipo ({1})"},
    {"{0} is no finite number", "{0} ist keine endliche Zahl", "{0} n’est pas un nombre fini",
     "{0} non è un numero finito", "{0} no es un número finito"},
    {"{0} is outside the range of a 4-byte float",
     "{0} liegt außerhalb des Bereichs einer 4-Byte-Gleitkommazahl",
     "{0} est en dehors de la plage d’un flottant de 4 octets",
     "{0} è fuori dall’intervallo di un float a 4 byte",
     "{0} está fuera del rango de un float de 4 bytes"},
    {"the text holds a NUL character", "der Text enthält ein NUL-Zeichen",
     "le texte contient un caractère NUL", "il testo contiene un carattere NUL",
     "el texto contiene un carácter NUL"},
    {"the text is {0} characters long, at most {1} are allowed",
     "der Text ist {0} Zeichen lang, erlaubt sind höchstens {1}",
     "le texte compte {0} caractères, {1} au plus sont permis",
     "il testo è lungo {0} caratteri, ne sono ammessi al massimo {1}",
     "el texto tiene {0} caracteres, se permiten como máximo {1}"},
    {"the module gives it no type", "das Modul gibt ihm keinen Typ",
     "le module ne lui donne aucun type", "il modulo non gli assegna alcun tipo",
     "el módulo no le da ningún tipo"},
    {"'{0}' is no integer (decimal or 0x hex)",
     "'{0}' ist keine ganze Zahl (dezimal oder hexadezimal mit 0x)",
     "« {0} » n’est pas un entier (décimal ou hexadécimal 0x)",
     "'{0}' non è un numero intero (decimale o esadecimale 0x)",
     "'{0}' no es un número entero (decimal o hexadecimal 0x)"},
    {"'{0}' is no unsigned integer (decimal or 0x hex)",
     "'{0}' ist keine vorzeichenlose ganze Zahl (dezimal oder hexadezimal mit 0x)",
     "« {0} » n’est pas un entier non signé (décimal ou hexadécimal 0x)",
     "'{0}' non è un intero senza segno (decimale o esadecimale 0x)",
     "'{0}' no es un entero sin signo (decimal o hexadecimal 0x)"},
    {"the text is no valid UTF-8 (at byte {0})", "der Text ist kein gültiges UTF-8 (bei Byte {0})",
     "le texte n’est pas de l’UTF-8 valide (à l’octet {0})",
     "il testo non è UTF-8 valido (al byte {0})", "el texto no es UTF-8 válido (en el byte {0})"},
    {"'{0}' is too large", "'{0}' ist zu groß", "« {0} » est trop grand", "'{0}' è troppo grande",
     "'{0}' es demasiado grande"},
    {"'{0}' is no number", "'{0}' ist keine Zahl", "« {0} » n’est pas un nombre",
     "'{0}' non è un numero", "'{0}' no es un número"},
    {"'{0}' is no finite number", "'{0}' ist keine endliche Zahl",
     "« {0} » n’est pas un nombre fini", "'{0}' non è un numero finito",
     "'{0}' no es un número finito"},
    {"the text holds {0}, which Windows-1252 lacks",
     "der Text enthält {0}, das es in Windows-1252 nicht gibt",
     "le texte contient {0}, absent de Windows-1252",
     "il testo contiene {0}, assente in Windows-1252",
     "el texto contiene {0}, que no existe en Windows-1252"},

    // A method's transcript as the page shows it.
    {"Message: {0}", "Meldung: {0}", "Message : {0}", "Messaggio: {0}", "Mensaje: {0}"},
    {"Question: {0}", "Frage: {0}", "Question : {0}", "Domanda: {0}", "Pregunta: {0}"},
    {"answered {0}", "beantwortet mit {0}", "réponse {0}", "risposta {0}", "respuesta {0}"},
    {"Entry: {0}", "Eingabe: {0}", "Saisie : {0}", "Inserimento: {0}", "Entrada: {0}"},
    {"{0} kept", "{0} beibehalten", "{0} conservé", "{0} mantenuto", "{0} conservado"},
    {"{0}: '{1}' is no value of it, kept", "{0}: '{1}' ist kein zulässiger Wert, beibehalten",
     "{0} : « {1} » n’est pas une valeur admise, conservé",
     "{0}: '{1}' non è un valore ammesso, mantenuto",
     "{0}: '{1}' no es un valor admitido, conservado"},
    {"Set: {0}", "Gesetzt: {0}", "Affecté : {0}", "Impostato: {0}", "Asignado: {0}"},
    {"Not set: {0}", "Nicht gesetzt: {0}", "Non affecté : {0}", "Non impostato: {0}",
     "No asignado: {0}"},
    {"Abort requested", "Abbruch angefordert", "Annulation demandée", "Interruzione richiesta",
     "Cancelación solicitada"},
    {"The procedure stops", "Die Prozedur wird beendet", "La procédure s’arrête",
     "La procedura si interrompe", "El procedimiento se detiene"},
    {"Read from the device: {0}", "Aus dem Gerät gelesen: {0}", "Lu dans l’appareil : {0}",
     "Letto dal dispositivo: {0}", "Leído del equipo: {0}"},
    {"Written to the device: {0}", "Ins Gerät geschrieben: {0}", "Écrit dans l’appareil : {0}",
     "Scritto nel dispositivo: {0}", "Escrito en el equipo: {0}"},
    {"Reading from the device failed: {0}", "Lesen aus dem Gerät fehlgeschlagen: {0}",
     "La lecture dans l’appareil a échoué : {0}", "Lettura dal dispositivo non riuscita: {0}",
     "Error al leer del equipo: {0}"},
    {"Writing to the device failed: {0}", "Schreiben ins Gerät fehlgeschlagen: {0}",
     "L’écriture dans l’appareil a échoué : {0}", "Scrittura nel dispositivo non riuscita: {0}",
     "Error al escribir en el equipo: {0}"},
    {"{0}, ignored", "{0}, ignoriert", "{0}, ignoré", "{0}, ignorato", "{0}, ignorado"},
    {"no values", "keine Werte", "aucune valeur", "nessun valore", "ningún valor"},
    {"no command of this device", "kein Befehl dieses Geräts", "aucune commande de cet appareil",
     "nessun comando di questo dispositivo", "ningún comando de este equipo"},
    {"{0} is no variable of this device", "{0} ist keine Variable dieses Geräts",
     "{0} n’est pas une variable de cet appareil", "{0} non è una variabile di questo dispositivo",
     "{0} no es una variable de este equipo"},

    // The host's own items.
    {"Communication", "Kommunikation", "Communication", "Comunicazione", "Comunicación"},
    {"Bus address", "Busadresse", "Adresse de bus", "Indirizzo di bus", "Dirección de bus"},

    // Refusals of the page's server.
    {"a method or transfer is running; wait for it to end",
     "eine Prozedur oder Übertragung läuft; bitte warten, bis sie endet",
     "une procédure ou un transfert est en cours ; attendez qu’il se termine",
     "è in corso una procedura o un trasferimento; attendere che termini",
     "hay un procedimiento o una transferencia en curso; espere a que termine"},
    {"no method or transfer is running", "keine Prozedur oder Übertragung läuft",
     "aucune procédure ni aucun transfert en cours", "nessuna procedura o trasferimento in corso",
     "no hay ningún procedimiento ni transferencia en curso"},

    // The help page.
    {"Identity", "Identität", "Identité", "Identità", "Identidad"},
    {"Vendor", "Hersteller", "Fabricant", "Produttore", "Fabricante"},
    {"Device", "Gerät", "Appareil", "Dispositivo", "Equipo"},
    {"Description", "Beschreibung", "Description", "Descrizione", "Descripción"},
    {"Manufacturer", "Herstellerkennung", "Identifiant du fabricant",
     "Identificativo del produttore", "Identificador del fabricante"},
    {"Ident number", "Identnummer", "Numéro d’identification", "Numero di identificazione",
     "Número de identificación"},
    {"Module version", "Modulversion", "Version du module", "Versione del modulo",
     "Versión del módulo"},
    {"Description version", "Version der Beschreibung", "Version de la description",
     "Versione della descrizione", "Versión de la descripción"},
    {"Created", "Erstellt", "Créé le", "Creato il", "Creado el"},
    {"Where to start", "Einstieg", "Pour commencer", "Per iniziare", "Por dónde empezar"},
    {"Blocks", "Blöcke", "Blocs", "Blocchi", "Bloques"},
    {"Block", "Block", "Bloc", "Blocco", "Bloque"},
    {"Physical Block", "Physical Block", "Bloc physique", "Blocco fisico", "Bloque físico"},
    {"Transducer Block", "Transducer Block", "Bloc transducteur", "Blocco trasduttore",
     "Bloque transductor"},
    {"Function Block", "Funktionsblock", "Bloc fonction", "Blocco funzione", "Bloque de función"},
    {"Number", "Nummer", "Numéro", "Numero", "Número"},
    {"Parameters", "Parameter", "Paramètres", "Parametri", "Parámetros"},
    {"Kind", "Art", "Type", "Tipo", "Tipo"},
    {"Unit", "Einheit", "Unité", "Unità", "Unidad"},
    {"Access", "Zugriff", "Accès", "Accesso", "Acceso"},
    {"read and write", "lesen und schreiben", "lecture et écriture", "lettura e scrittura",
     "lectura y escritura"},
    {"read only", "nur lesen", "lecture seule", "sola lettura", "solo lectura"},
    {"Range", "Bereich", "Plage", "Intervallo", "Rango"},
    {"Default", "Vorgabe", "Valeur par défaut", "Valore predefinito", "Valor predeterminado"},
    {"Value", "Wert", "Valeur", "Valore", "Valor"},
    {"Meaning", "Bedeutung", "Signification", "Significato", "Significado"},
    {"Menus", "Menüs", "Menus", "Menu", "Menús"},
    {"Procedures", "Prozeduren", "Procédures", "Procedure", "Procedimientos"},
    {"decimal number", "Dezimalzahl", "nombre décimal", "numero decimale", "número decimal"},
    {"whole number", "ganze Zahl", "nombre entier", "numero intero", "número entero"},
    {"selection", "Auswahl", "sélection", "selezione", "selección"},
    {"set of flags", "Bitfeld", "ensemble d’indicateurs", "insieme di flag",
     "conjunto de indicadores"},
    {"index", "Index", "index", "indice", "índice"},
    {"text", "Text", "texte", "testo", "texto"},
    {"value", "Wert", "valeur", "valore", "valor"},
};

const char* inLanguage(const HostWord& word, const std::string& language) {
  if (language == "de") return word.de;
  if (language == "fr") return word.fr;
  if (language == "it") return word.it;
  if (language == "es" || language == "sp") return word.es;
  return word.en;
}

const std::unordered_map<std::string_view, const HostWord*>& byEnglish() {
  static const std::unordered_map<std::string_view, const HostWord*> index = [] {
    std::unordered_map<std::string_view, const HostWord*> built;
    for (const HostWord& word : kWords) built.emplace(word.en, &word);
    return built;
  }();
  return index;
}

}  // namespace

const std::vector<HostWord>& hostWords() {
  return kWords;
}

std::string fillPlaces(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(pattern[i + 1] - '0');
      if (n < args.size()) {
        out += args[n];
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string hostWord(const std::string& language, std::string_view english,
                     const std::vector<std::string>& args) {
  const auto& index = byEnglish();
  const auto found = index.find(english);
  const std::string_view pattern =
      found == index.end() ? english : std::string_view(inLanguage(*found->second, language));
  return fillPlaces(pattern, args);
}

}  // namespace host
