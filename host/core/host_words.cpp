/*
 * Translates the host's own English phrases into German, French, Italian or Spanish from one
 * table, each row holding a phrase in all five languages with numbered places written {0} to {9}.
 * hostWord looks a phrase up by its exact English text and fills its places with arguments given
 * separately. shownLine works the other way round: it takes a line already composed in English,
 * finds the table phrase whose fixed words frame it, and translates the parts that filled its
 * places in turn, so nested messages such as a command and its error come out translated part by
 * part. Both lookups use indexes built from the table on first use and kept for the program's run.
 */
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
    // Method labels the module gives in English only, or none at all.
    {"Cancel", "Abbrechen", "Annuler", "Annulla", "Cancelar"},
    {"Get Numeric Software Revision", "Software-Revision als Zahl lesen",
     "Lire la révision du logiciel sous forme de nombre",
     "Leggere la revisione del software come numero", "Leer la revisión del software como número"},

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

    // The device's negative answers (DP-V1 error classes and codes), as the
    // host names them, and the host's lines around them.
    {"read error", "Lesefehler", "erreur de lecture", "errore di lettura", "error de lectura"},
    {"write error", "Schreibfehler", "erreur d’écriture", "errore di scrittura",
     "error de escritura"},
    {"module failure", "Modulfehler", "défaillance du module", "guasto del modulo",
     "fallo del módulo"},
    {"application error", "Anwendungsfehler", "erreur d’application", "errore dell’applicazione",
     "error de aplicación"},
    {"version conflict", "Versionskonflikt", "conflit de version", "conflitto di versione",
     "conflicto de versión"},
    {"feature not supported", "Funktion nicht unterstützt", "fonction non prise en charge",
     "funzione non supportata", "función no soportada"},
    {"application error (user specific)", "Anwendungsfehler (anwenderspezifisch)",
     "erreur d’application (spécifique à l’utilisateur)",
     "errore dell’applicazione (specifico dell’utente)",
     "error de aplicación (específico del usuario)"},
    {"invalid index", "ungültiger Index", "index non valide", "indice non valido",
     "índice no válido"},
    {"write length error", "falsche Schreiblänge", "erreur de longueur d’écriture",
     "errore di lunghezza di scrittura", "error de longitud de escritura"},
    {"invalid slot", "ungültiger Steckplatz", "emplacement non valide", "slot non valido",
     "slot no válido"},
    {"type conflict", "Typkonflikt", "conflit de type", "conflitto di tipo", "conflicto de tipo"},
    {"invalid area", "ungültiger Adressbereich", "zone non valide", "area non valida",
     "área no válida"},
    {"state conflict", "Zustandskonflikt", "conflit d’état", "conflitto di stato",
     "conflicto de estado"},
    {"access denied", "Zugriff verweigert", "accès refusé", "accesso negato", "acceso denegado"},
    {"invalid range", "ungültiger Wertebereich", "plage non valide", "intervallo non valido",
     "rango no válido"},
    {"invalid parameter", "ungültiger Parameter", "paramètre non valide", "parametro non valido",
     "parámetro no válido"},
    {"invalid type", "ungültiger Typ", "type non valide", "tipo non valido", "tipo no válido"},
    {"access error (user specific)", "Zugriffsfehler (anwenderspezifisch)",
     "erreur d’accès (spécifique à l’utilisateur)", "errore di accesso (specifico dell’utente)",
     "error de acceso (específico del usuario)"},
    {"read constraint conflict", "Konflikt mit einer Lesebedingung",
     "conflit de contrainte de lecture", "conflitto di vincolo di lettura",
     "conflicto de restricción de lectura"},
    {"write constraint conflict", "Konflikt mit einer Schreibbedingung",
     "conflit de contrainte d’écriture", "conflitto di vincolo di scrittura",
     "conflicto de restricción de escritura"},
    {"resource busy", "Ressource belegt", "ressource occupée", "risorsa occupata",
     "recurso ocupado"},
    {"resource unavailable", "Ressource nicht verfügbar", "ressource indisponible",
     "risorsa non disponibile", "recurso no disponible"},
    {"resource error", "Ressourcenfehler", "erreur de ressource", "errore di risorsa",
     "error de recurso"},
    {"resource error (user specific)", "Ressourcenfehler (anwenderspezifisch)",
     "erreur de ressource (spécifique à l’utilisateur)",
     "errore di risorsa (specifico dell’utente)", "error de recurso (específico del usuario)"},
    {"user specific error", "anwenderspezifischer Fehler", "erreur spécifique à l’utilisateur",
     "errore specifico dell’utente", "error específico del usuario"},
    {"error", "Fehler", "erreur", "errore", "error"},
    {"failed", "fehlgeschlagen", "échec", "non riuscito", "fallido"},
    {"no answer from the device: {0}", "keine Antwort vom Gerät: {0}",
     "pas de réponse de l’appareil : {0}", "nessuna risposta dal dispositivo: {0}",
     "sin respuesta del equipo: {0}"},
    {"malformed response: {0}", "fehlerhafte Antwort: {0}", "réponse mal formée : {0}",
     "risposta malformata: {0}", "respuesta mal formada: {0}"},
    {"the device answered {0} bytes for a record of {1}",
     "das Gerät antwortete mit {0} Bytes auf einen Datensatz von {1}",
     "l’appareil a répondu {0} octets pour un enregistrement de {1}",
     "il dispositivo ha risposto con {0} byte per un record di {1}",
     "el equipo respondió {0} bytes para un registro de {1}"},
    // What names a part and what follows it ("Command: write error"), and a
    // remark in brackets ("write error (0xB1)").
    {"{0}: {1}", "{0}: {1}", "{0} : {1}", "{0}: {1}", "{0}: {1}"},
    {"{0} ({1})", "{0} ({1})", "{0} ({1})", "{0} ({1})", "{0} ({1})"},

    // What an edit or a transfer reports when it does not go through; a
    // command by what it moves.
    {"reading {0}", "Lesen von {0}", "lecture de {0}", "lettura di {0}", "lectura de {0}"},
    {"writing {0}", "Schreiben von {0}", "écriture de {0}", "scrittura di {0}", "escritura de {0}"},
    // What the device answered to a write it took.
    {"accepted", "angenommen", "accepté", "accettato", "aceptado"},
    // A variable of the module's own with no label, by what it holds.
    {"Upload/download features supported", "Unterstützte Upload-/Download-Funktionen",
     "Fonctions de chargement/téléchargement prises en charge",
     "Funzioni di upload/download supportate", "Funciones de carga/descarga admitidas"},
    {"{0} (last accepted code)", "{0} (zuletzt angenommener Code)", "{0} (dernier code accepté)",
     "{0} (ultimo codice accettato)", "{0} (último código aceptado)"},
    {"no write command carries it", "kein Schreibbefehl überträgt ihn",
     "aucune commande d’écriture ne le transmet", "nessun comando di scrittura lo trasmette",
     "ningún comando de escritura lo transmite"},
    {"no read command carries it", "kein Lesebefehl überträgt ihn",
     "aucune commande de lecture ne le transmet", "nessun comando di lettura lo trasmette",
     "ningún comando de lectura lo transmite"},
    {"action {0} ended with {1}", "Aktion {0} endete mit {1}",
     "l’action {0} s’est terminée par {1}", "l’azione {0} è terminata con {1}",
     "la acción {0} terminó con {1}"},
    {"the pre-edit action {0} ended with {1}; the data set is unchanged",
     "die Aktion vor der Änderung, {0}, endete mit {1}; der Datensatz bleibt unverändert",
     "l’action avant modification {0} s’est terminée par {1} ; le jeu de données est inchangé",
     "l’azione prima della modifica {0} è terminata con {1}; il set di dati è invariato",
     "la acción previa al cambio {0} terminó con {1}; el conjunto de datos no cambia"},
    {"the post-edit action {0} ended with {1}; the data set is unchanged",
     "die Aktion nach der Änderung, {0}, endete mit {1}; der Datensatz bleibt unverändert",
     "l’action après modification {0} s’est terminée par {1} ; le jeu de données est inchangé",
     "l’azione dopo la modifica {0} è terminata con {1}; il set di dati è invariato",
     "la acción posterior al cambio {0} terminó con {1}; el conjunto de datos no cambia"},
    {"the device's write lock: {0}", "Schreibverriegelung des Geräts: {0}",
     "verrouillage en écriture de l’appareil : {0}", "blocco scrittura del dispositivo: {0}",
     "bloqueo de escritura del equipo: {0}"},
    {"the device's {0} could not be read: {1}", "{0} des Geräts ließ sich nicht lesen: {1}",
     "{0} de l’appareil n’a pas pu être lu : {1}", "impossibile leggere {0} del dispositivo: {1}",
     "no se pudo leer {0} del equipo: {1}"},
    {"{0} (edited) is not written: {1}", "{0} (bearbeitet) wird nicht geschrieben: {1}",
     "{0} (modifié) n’est pas écrit : {1}", "{0} (modificato) non viene scritto: {1}",
     "{0} (editado) no se escribe: {1}"},
    {"{0} (ignored by the error settings)", "{0} (von den Fehlereinstellungen ignoriert)",
     "{0} (ignoré selon les réglages d’erreur)", "{0} (ignorato dalle impostazioni degli errori)",
     "{0} (ignorado según los ajustes de errores)"},
    {"putting the write lock back: {0}", "Wiederherstellen der Schreibverriegelung: {0}",
     "remise en place du verrouillage en écriture : {0}", "ripristino del blocco scrittura: {0}",
     "restablecimiento del bloqueo de escritura: {0}"},
    {"nothing was written: the write lock could not be saved",
     "nichts wurde geschrieben: die Schreibverriegelung ließ sich nicht sichern",
     "rien n’a été écrit : le verrouillage en écriture n’a pas pu être sauvegardé",
     "non è stato scritto nulla: impossibile salvare il blocco scrittura",
     "no se escribió nada: no se pudo guardar el bloqueo de escritura"},
    {"the device's write lock is {0} after the download, {1} before: put back",
     "die Schreibverriegelung des Geräts ist nach dem Laden zum Gerät {0}, vorher {1}: "
     "wiederhergestellt",
     "le verrouillage en écriture de l’appareil vaut {0} après le chargement, {1} avant : remis "
     "en place",
     "il blocco scrittura del dispositivo è {0} dopo la scrittura, {1} prima: ripristinato",
     "el bloqueo de escritura del equipo es {0} después de la carga, {1} antes: restablecido"},
    {"the device's write lock stays {0}, not {1} as before the download",
     "die Schreibverriegelung des Geräts bleibt {0}, nicht {1} wie vor dem Laden zum Gerät",
     "le verrouillage en écriture de l’appareil reste {0}, et non {1} comme avant le chargement",
     "il blocco scrittura del dispositivo resta {0}, non {1} come prima della scrittura",
     "el bloqueo de escritura del equipo sigue siendo {0}, no {1} como antes de la carga"},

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

