// The Physical Block's own parameters: identity, diagnosis, write locking,
// reset, texts, and the manufacturer's diagnostic and software data.
#include "items/data/variables.h"
#include "items/data/variables_conditions.h"
#include "items/data/variables_enumerations.h"
#include "items/data/variables_physical_enumerations.h"

namespace items {

namespace {

constexpr uint32_t kContained = classFlags({14});
constexpr uint32_t kDynamic = classFlags({9, 14});

constexpr const char* kSoftwareRevision =
    "Software Revision  |de|Software-Revision  |fr|R\xe9vision du logiciel  |it|Revisione del "
    "software  |es|Revisi\xf3n del software";
constexpr const char* kWriteLocking =
    "Write Locking  |de|Schreibverriegelung  |fr|Verrouillage de s\xe9"
    "curit\xe9  |it|Chiusura di "
    "sicurezza  |es|Cierre de seguridad";

constexpr EnumeratorRow kIdentNumberSelections[] = {
    {0, "PROFIL-GSD  |de|Profil-GSD  |fr|GSD de profil  |it|GSD di profilo  |es|GSD de perfil"},
    {1,
     "Manufac.-GSD  |de|Hersteller-GSD  |fr|GSD du fabricant  |it|GSD del costruttore  |es|GSD "
     "del fabricante"},
};

const VariableRow kRows[] = {
    // Software revision split into its characters (GetNumericSoftwareRevision).
    {.id = 68,
     .name = "phys_software_rev_numeric",
     .type = kUnsigned,
     .size = 2,
     .classMask = classFlags({12}),
     .label = kSoftwareRevision,
     .access = kReadOnly,
     .defaultValue = intValue(0)},
    {.id = 69,
     .name = "phys_software_rev_000",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kSoftwareRevision,
     .access = kReadOnly},
    {.id = 70,
     .name = "phys_software_rev_001",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kSoftwareRevision,
     .access = kReadOnly},
    {.id = 71,
     .name = "phys_software_rev_002",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kSoftwareRevision,
     .access = kReadOnly},
    {.id = 72,
     .name = "phys_software_rev_003",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kSoftwareRevision,
     .access = kReadOnly},
    {.id = 73,
     .name = "phys_software_rev_004",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kSoftwareRevision,
     .access = kReadOnly},
    {.id = 74,
     .name = "phys_software_rev_005",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = kSoftwareRevision,
     .access = kReadOnly},
    {.id = 75,
     .name = "phys_software_rev_rest",
     .type = kString,
     .size = 10,
     .classMask = kContained,
     .label = kSoftwareRevision,
     .access = kReadOnly},
    // Identity
    {.id = 106,
     .name = "phys_software_rev",
     .type = kString,
     .size = 16,
     .classMask = kContained,
     .label = kSoftwareRevision,
     .help =
         "Software revision of the device.  |de|Software-Revision des Ger\xe4ts.  |fr|R\xe9vision "
         "du logiciel de l'appareil.  |it|Revisione del software del dispositivo.  "
         "|es|Revisi\xf3n del software del aparato.",
     .access = kReadOnly,
     .defaultValue = textValue("V1.3")},
    {.id = 107,
     .name = "phys_hardware_rev",
     .type = kString,
     .size = 16,
     .classMask = kContained,
     .label = "Hardware Revision  |de|Hardware-Revision  |fr|R\xe9vision du mat\xe9riel  "
              "|it|Revisione dell'hardware  |es|Revisi\xf3n del hardware",
     .help =
         "Hardware revision of the device.  |de|Hardware-Revision des Ger\xe4ts.  |fr|R\xe9vision "
         "du mat\xe9riel de l'appareil.  |it|Revisione dell'hardware del dispositivo.  "
         "|es|Revisi\xf3n del hardware del aparato.",
     .access = kReadOnly,
     .defaultValue = textValue("V1.0")},
    {.id = 108,
     .name = "phys_device_man_id",
     .type = kEnumerated,
     .size = 2,
     .classMask = kContained,
     .label = "Manufacturer  |de|Hersteller  |fr|Fabricant  |it|Costruttore  |es|Fabricante",
     .help = "Identification code of the device's manufacturer.  |de|Identifikationscode des "
             "Ger\xe4teherstellers.  |fr|Code d'identification du fabricant de l'appareil.  "
             "|it|Codice di identificazione del costruttore del dispositivo.  |es|C\xf3"
             "digo de "
             "identificaci\xf3n del fabricante del aparato.",
     .access = kReadOnly,
     .defaultValue = intValue(17),
     .maxIndex = 253,
     .enumerators = kManufacturers},
    {.id = 109,
     .name = "phys_device_ser_num",
     .type = kString,
     .size = 16,
     .classMask = kContained,
     .label = "Device Serial Num  |de|Seriennummer  |fr|N\xb0 de s\xe9rie  |it|Numero di serie  "
              "|es|N.\xba de serie",
     .help = "Serial number of the device.  |de|Seriennummer des Ger\xe4ts.  |fr|Num\xe9ro de "
             "s\xe9rie de "
             "l'appareil.  |it|Numero di serie del dispositivo.  |es|N\xfamero de serie del "
             "aparato.",
     .access = kConditional,
     .writableWhen = &kCalibrationUnlocked},
    // Diagnosis
    {.id = 110,
     .name = "phys_diagnosis",
     .type = kBitEnumerated,
     .size = 4,
     .classMask = kDynamic,
     .label = "Diagnosis  |de|Diagnose  |fr|Diagnostic  |it|Diagnostica  |es|Diagn\xf3stico",
     .help = "Detailed information on the device's state, bit-coded.  |de|Detaillierte "
             "Information \xfc"
             "ber den Ger\xe4tezustand, bitcodiert.  |fr|Information d\xe9taill\xe9"
             "e sur "
             "l'\xe9tat de l'appareil, cod\xe9"
             "e par bits.  |it|Informazione dettagliata sullo stato del "
             "dispositivo, codificata a bit.  |es|Informaci\xf3n detallada sobre el estado del "
             "aparato, codificada por bits.",
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kDiagnosisBits},
    {.id = 111,
     .name = "phys_diagnosis_mask",
     .type = kBitEnumerated,
     .size = 4,
     .classMask = kContained,
     .label = "Diagnosis Mask  |de|Diagnosemaske  |fr|Masque de diagnostic  |it|Maschera di "
              "diagnostica  |es|M\xe1scara de diagn\xf3stico",
     .help = "Diagnosis bits the device supports.  |de|Vom Ger\xe4t unterst\xfctzte Diagnosebits.  "
             "|fr|Bits de diagnostic support\xe9s par l'appareil.  |it|Bit di diagnostica "
             "supportati dal dispositivo.  |es|Bits de diagn\xf3stico que admite el aparato.",
     .access = kReadOnly,
     .maxIndex = static_cast<long>(0x80000000u),  // bit 31, see kDiagnosisRows
     .enumerators = kDiagnosisMaskBits},
    {.id = 112,
     .name = "phys_diagnosis_extension",
     .type = kString,
     .size = 6,
     .classMask = kDynamic,
     .label = "Diagnosis Extension  |de|Diagnoseerweiterung  |fr|Extension du diagnostic  "
              "|it|Estensione della diagnostica  |es|Extensi\xf3n del diagn\xf3stico",
     .help = "Manufacturer-specific diagnosis information.  |de|Herstellerspezifische "
             "Diagnoseinformation.  |fr|Information de diagnostic sp\xe9"
             "cifique au fabricant.  "
             "|it|Informazione di diagnostica specifica del costruttore.  |es|Informaci\xf3n de "
             "diagn\xf3stico espec\xed"
             "fica del fabricante.",
     .access = kReadOnly},
    {.id = 113,
     .name = "phys_diagnosis_extension_mask",
     .type = kString,
     .size = 6,
     .classMask = kContained,
     .label = "Extended Diagnosis Mask  |de|Maske der Diagnoseerweiterung  |fr|Masque du "
              "diagnostic \xe9tendu  |it|Maschera della diagnostica estesa  |es|M\xe1scara del "
              "diagn\xf3stico ampliado",
     .help = "Manufacturer-specific diagnosis bits the device supports.  |de|Vom Ger\xe4t "
             "unterst\xfctzte herstellerspezifische Diagnosebits.  |fr|Bits de diagnostic "
             "sp\xe9"
             "cifiques au fabricant support\xe9s par l'appareil.  |it|Bit di diagnostica "
             "specifici del costruttore supportati dal dispositivo.  |es|Bits de diagn\xf3stico "
             "espec\xed"
             "ficos del fabricante que admite el aparato.",
     .access = kReadOnly},
    {.id = 114,
     .name = "phys_device_certification",
     .type = kString,
     .size = 32,
     .classMask = kContained,
     .label = "Device Certification  |de|Ger\xe4tezulassung  |fr|Certification de l'appareil  "
              "|it|Certificazione del dispositivo  |es|Certificaci\xf3n del aparato",
     .help = "Certifications of the device, such as explosion protection.  |de|Zulassungen des "
             "Ger\xe4ts, z. B. Explosionsschutz.  |fr|Certifications de l'appareil, par ex. "
             "protection contre les explosions.  |it|Certificazioni del dispositivo, ad es. "
             "protezione antideflagrante.  |es|Certificaciones del aparato, p. ej. protecci\xf3n "
             "contra explosiones.",
     .access = kReadOnly,
     .defaultValue = textValue("CE,NE21, Exmarking see plate")},
    // Reset and user texts
    {.id = 115,
     .name = "phys_factory_reset",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = "Factory Reset  |de|R\xfc"
              "cksetzen in Auslieferzustand  |fr|Remise \xe0 l'\xe9tat de "
              "livraison  |it|Reset allo stato d fornitura  |es|Reposici\xf3n al estado original "
              "de suministro",
     .help = "Writing a reset code resets the device; the code selects the kind of reset.  "
             "|de|Das Schreiben eines R\xfc"
             "cksetzcodes setzt das Ger\xe4t zur\xfc"
             "ck; der Code w\xe4hlt die "
             "Art des R\xfc"
             "cksetzens.  |fr|L'\xe9"
             "criture d'un code de remise \xe0 z\xe9ro r\xe9initialise "
             "l'appareil ; le code choisit le type de remise \xe0 z\xe9ro.  |it|La scrittura di un "
             "codice di reset ripristina il dispositivo; il codice seleziona il tipo di reset.  "
             "|es|Escribir un c\xf3"
             "digo de reposici\xf3n repone el aparato; el c\xf3"
             "digo elige el tipo "
             "de reposici\xf3n.",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed},
    {.id = 116,
     .name = "phys_descriptor",
     .type = kString,
     .size = 32,
     .classMask = kContained,
     .label = "Descriptor  |de|Beschreibung  |fr|Descripteur  |it|Descrittore  |es|Descriptor",
     .help = "User-specific text describing the device (up to 32 characters).  "
             "|de|Anwenderspezifischer Text zur Beschreibung des Ger\xe4ts (bis zu 32 Zeichen).  "
             "|fr|Texte sp\xe9"
             "cifique \xe0 l'utilisateur d\xe9"
             "crivant l'appareil (32 caract\xe8res max.).  "
             "|it|Testo specifico dell'utente che descrive il dispositivo (max. 32 caratteri).  "
             "|es|Texto espec\xed"
             "fico del usuario que describe el aparato (m\xe1x. 32 caracteres).",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = textValue("")},
    {.id = 117,
     .name = "phys_message",
     .type = kString,
     .size = 32,
     .classMask = kContained,
     .label = "Message  |de|Nachricht  |fr|Message  |it|Messaggio  |es|Mensaje",
     .help = "User-specific message (up to 32 characters).  |de|Anwenderspezifische Nachricht "
             "(bis zu 32 Zeichen).  |fr|Message sp\xe9"
             "cifique \xe0 l'utilisateur (32 caract\xe8res "
             "max.).  |it|Messaggio specifico dell'utente (max. 32 caratteri).  |es|Mensaje "
             "espec\xed"
             "fico del usuario (m\xe1x. 32 caracteres).",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = textValue("")},
    {.id = 118,
     .name = "phys_install_date",
     .type = kString,
     .size = 16,
     .classMask = kContained,
     .label = "Installation Date  |de|Installationsdatum  |fr|Date d'installation  |it|Data di "
              "installazione  |es|Fecha de instalaci\xf3n",
     .help = "Date the device was installed.  |de|Datum der Installation des Ger\xe4ts.  |fr|Date "
             "d'installation de l'appareil.  |it|Data di installazione del dispositivo.  "
             "|es|Fecha de instalaci\xf3n del aparato.",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = textValue("01.10.1998")},
    {.id = 119,
     .name = "phys_local_operation_enable",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label = "Local Operation  |de|Vor-Ort-Bedienung  |fr|Commande sur site  |it|Comando "
              "locale  |es|Operaci\xf3n local",
     .help = "Enables or disables operation on site.  |de|Gibt die Vor-Ort-Bedienung frei oder "
             "sperrt sie.  |fr|Autorise ou bloque la commande sur site.  |it|Abilita o "
             "disabilita il comando locale.  |es|Habilita o deshabilita la operaci\xf3n local.",
     .access = kReadWrite,
     .defaultValue = intValue(1),
     .maxIndex = 0,
     .enumerators = kDisabledEnabled},
    {.id = 120,
     .name = "phys_ident_number",
     .type = kEnumerated,
     .size = 1,
     .classMask = kContained,
     .label =
         "PROFIBUS Ident Number  |de|PROFIBUS-Ident-Nummer  |fr|Num\xe9ro d'identification "
         "PROFIBUS  |it|Numero di identificazione PROFIBUS  |es|N\xfamero de identificaci\xf3n "
         "PROFIBUS",
     .help =
         "Selects the ident number the device uses in cyclic data exchange: that of the "
         "profile or that of the manufacturer.  |de|W\xe4hlt die Ident-Nummer, die das Ger\xe4t "
         "im zyklischen Datenverkehr verwendet: die des Profils oder die des Herstellers.  "
         "|fr|S\xe9lectionne le num\xe9ro d'identification utilis\xe9 par l'appareil en \xe9"
         "change "
         "cyclique : celui du profil ou celui du fabricant.  |it|Seleziona il numero di "
         "identificazione usato dal dispositivo nello scambio ciclico: quello del profilo o "
         "quello del costruttore.  |es|Selecciona el n\xfamero de identificaci\xf3n que usa el "
         "aparato en el intercambio c\xed"
         "clico: el del perfil o el del fabricante.",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(1),
     .maxIndex = 1,
     .enumerators = kIdentNumberSelections},
    // The manufacturer's diagnostic and bus data
    {.id = 329,
     .name = "phys_actual_error_code",
     .type = kEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = "Diagnostic code  |de|Diagnosecode  |fr|Code de diagnostic  |it|Codice di "
              "diagnostica  |es|C\xf3"
              "digo de diagn\xf3stico",
     .help = "",
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kDiagnosticCodes},
    {.id = 330,
     .name = "phys_prev_sys_cond",
     .type = kEnumerated,
     .size = 2,
     .classMask = kDynamic,
     .label = "Last diagnostic code  |de|Letzter Diagnosecode  |fr|Dernier code de diagnostic  "
              "|it|Ultimo codice di diagnostica  |es|\xdaltimo c\xf3"
              "digo de diagn\xf3stico",
     .help = "",
     .access = kConditional,
     .writableWhen = &kWriteAccessAllowed,
     .defaultValue = intValue(0),
     .maxIndex = 0,
     .enumerators = kDiagnosticCodes},
    {.id = 331,
     .name = "phys_updown_features_supported",
     .type = kString,
     .size = 32,
     .classMask = kContained,
     .access = kReadOnly},
    {.id = 332,
     .name = "phys_dev_bus_addr",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained,
     .label = "Instrument Address  |de|Ger\xe4teadresse  |fr|Adresse de l'appareil  "
              "|it|Indirizzo del dispositivo  |es|Direcci\xf3n del aparato",
     .help = "",
     .access = kReadOnly,
     .defaultValue = intValue(126),
     .min = intValue(0),
     .max = intValue(126)},
    {.id = 333,
     .name = "phys_dev_sw_nummber",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label =
         "Software No.  |de|Software-Nr.  |fr|N\xb0 de logiciel  |it|N. software  |es|N.\xba de "
         "software",
     .help = "",
     .access = kReadOnly,
     .defaultValue = intValue(8210)},
    {.id = 334,
     .name = "phys_device_id_num",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = "Device ID  |de|Ger\xe4te-ID  |fr|ID de l'appareil  |it|ID dispositivo  |es|ID del "
              "aparato",
     .help = "",
     .access = kReadOnly,
     .defaultValue = intValue(0),
     .displayFormat = "04X"},
    {.id = 408,
     .name = "phys_device_id",
     .type = kString,
     .size = 16,
     .classMask = kContained,
     .label = "Product designation  |de|Produktbezeichnung  |fr|D\xe9signation du produit  "
              "|it|Denominazione del prodotto  |es|Denominaci\xf3n del producto",
     .help =
         "Manufacturer's designation of the device.  |de|Ger\xe4tebezeichnung des Herstellers.  "
         "|fr|D\xe9signation de l'appareil par le fabricant.  |it|Denominazione del "
         "dispositivo del costruttore.  |es|Denominaci\xf3n del aparato del fabricante.",
     .access = kReadOnly,
     .defaultValue = textValue("Nivaro")},
    // Write locking and the copies its methods keep
    {.id = 434,
     .name = "phys_write_locking_BACKUP",
     .type = kUnsigned,
     .size = 2,
     .classMask = classFlags({12}),
     .label = kWriteLocking,
     .access = kReadWrite,
     .defaultValue = intValue(5672)},
    {.id = 435,
     .name = "phys_write_locking_DIAGNOSTIC",
     .type = kUnsigned,
     .size = 2,
     .classMask = classFlags({10}),
     .label = kWriteLocking,
     .access = kReadWrite,
     .defaultValue = intValue(5672)},
    {.id = 437,
     .name = "phys_write_locking",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained,
     .label = kWriteLocking,
     .help = "Locks or unlocks writing to the device's parameters. 5672: write access allowed; "
             "0: locked.  |de|Sperrt oder entsperrt das Schreiben der Ger\xe4teparameter. 5672: "
             "Schreibzugriff erlaubt; 0: gesperrt.  |fr|Verrouille ou d\xe9verrouille l'\xe9"
             "criture "
             "des param\xe8tres de l'appareil. 5672 : acc\xe8s en \xe9"
             "criture autoris\xe9 ; 0 : "
             "verrouill\xe9.  |it|Blocca o sblocca la scrittura dei parametri del dispositivo. "
             "5672: accesso in scrittura consentito; 0: bloccato.  |es|Bloquea o desbloquea la "
             "escritura de los par\xe1metros del aparato. 5672: acceso de escritura permitido; 0: "
             "bloqueado.",
     .access = kReadWrite,
     .defaultValue = intValue(5672),
     .preEdit = kWriteLockingRemember,
     .postEdit = kWriteLockingCheck},
};

}  // namespace

VariableRows physicalBlockVariables() {
  return kRows;
}

}  // namespace items
