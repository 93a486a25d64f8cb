// The 21 methods of the device, in ItemId order.
#include "methods/method_table.h"

#include <algorithm>

#include "methods/bodies/method_bodies.h"

namespace methods {

namespace {

// These are the class and access codes stored in each row, which calculateMethod casts to the
// library's enumDDMethodClass and enumDDAccessType. Both class codes are also in the list
// calculateMethod clears first, so each method ends up with exactly one of the two set.
constexpr int kClass2 = 2;
constexpr int kClass14 = 14;
constexpr int kOnline = 0;
constexpr int kOffline = 1;

// Each label holds several languages in one string, each after a marker such as |de|. Where a hex
// escape is followed by a letter that is also a hex digit, the literal is split into two adjacent
// pieces. Kept as one, the escape would swallow that letter, and the compiler would reject the
// out-of-range value.
constexpr const char* kFactoryResetLabel =
    "Factory Reset  |de|R\xfc"
    "cksetzen in Auslieferzustand  |fr|Remise \xe0 l'\xe9tat de livraison  |it|Reset allo stato "
    "d fornitura  |es|Reposici\xf3n al estado original de suministro";
constexpr const char* kWarmStartLabel =
    "Warm start  |de|Warmstart  |fr|D\xe9marrage \xe0 chaud  |it|Avvio a caldo  |es|Arranque en "
    "caliente";
constexpr const char* kResetAddressLabel =
    "Reset Address to '126'  |de|R\xfc"
    "cksetzen der Adresse auf '126'  |fr|Remise de l'adresse \xe0 '126'  |it|Riportare "
    "l'indirizzo su '126'  |es|Reponer direcci\xf3n a '126'";
// The splits mid-word here follow the same rule, after the escapes that are followed by c and by
// f.
constexpr const char* kDeviceSpecificResetLabel =
    "Reset (device specific)  |de|R\xfc"
    "cksetzen (Ger\xe4tespezifisch)  |fr|Remise \xe0 z\xe9ro (sp\xe9"
    "cifique \xe0 l'appareil)  |it|Reset (specifico per il tipo di dispositivo)  |es|Reset "
    "(espec\xed"
    "f. aparato)";
// Carries English and German only.
constexpr const char* kResetToDefaultLabel =
    "Reset to default  |de|Auf Standardwerte zur\xfc"
    "cksetzen";
constexpr const char* kTransferLabel =
    "Transfer  |de|\xdc"
    "bertragen  |fr|Transf\xe9rer  |it|Trasferisci  |es|Transferir";
// The only help text in the table; calculateMethod calls putHelp only for rows whose help is not
// null, and only the method_set row passes this one.
constexpr const char* kTransferHelp =
    "Transfer: Transfers the inputs to the field device  |de|\xdc"
    "bertragen: \xdc"
    "bertr\xe4gt Eingaben zum Feldger\xe4t.  |fr|Transf\xe9rer : transf\xe8re les entr\xe9"
    "es \xe0 l'appareil de terrain.  |it|Trasferisci: Trasferisce dati all'apparecchio di "
    "campo.  |es|Transferir: transfiere entradas al aparato de campo.";
// Carries a single language, unlike most labels.
constexpr const char* kCancelLabel = "Cancel";
constexpr const char* kNoLabel = "";

using namespace bodies;

// clang-format off
constexpr MethodRow kMethods[] = {
    {59,  "method_phys_factory_reset_params",          kClass14, kOnline,  kFactoryResetLabel,         nullptr,       method_phys_factory_reset_params},
    {60,  "method_phys_factory_reset_warm",            kClass14, kOnline,  kWarmStartLabel,            nullptr,       method_phys_factory_reset_warm},
    {61,  "method_phys_factory_reset_address",         kClass14, kOnline,  kResetAddressLabel,         nullptr,       method_phys_factory_reset_address},
    {62,  "method_phys_factory_reset_device_specific", kClass14, kOnline,  kDeviceSpecificResetLabel,  nullptr,       method_phys_factory_reset_device_specific},
    {77,  "GetNumericSoftwareRevision",                kClass14, kOffline, "GetNumericSoftwareRevision", nullptr,     GetNumericSoftwareRevision},
    {223, "method_set_status_limit_func1_DI",          kClass2,  kOffline, kNoLabel,                   nullptr,       method_set_status_limit_func1_DI},
    {247, "pre_edit_CommParam",                        kClass14, kOffline, "pre_edit_CommParam",       nullptr,       pre_edit_CommParam},
    {248, "method_reset_communication_parameter",      kClass14, kOffline, kResetToDefaultLabel,       nullptr,       method_reset_communication_parameter},
    {290, "pre_edit_CommErrorSetting",                 kClass14, kOffline, "pre_edit_CommErrorSetting", nullptr,      pre_edit_CommErrorSetting},
    {291, "post_edit_CommErrorSetting",                kClass14, kOffline, "post_edit_CommErrorSetting", nullptr,     post_edit_CommErrorSetting},
    {345, "PostEdit_trans1_overfill_protection",       kClass14, kOffline, kNoLabel,                   nullptr,       PostEdit_trans1_overfill_protection},
    {397, "method_set",                                kClass14, kOffline, kTransferLabel,             kTransferHelp, method_set},
    {399, "pre_read_download_variables",               kClass2,  kOffline, kNoLabel,                   nullptr,       pre_read_download_variables},
    {400, "meth_abort",                                kClass14, kOffline, kCancelLabel,               nullptr,       meth_abort},
    {401, "pre_write_upload_variables",                kClass2,  kOnline,  kNoLabel,                   nullptr,       pre_write_upload_variables},
    {402, "post_write_upload_variables",               kClass2,  kOnline,  kNoLabel,                   nullptr,       post_write_upload_variables},
    {403, "meth_write_ser_num",                        kClass2,  kOnline,  kNoLabel,                   nullptr,       meth_write_ser_num},
    {404, "meth_trans1_frequency",                     kClass2,  kOnline,  kNoLabel,                   nullptr,       meth_trans1_frequency},
    {405, "meth_standard_unlock",                      kClass2,  kOnline,  kNoLabel,                   nullptr,       meth_standard_unlock},
    {439, "method_phys_write_locking_remember",        kClass14, kOffline, kNoLabel,                   nullptr,       method_phys_write_locking_remember},
    {440, "method_phys_write_locking_check",           kClass14, kOffline, kNoLabel,                   nullptr,       method_phys_write_locking_check},
};
// clang-format on

}  // namespace

// The span views the static array directly, so it stays valid for the program's whole life.
std::span<const MethodRow> methodTable() {
  return kMethods;
}

// Scans the 21 rows linearly, so the ItemId ordering is not needed here, and with a duplicate id
// the first row would win. On a miss the result is null: executeMethod then returns -1 and
// calculateMethod returns the object untouched.
const MethodRow* methodRow(engine::ItemId id) {
  const auto* found = std::find_if(std::begin(kMethods), std::end(kMethods),
                                   [id](const MethodRow& row) { return row.id == id; });
  // Returns the address of the array element itself, so a caller may keep the pointer.
  return found == std::end(kMethods) ? nullptr : found;
}

}  // namespace methods