// Maps a language code to the row's column; "es" and "sp" both select Spanish, and any other code
// falls back to English, so an unknown language shows English text instead of failing.
const char* inLanguage(const HostWord& word, const std::string& language) {
  if (language == "de") return word.de;
  if (language == "fr") return word.fr;
  if (language == "it") return word.it;
  if (language == "es" || language == "sp") return word.es;
  return word.en;
}

// Index from a row's English text to the row itself, built once on the first call; C++ runs a
// function-local static's initialiser only once, even when several threads arrive together.
const std::unordered_map<std::string_view, const HostWord*>& byEnglish() {
  static const std::unordered_map<std::string_view, const HostWord*> index = [] {
    std::unordered_map<std::string_view, const HostWord*> built;
    // The keys are views of the rows' English strings, which the static table keeps alive and
    // never changes; emplace keeps the first row if two rows ever share the same English text.
    for (const HostWord& word : kWords) built.emplace(word.en, &word);
    return built;
  }();
  return index;
}

// A phrase cut at its places: pieces[k] stands before place places[k], the
// last piece after the last place.
struct CutPhrase {
  // The table row the phrase comes from; its translation in the chosen language becomes the
  // pattern once the parts have been found.
  const HostWord* word;
  // The fixed English text around the places, always one more piece than there are places; the
  // first and last may be empty, for example "{0} is outside {1}" gives "", " is outside ", "".
  std::vector<std::string_view> pieces;
  // The digit of each place, in English order, so the parts can be stored by place number even
  // when a translation puts them in a different order.
  std::vector<size_t> places;
  // The total length of the fixed pieces, the rank shownLineAt uses to prefer the most specific
  // phrase: "{0} is outside {1}" scores 12, while the bare bracket phrase keeps 0.
  size_t literalLength = 0;
};

