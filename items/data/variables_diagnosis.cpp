// The Physical Block's diagnosis bits and the device's diagnostic codes.
#include "items/data/variables_physical_enumerations.h"

namespace items {

namespace {

// "Status OK" first, then the bits in the order of the description: the
// device-state bits of the high bytes, then the lower ones. The mask offers
// the same bits without the first entry.
constexpr EnumeratorRow kDiagnosisRows[] = {
    {0, "Status OK  |de|Status OK  |fr|Etat OK  |it|Stato OK  |es|Estado OK"},

    {0x1000000,
     "Hardware failure electronics.  |de|Hardwarefehler Elektronik.  |fr|D\xe9"
     "faut mat\xe9riel de "
     "l'\xe9lectronique.  |it|Guasto hardware dell'elettronica.  |es|Fallo de hardware de la "
     "electr\xf3nica."},
    {0x2000000,
     "Hardware failure mechanics.  |de|Hardwarefehler Mechanik.  |fr|D\xe9"
     "faut mat\xe9riel de la "
     "m\xe9"
     "canique.  |it|Guasto hardware della meccanica.  |es|Fallo de hardware de la "
     "mec\xe1nica."},
    {0x4000000,
     "Motor temperature too high.  |de|Motortemperatur zu hoch.  |fr|Temp\xe9rature du moteur "
     "trop \xe9lev\xe9"
     "e.  |it|Temperatura del motore troppo alta.  |es|Temperatura del motor "
     "demasiado alta."},
    {0x8000000,
     "Electronics temperature too high.  |de|Elektroniktemperatur zu hoch.  |fr|Temp\xe9rature "
     "de l'\xe9lectronique trop \xe9lev\xe9"
     "e.  |it|Temperatura dell'elettronica troppo alta.  "
     "|es|Temperatura de la electr\xf3nica demasiado alta."},
    {0x10000000,
     "Memory checksum error.  |de|Pr\xfc"
     "fsummenfehler im Speicher.  |fr|Erreur de somme de "
     "contr\xf4le de la m\xe9moire.  |it|Errore di checksum della memoria.  |es|Error de suma de "
     "comprobaci\xf3n de la memoria."},
    {0x20000000,
     "Failure in measurement.  |de|Fehler in der Messung.  |fr|D\xe9"
     "faut de mesure.  "
     "|it|Errore di misura.",
     "  |es|Error de medici\xf3n. "},
    {0x40000000,
     "Device not initialized.  |de|Ger\xe4t nicht initialisiert.  |fr|Appareil non initialis\xe9.  "
     "|it|Dispositivo non inizializzato.  |es|Aparato no inicializado."},
    // Bit 31 as the 32-bit pattern a long holds on every platform.
    {static_cast<long>(0x80000000u),
     "Selfcalibration failed.  |de|Selbstkalibrierung fehlgeschlagen.  |fr|Echec de "
     "l'autocalibrage.  |it|Autocalibrazione fallita.",
     "  |es|Fall\xf3 la autocalibraci\xf3n. "},
    {0x10000,
     "Zero point error (limit position).  |de|Nullpunktfehler (Endlage).  |fr|Erreur de z\xe9ro "
     "(position de fin de course).  |it|Errore di zero (posizione di fine corsa).  |es|Error "
     "de punto cero (posici\xf3n final)."},
    {0x20000,
     "Power supply failed.  |de|Ausfall der Hilfsenergie.  |fr|D\xe9"
     "faillance de "
     "l'alimentation.  |it|Guasto dell'alimentazione.  |es|Fallo de la alimentaci\xf3n."},
    {0x40000,
     "Configuration not valid.  |de|Konfiguration ung\xfcltig.  |fr|Configuration non valide.  "
     "|it|Configurazione non valida.",
     "  |es|Configuraci\xf3n no v\xe1lida. "},
    {0x80000,
     "New start-up (warm startup) carried out.  |de|Neuanlauf (Warmstart) durchgef\xfchrt.  "
     "|fr|Red\xe9marrage (d\xe9marrage \xe0 chaud) effectu\xe9.  |it|Riavvio (avvio a caldo) "
     "eseguito.",
     "  |es|Nuevo arranque (arranque en caliente) realizado. "},
    {0x100000,
     "Restart (cold startup) carried out.  |de|Wiederanlauf (Kaltstart) durchgef\xfchrt.  "
     "|fr|Red\xe9marrage (d\xe9marrage \xe0 froid) effectu\xe9.  |it|Riavvio (avvio a freddo) "
     "eseguito.  "
     "|es|Rearranque (arranque en fr\xedo) realizado."},
    {0x200000,
     "Maintenance required.  |de|Wartung erforderlich.  |fr|Maintenance n\xe9"
     "cessaire.  "
     "|it|Manutenzione necessaria.  |es|Mantenimiento necesario."},
    {0x400000,
     "Characterization invalid.  |de|Kennlinie ung\xfcltig.  |fr|Caract\xe9risation non valide.  "
     "|it|Caratterizzazione non valida.  |es|Caracterizaci\xf3n no v\xe1lida."},
    {0x800000,
     "Ident Number Violation.  |de|Verletzung der Ident-Nummer.  |fr|Violation du num\xe9ro "
     "d'identification.  |it|Violazione del numero di identificazione.  |es|Violaci\xf3n del "
     "n\xfamero de identificaci\xf3n.",
     "Ident Number Violation: Message during cyclical operation, if the   ident number is "
     "changed acyclicly.  |de|Verletzung der Ident-Nummer: Meldung im zyklischen Betrieb, "
     "wenn die   Ident-Nummer azyklisch ge\xe4ndert wird.  |fr|Violation du num\xe9ro "
     "d'identification : message en   fonctionnement cyclique si le num\xe9ro d'identification "
     "est modifi\xe9 de fa\xe7on acyclique.  |it|Violazione del numero di identificazione: "
     "messaggio durante il funzionamento ciclico, se il   numero di identificazione viene "
     "modificato in modo aciclico.  |es|Violaci\xf3n del n\xfamero de identificaci\xf3n: mensaje "
     "durante el funcionamiento c\xed"
     "clico si el   n\xfamero de identificaci\xf3n se modifica de forma "
     "ac\xed"
     "clica."},
    {0x80,
     "More information available.  |de|Weitere Informationen verf\xfcgbar.  |fr|Informations "
     "suppl\xe9mentaires disponibles.  |it|Ulteriori informazioni disponibili.  |es|M\xe1s "
     "informaci\xf3n disponible."},
};

// Each code's help repeats its description; the codes that need action add
// lines with cause and remedy.
constexpr const char* kA000 = "A000: System Ok  |de|A000: System Ok";
// A101 and A102 carry identical text. A101 uses it as both label and help, while A102 uses it only
// as its label. The literal is cut after \xfc because the next letter, f, is a hex digit and would
// otherwise join the escape.
constexpr const char* kA101 =
    "A101: Checksum error. Total reset and recalib. req.  |de|A101: Pr\xfc"
    "fsummenfehler. Totalreset "
    "und Neuabgleich erf.";
// Used only as A102's label. A102's help is a longer text written in place in kDiagnosticCodeRows,
// adding cause and action lines.
constexpr const char* kA102 =
    "A102: Checksum error. Total reset and recalib. req.  |de|A102: Pr\xfc"
    "fsummenfehler. Totalreset "
    "und Neuabgleich erf.";
// Label of code 125. Its help is written separately in the table, with cause and action lines.
constexpr const char* kA125 = "A125: Sensor defective.  |de|A125: Sensor defekt.";
// Label of code 103, the only code here with a W prefix. As with 102 and 125, its help is written
// out in place with cause and action.
constexpr const char* kW103 = "W103: Initialisation active.  |de|W103: Initialisierung aktiv.";

// Each row gives a code, its label and its help. Multi-line help texts break with \n followed by
// two spaces and hold English, then German after |de|. Rows are not in ascending order, since 103
// follows 125. A search that stops at the first code larger than the one sought would therefore
// miss 103. Codes 0 and 101 reuse their label as help, while the other three carry longer help
// texts.
constexpr EnumeratorRow kDiagnosticCodeRows[] = {
    {0, kA000, kA000},
    {101, kA101, kA101},
    {102, kA102,
     "A102: Checksum error. Total reset and recalib. req.\n  Cause: power supply interrupted "
     "while data were being stored.\n  Action: carry out a total reset, then recalibrate.  "
     "|de|A102: Pr\xfc"
     "fsummenfehler. Totalreset und Neuabgleich erf.\n  Ursache: Versorgung w\xe4hrend "
     "des Speicherns unterbrochen.\n  Abhilfe: Totalreset durchf\xfchren, danach neu abgleichen."},
    {125, kA125,
     "A125: Sensor defective.\n  Cause: sensor or connection line broken or short-circuited.\n  "
     "Action: check the sensor and its connection; replace the sensor.  |de|A125: Sensor "
     "defekt.\n  Ursache: Sensor oder Anschlussleitung unterbrochen oder kurzgeschlossen.\n  "
     "Abhilfe: Sensor und Anschluss pr\xfc"
     "fen; Sensor austauschen."},
    {103, kW103,
     "W103: Initialisation active.\n  Cause: the electronics are starting up.\n  Action: wait "
     "until the start-up has finished.  |de|W103: Initialisierung aktiv.\n  Ursache: Die "
     "Elektronik l\xe4uft an.\n  Abhilfe: Ende des Anlaufs abwarten."},
};

}  // namespace

// View over all 18 rows, including "Status OK" with value 0. Each nonzero value is a single bit,
// from 0x80 through 0x80000000, so no two rows share a bit. A combined diagnosis value can
// therefore be matched to its rows by testing one bit per row. For example, 0x1020000 selects the
// rows for 0x1000000 and 0x20000.
const Enumerators kDiagnosisBits = kDiagnosisRows;
// subspan(1) skips only the first row, value 0, leaving 17 single-bit rows. A 0 entry would select
// no bit in a mask. Both views are built on kDiagnosisRows, so the mask's order and texts follow
// that array.
const Enumerators kDiagnosisMaskBits = Enumerators(kDiagnosisRows).subspan(1);
// View over the five diagnostic code rows, in their table order.
const Enumerators kDiagnosticCodes = kDiagnosticCodeRows;

}  // namespace items
