// The values of the device's station description: slave flags, lengths,
// timeouts, watchdog, ident number and the module plugged in slot 1. Labels
// carry one language only; no help.
#include "items/data/variables.h"
#include "items/data/variables_conditions.h"

namespace items {

namespace {

// Class mask given to every row that integer() and text() build below. The communication file
// defines the same expression again. Both copies can exist because each sits in an anonymous
// namespace and stays local to its file.
constexpr uint32_t kLocal = classFlags({12});

// Builds an integer row whose default is the given value. Designated initializers must follow
// VariableRow's member order, so a new field goes in declaration order. Members not named keep
// their default initializers.
constexpr VariableRow integer(engine::ItemId id, const char* name, int size, long value,
                              const char* label) {
  return {.id = id,
          .name = name,
          .type = kInteger,
          .size = size,
          .classMask = kLocal,
          .label = label,
          .defaultValue = intValue(value)};
}
// Same as integer(), but for a string row. In this table each non-empty default is exactly as long
// as its size: "00000000" has 8 characters for size 8, and "000000" has 6 for size 6.
constexpr VariableRow text(engine::ItemId id, const char* name, int size, const char* value,
                           const char* label) {
  return {.id = id,
          .name = name,
          .type = kString,
          .size = size,
          .classMask = kLocal,
          .label = label,
          .defaultValue = textValue(value)};
}

// Slot 1 holds the Discrete In module, configuration byte 0x91.
constexpr EnumeratorRow kSlot01Modules[] = {{1, "Discrete In", "91"}};

// Item ids run from 441 to 465 in order. Row 464 is writable only while kChannelUnprotected holds,
// that is while item 465, the last row here, is 0. Since 465 defaults to 0, the channel setup
// starts writable, and setting 465 to any other value locks it. Its default of 1 is the value of
// the single Discrete In entry in kSlot01Modules.
const VariableRow kRows[] = {
    integer(441, "_TSRGSD_SIFlag", 1, 136, "SIFlag"),
    integer(442, "_TSRGSD_SlaveType", 1, 0, "SlaveType"),
    integer(443, "_TSRGSD_Max_Diag_Data_Len", 1, 69, "Max_Diag_Data_Len"),
    integer(444, "_TSRGSD_Max_Alarm_Len", 1, 63, "Max_Alarm_Len"),
    integer(445, "_TSRGSD_Max_Channel_Data_Len", 1, 54, "Max_Channel_Data_Len"),
    integer(446, "_TSRGSD_Diag_Upd_Delay", 1, 0, "Diag_Upd_Delay"),
    integer(447, "_TSRGSD_Alarm_Mode", 1, 0, "Alarm_Mode"),
    integer(448, "_TSRGSD_Add_SI_Flag", 1, 0, "Add_SI_Flag"),
    integer(449, "_TSRGSD_C1_Timeout", 2, 100, "C1_Timeout"),
    integer(450, "_TSRGSD_C2_Timeout", 2, 100, "C2_Timeout"),
    text(451, "_TSRGSD_1_6_OctetReserverd", 8, "00000000", "1_6_OctetReserverd"),
    integer(452, "_TSRGSD_Prm_Data_Len", 2, 10, "Prm_Data_Len"),
    integer(453, "_TSRGSD_ParamFlags", 1, 16, "ParamFlags"),
    integer(454, "_TSRGSD_WatchDog1", 1, 1, "WatchDog1"),
    integer(455, "_TSRGSD_WatchDog2", 1, 1, "WatchDog2"),
    integer(456, "_TSRGSD_minTsdr", 1, 11, "minTsdr"),
    integer(457, "_TSRGSD_identNumber", 2, 5419, "identNumber"),
    integer(458, "_TSRGSD_groupIdent", 1, 0, "groupIdent"),
    text(459, "_TSRGSD_userPrm", 6, "000000", "userPrm"),
    integer(460, "_TSRGSD_Modular_Station", 1, 0, "Modular_Station"),
    integer(461, "_TSRGSD_MaxModule", 1, 1, "MaxModule"),
    text(462, "_TSRGSD_AddTab", 256, "", "AddTab"),
    text(463, "_TSRGSD_SlaveUserData", 256, "", "SlaveUserData"),
    {.id = 464,
     .name = "_TSRGSD_ChannelSetup01",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .label = "Channel Setup",
     .access = kConditional,
     .writableWhen = &kChannelUnprotected,
     .defaultValue = intValue(1),
     .maxIndex = 1,
     .enumerators = kSlot01Modules},
    integer(465, "_TSRGSD_ChannelProtectionSlot01", 1, 0, "Protection 01"),
};

}  // namespace

// Hands this file's rows to the caller as a VariableRows view over kRows, in table order.
VariableRows busConfigurationVariables() {
  // kRows has static storage, so the returned view stays valid after the call.
  return kRows;
}

}  // namespace items