// The phrases with places, each cut once; a phrase with two places side by
// side cannot be told apart and is left out.
const std::vector<CutPhrase>& cutPhrases() {
  // Built once on first use, like byEnglish; the phrases keep table order, and that order settles
  // ties between phrases of equal rank.
  static const std::vector<CutPhrase> cuts = [] {
    std::vector<CutPhrase> built;
    for (const HostWord& word : kWords) {
      CutPhrase cut{&word, {}, {}, 0};
      const std::string_view en(word.en);
      size_t start = 0;
      // Looks for three-character places "{d}"; the bound i + 2 < size keeps the closing brace
      // inside the text. For "{0} and {1}" this finds place 0 at i = 0 after the piece "", then
      // place 1 after " and ".
      for (size_t i = 0; i + 2 < en.size(); ++i) {
        if (en[i] == '{' && en[i + 1] >= '0' && en[i + 1] <= '9' && en[i + 2] == '}') {
          cut.pieces.push_back(en.substr(start, i - start));
          cut.places.push_back(static_cast<size_t>(en[i + 1] - '0'));
          start = i + 3;
          // Together with the loop's own ++i this steps past the whole place, so the brace and
          // digit are never read again as text.
          i += 2;
        }
      }
      // Phrases without places are served by the exact lookup in byEnglish, so only phrases with
      // places are kept here.
      if (cut.places.empty()) continue;
      // The text after the last place, possibly empty, closes the list; this keeps pieces.size()
      // equal to places.size() + 1, which fillsFrom relies on.
      cut.pieces.push_back(en.substr(start));
      bool apart = true;
      // Only the pieces between two places have to be non-empty. fillsFrom finds them with rfind,
      // and an empty separator would match at every position; for example "{0}{1}" has an empty
      // middle piece and is left out.
      for (size_t k = 1; k + 1 < cut.pieces.size(); ++k) apart = apart && !cut.pieces[k].empty();
      if (!apart) continue;
      // A remark in brackets belongs to the words just before it, so the
      // bare "{0} ({1})" is the last phrase tried: "Command: write error
      // (0xB1)" is a command and its error, not a remark on both.
      if (std::string_view(word.en) != "{0} ({1})")
        for (std::string_view piece : cut.pieces) cut.literalLength += piece.size();
      built.push_back(std::move(cut));
    }
    return built;
  }();
  return cuts;
}

