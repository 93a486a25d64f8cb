// The label and help texts of the device's menus. Several menus share a
// label; each text is one Windows-1252 string holding all its languages.
#pragma once

namespace items::menu_texts {

// Parts are separated by a |xx| language tag, with English first and untagged and two spaces
// before each tag. The literal is split after \xe9 because the next letter, e, is a hex digit, and
// inside one literal the escape would swallow it. Adjacent literals are joined only after escapes
// are read, so the byte and the e stay apart.
inline constexpr const char* kDiscreteInput1 =
    "Discrete Input 1  |de|Diskreter Eingang 1  |fr|Entr\xe9"
    "e TOR 1  |it|Ingresso digitale 1  |es|Entrada digital 1";
// Shared by Group_display_trans1 (56) and Page_display_trans1 (380).
inline constexpr const char* kMeasuredValue =
    "Measured Value  |de|Messwert  |fr|Valeur de mesure   |it|Valore di misura  |es|Valor medido";
// Used by both the offline and the online physical block pages, 57 and 383.
inline constexpr const char* kPhysicalBlock =
    "Physical Block  |de|Physical Block  |fr|Bloc physique  |it|Blocco fisico  |es|Bloque "
    "f\xedsico";
// Split before cksetzen for the same reason: c is a hex digit and would lengthen the \xfc escape.
inline constexpr const char* kMasterReset =
    "Master Reset  |de|R\xfc"
    "cksetzen  |fr|Remise \xe0 z\xe9ro  |it|Reset  |es|Reset maestro";
// Labels the identification tabs 63 and 65 and the online one, 429.
inline constexpr const char* kIdentification =
    "Identification  |de|Identifikation  |fr|Identification  |it|Identificazione  "
    "|es|Identificaci\xf3n";
// Labels the operation unit tabs 64, 66 and 424.
inline constexpr const char* kOperationUnit =
    "Operation Unit  |de|Betriebseinheit  |fr|Unit\xe9 de commande  |it|Unit\xe0 operativa  "
    "|es|Unidad operativa";
// The space at the start of the second literal keeps the usual two spaces before |it|.
inline constexpr const char* kCertificatesAndApprovals =
    "Certificates and Approvals  |de|Zertifikate und Zulassungen  |fr|Certificats et homologations "
    " |it|Certificati e omologazioni  |es|Certificados y homologaciones";
// Shared by the general diagnosis pages 78 and 382.
inline constexpr const char* kGeneral =
    "General  |de|Allgemein  |fr|G\xe9n\xe9ral  |it|Generale  |es|General";
inline constexpr const char* kDevice =
    "Device  |de|Ger\xe4t  |fr|Appareil  |it|Dispositivo  |es|Aparato";
// Shared by rows in the diagnosis, display, alarm, simulation and tab tables, and split after \xe9
// like kDiscreteInput1.
inline constexpr const char* kDiscreteInputFunctionBlock1 =
    "Discrete Input Function Block 1  |de|Discrete Input Function Block 1  |fr|Entr\xe9"
    "e TOR - Bloc fonctionnel 1  |it|Ingresso digitale Blocco funzionale 1  |es|Entrada digital "
    "Bloque de funci\xf3n 1";
// Labels the batch tabs 227 and 421.
inline constexpr const char* kBatchInformation =
    "Batch Information  |de|Batch-Information  |fr|Information Batch  |it|Informazione batch  "
    "|es|Informaci\xf3n batch";
// Labels the fail-safe tabs 228, 229 and 422.
inline constexpr const char* kFailSafeMode =
    "Fail Safe Mode  |de|Ausfallverhalten  |fr|Comportement en cas de panne  |it|Comportamento in "
    "caso di guasto  |es|Comportamiento en caso de fallo";
// Used by the bar value row 230 and the output group 242.
inline constexpr const char* kOutputValue =
    "Output Value  |de|Ausgangswert  |fr|Valeur de sortie  |it|Valore di uscita  |es|Valor de "
    "salida";
// Labels the output tabs 310, 311 and 427 and the display group 232.
inline constexpr const char* kOutput = "Output  |de|Ausgang  |fr|Sortie  |it|Uscita  |es|Salida";
// Split after the escape because the following e is a hex digit.
inline constexpr const char* kInput =
    "Input  |de|Eingang  |fr|Entr\xe9"
    "e  |it|Ingresso  |es|Entrada";
inline constexpr const char* kSimulationOutput =
    "Simulation (Output)  |de|Simulation (Ausgang)  |fr|Simulation (Sortie)  |it|Simulazione "
    "(uscita)  |es|Simulaci\xf3n (salida)";
// No split is needed after \xdf, since w is not a hex digit.
inline constexpr const char* kSimulationMeasuredValue =
    "Simulation (Measured Value)  |de|Simulation (Me\xdfwert)  |fr|Simulation (Valeur de mesure)  "
    "|it|Simulazione (valore di misura)  |es|Simulaci\xf3n (valor medido)";
// Carries only English and German parts.
inline constexpr const char* kSimulationValue = "Simulation Value  |de|Simulationswert";
inline constexpr const char* kCommunicationParameter =
    "Communication Parameter  |de|Kommunikationsparameter";
// A single space, not an empty string.
inline constexpr const char* kBlank = " ";
inline constexpr const char* kErrorHandling =
    "Error Handling  |de|Fehlerbehandlung  |fr|Traitement des erreurs  |it|Trattamento errore  "
    "|es|Tratamiento de errores";
inline constexpr const char* kApplication =
    "Application  |de|Anwendung  |fr|Application  |it|Applicazione  |es|Aplicaci\xf3n";
inline constexpr const char* kAccess = "Access  |de|Zugriff  |fr|Acc\xe8s  |it|Accesso  |es|Acceso";
inline constexpr const char* kResource =
    "Resource  |de|Ressource  |fr|Ressources  |it|Risorsa  |es|Recurso";
inline constexpr const char* kOther = "Other  |de|Sonstige  |fr|Divers  |it|Altre  |es|Otros";
// Short form with no spaces around the tag, used by DTM_Observe_menu (292).
inline constexpr const char* kObserve = "Observe|de|Beobachten";
// Has no language tags at all. DTM_Simulation_menu (293) uses it.
inline constexpr const char* kSimulationShort = "Simulation";
inline constexpr const char* kMeasuredValueShort = "Measured value|de|Messwert";
inline constexpr const char* kOutputShort = "Output|de|Ausgang";
// Each language carries one ampersand before a letter. The \xfa before the space needs no split.
inline constexpr const char* kMainMenu =
    "&Main Menu  |de|&Hauptmen\xfc  |fr|Menu &principal  |it|Menu P&rincipale  |es|&Men\xfa "
    "principal";
// A single untagged word labelling the root rows 302, 303, 409 and 410.
inline constexpr const char* kNivaro = "Nivaro";
// Split after \xe9 as in kDiscreteInput1.
inline constexpr const char* kDiscreteInput =
    "Discrete Input  |de|Diskreter Eingang  |fr|Entr\xe9"
    "e TOR  |it|Ingresso digitale  |sp|Entrada digital";
// Split after sp\xe9 because the c that follows is a hex digit.
inline constexpr const char* kStandardViewManufacturerSpecificTable =
    "Standard View (manufacturer specific table)  |de|Standard Ansicht (herstellerspezifische "
    "Tabelle)  |fr|Standard Affichage (fabricant sp\xe9"
    "cifique)  |it|Standard Visualizza (costruttore specifico)";
// Short English and German labels like this one are shared by the matching specialist, maintenance
// and online tabs, for example 314, 321 and 411.
inline constexpr const char* kCalibration = "Calibration  |de|Grundabgleich";
inline constexpr const char* kSafetySettings = "Safety settings  |de|Sicherheitseinstellung";
inline constexpr const char* kExtendedCalibration =
    "Extended calibration  |de|Erweiterter Abgleich";
inline constexpr const char* kProfibusParameter = "Profibus-Parameter  |de|Profibus-Parameter";
inline constexpr const char* kSensorData = "Sensor data  |de|Sensor Data";
inline constexpr const char* kServiceSimulation = "Service/Simulation  |de|Service/Simulation";
inline constexpr const char* kCommunication = "Communication  |de|Kommunikation";
// Labels OnlineWindow_display (378). \xdf before w needs no split.
inline constexpr const char* kDisplay =
    "Display  |de|Me\xdfwertanzeige  |fr|Affichage des valeurs de mesure  |it|Visualizza valori di "
    "misura/processo  |es|Visualizar valores medidos";
// Split after \xdc because b is a hex digit.
inline constexpr const char* kOverview =
    "Overview  |de|\xdc"
    "bersicht  |fr|Synopsis  |it|Panoramica  |es|Sinopsis";
// Labels rows 386 and 387.
inline constexpr const char* kDeviceStatus =
    "Device Status  |de|Ger\xe4tezustand  |fr|Etat de l'appareil  |it|Stato del dispositivo  "
    "|es|Estado del aparato";
// Split after group\xe9 because e is a hex digit.
inline constexpr const char* kAlarmSummary =
    "Alarm Summary  |de|Summenalarm  |fr|Alarme group\xe9"
    "e  |it|Allarme cumulativo  |es|Alarma agrupada";
// Shared by Menu_S_alarm (390) and Menu_M_alarm (391).
inline constexpr const char* kAlarmStates =
    "Alarm States  |de|Alarmstatus  |fr|Etat d'alarme  |it|Stato dell'allarme  |es|Estado de la "
    "alarma";
inline constexpr const char* kSimulation =
    "Simulation  |de|Simulation  |fr|Simulation  |it|Simulazione  |es|Simulaci\xf3n";
// Split once, before curit. The final \xe9 is followed by spaces and needs no split.
inline constexpr const char* kWriteLocking =
    "Write Locking  |de|Schreibverriegelung  |fr|Verrouillage de s\xe9"
    "curit\xe9  |it|Chiusura di sicurezza  |es|Cierre de seguridad";
// Plain ASCII, so no escapes.
inline constexpr const char* kOverspillProtection = "Overspill protection  |de|Ueberfuellsicherung";
inline constexpr const char* kUploadMenu =
    "&Upload Menu  |de|&Uploadmen\xfc  |fr|Menu &Upload  |it|Menu Cari&ca  |es|&Men\xfa Cargar";
inline constexpr const char* kDownloadMenu =
    "&Download Menu  |de|&Downloadmen\xfc  |fr|Menu &Download  |it|Menu Scar&ica  |es|&Men\xfa "
    "Descargar";
// Untagged, used by DTM_reset (431).
inline constexpr const char* kReset = "Reset";
inline constexpr const char* kChannelModuleSetup = "Channel Module Setup";
// The English part here carries its own |en| tag, and no spaces separate the parts. Used by
// DTM_DIAGNOSIS_MENU (483).
inline constexpr const char* kInstrumentHealthStatus =
    "|en|Instrument health status|de|Ger\xe4testatus";

// Help text for Page_reset (58) and OnlineDialog_reset (393). It is split before cksetzen and
// after Efect\xfa, because the c and the a that follow are hex digits.
inline constexpr const char* kResetHelp =
    "Commands the field device electronics to reset.  |de|Bewirkt ein R\xfc"
    "cksetzen der Feldger\xe4te-Elektronik.  |fr|Commande la remise \xe0 z\xe9ro du syst\xe8me "
    "\xe9lectronique de l'appareil de terrain.  |it|Genera un reset della parte elettronica degli "
    "apparecchi di campo.  |es|Efect\xfa"
    "a un reset de la electr\xf3nica del aparato de campo.";

}  // namespace items::menu_texts