// The parts of `text` that fill the places of `cut` from place k on, the
// text before them matched; each part at least one character. The first
// way that fits, longest parts first: a part may hold brackets or colons
// of its own ("application error (user specific) (0xAA)"), what follows
// the last one is the phrase's.
bool fillsFrom(const CutPhrase& cut, std::string_view text, size_t k, size_t at,
               std::vector<std::string_view>& parts) {
  // Tries to fill place k from position at onward. next is the fixed text that must follow that
  // place.
  const std::string_view next = cut.pieces[k + 1];
  // At the last place the text has to end with the closing piece, and at least one character must
  // remain before it. For example, "Command: write error (0xB1)" matched against "{0}: {1}"
  // reaches this branch with at = 9 and gives "write error (0xB1)" to place 1.
  if (k + 2 == cut.pieces.size()) {
    if (text.size() < at + 1 + next.size() || text.substr(text.size() - next.size()) != next)
      return false;
    parts[k] = text.substr(at, text.size() - next.size() - at);
    return true;
  }
  // For an earlier place, every occurrence of the separator is tried from the rightmost back
  // towards at, so the part is as long as possible. Each try recurses for the remaining places,
  // and the first complete fit wins. found > at keeps the part non-empty, and the search stops at
  // 0 because found - 1 would wrap around.
  for (size_t found = text.rfind(next); found != std::string_view::npos && found > at;
       found = found == 0 ? std::string_view::npos : text.rfind(next, found - 1)) {
    parts[k] = text.substr(at, found - at);
    if (fillsFrom(cut, text, k + 1, found + next.size(), parts)) return true;
  }
  return false;
}

// Translates one English line or part, nesting depth levels below the whole line. It tries, in
// order, the caller's label, an exact row, and then the best phrase with places, whose parts are
// translated again one level deeper.
std::string shownLineAt(const std::string& language, std::string_view english,
                        const std::function<std::optional<std::string>(const std::string&)>& label,
                        int depth) {
  // When a label function is given it is asked about the text at every level before the table, so
  // a part it can name is shown its way and is not split any further.
  if (label) {
    if (std::optional<std::string> named = label(std::string(english))) return *named;
  }
  // An exact row match comes next; it covers phrases without places and parts such as "write
  // error".
  const auto& index = byEnglish();
  if (const auto found = index.find(english); found != index.end())
    return inLanguage(*found->second, language);
  // The depth cap only follows the exact checks, so a part nested more than four pattern levels
  // deep can still be found whole but is otherwise returned in English.
  if (depth > 3) return std::string(english);
  // The most particular phrase that makes the line: the one with the most
  // words of its own.
  const CutPhrase* best = nullptr;
  std::vector<std::string_view> bestParts;
  for (const CutPhrase& cut : cutPhrases()) {
    // Skips phrases that cannot outrank the best so far. Because the test is strict, the earlier
    // row wins a tie, and the bracket phrase with rank 0 stays chosen only when no phrase with
    // fixed words of its own fits.
    if (best && cut.literalLength <= best->literalLength) continue;
    // The leading piece must be a prefix of the text, and matching of place 0 starts right after
    // it.
    if (english.substr(0, cut.pieces[0].size()) != cut.pieces[0]) continue;
    // One slot per place, in English order, for fillsFrom to fill; on a failed match the slots are
    // simply discarded.
    std::vector<std::string_view> parts(cut.places.size());
    if (!fillsFrom(cut, english, 0, cut.pieces[0].size(), parts)) continue;
    best = &cut;
    bestParts = std::move(parts);
  }
  if (!best) return std::string(english);
  // args is indexed by place number, and resize grows it as needed, so a translation that uses {1}
  // before {0} still receives the right parts.
  std::vector<std::string> args;
  for (size_t k = 0; k < best->places.size(); ++k) {
    const size_t place = best->places[k];
    if (args.size() <= place) args.resize(place + 1);
    const std::string_view before = best->pieces[k];
    // A place right after an apostrophe, as in "'{0}' is no number", holds what the user typed, so
    // that part is kept exactly as given; every other part is translated recursively.
    const bool quoted = !before.empty() && before.back() == '\'';
    args[place] =
        quoted ? std::string(bestParts[k]) : shownLineAt(language, bestParts[k], label, depth + 1);
  }
  // Fills the translated pattern. For example, "the text is 40 characters long, at most 32 are
  // allowed" in "de" splits into "40" and "32", which no phrase matches, and gives "der Text ist
  // 40 Zeichen lang, erlaubt sind höchstens 32".
  return fillPlaces(inLanguage(*best->word, language), args);
}

}  // namespace

// Starts at depth 0. With no label function, "Command: write error (0xB1)" in "fr" matches "{0}:
// {1}" (rank 2, ahead of the bracket phrase's 0), then "write error (0xB1)" matches "{0} ({1})",
// giving "Command : erreur d’écriture (0xB1)".
std::string shownLine(const std::string& language, std::string_view english,
                      const std::function<std::optional<std::string>(const std::string&)>& label) {
  return shownLineAt(language, english, label, 0);
}

// The whole table in row order; these are the same rows that byEnglish and cutPhrases point into.
const std::vector<HostWord>& hostWords() {
  return kWords;
}

// Only single-digit places are replaced. A place with no argument and any other braces are copied
// unchanged, so fillPlaces("{0} and {1}", {"a"}) gives "a and {1}". Arguments are inserted as they
// are and are not scanned again for places.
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

// Looks the phrase up by its exact English text only. Text missing from the table serves as its
// own pattern, so it still has its places filled and shows in English. For example, "fr" with "{0}
// is outside {1}" and {"200", "0..126"} gives "200 est en dehors de 0..126".
std::string hostWord(const std::string& language, std::string_view english,
                     const std::vector<std::string>& args) {
  const auto& index = byEnglish();
  const auto found = index.find(english);
  const std::string_view pattern =
      found == index.end() ? english : std::string_view(inLanguage(*found->second, language));
  return fillPlaces(pattern, args);
}

}  // namespace host
