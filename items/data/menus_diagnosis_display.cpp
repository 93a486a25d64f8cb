// Diagnosis pages, the display window and the alarm views.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

// Each row pairs a header with its entry list. The header holds a number, the row name, kOffline
// or kOnline, the label text and the help text. Unlike the other menu tables, entries here give
// only a name, with no number. Entries that name another row build the trees. DTM_Diagnosis_menu
// (386) opens OnlineWindow_diagnosis_online (387), which lists the online pages 381 to 385.
// OnlineWindow_display (378) opens pages 379 and 380, which in turn name 230, 232, 233 and 56.
// Pages 382 to 385 repeat the entries of offline pages 78, 57, 2 and 235. Nothing links each pair,
// so an edit to one changes only that row.
constexpr MenuRow kMenus[] = {
    {{2, "Page_diagnosis_trans1", kOffline, kDiscreteInput1, kNoHelp},
     {item("trans1_blk_object"), item("trans1_blk_parent_class"), item("trans1_blk_class"),
      item("trans1_blk_dd_reference"), item("trans1_blk_dd_rev"), item("trans1_blk_profile"),
      item("trans1_blk_profile_rev"), item("trans1_st_rev"), item("trans1_actual_mode")}},
    {{56, "Group_display_trans1", kOffline, kMeasuredValue, kNoHelp},
     {readOnly("trans1_DI_value"), readOnly("trans1_DI_status_quality"),
      readOnly("trans1_DI_status_limit")}},
    {{57, "Page_diagnosis_phys_block", kOffline, kPhysicalBlock, kNoHelp},
     {item("phys_blk_object"), item("phys_blk_parent_class"), item("phys_blk_class"),
      item("phys_blk_dd_reference"), item("phys_blk_dd_rev"), item("phys_blk_profile"),
      item("phys_blk_profile_rev"), item("phys_st_rev"), item("phys_actual_mode")}},
    {{78, "Page_diagnosis_general", kOffline, kGeneral, kNoHelp},
     {readOnly("phys_tag_desc"), item("phys_device_man_id"), item("phys_device_id"),
      item("phys_device_ser_num"), item("phys_software_rev"), item("phys_hardware_rev"),
      readOnly("phys_install_date"), readOnly("phys_write_locking"), item("phys_diagnosis")}},
    {{230, "BarVal_out_display_func1", kOffline, kOutputValue, kEmptyHelp},
     {readOnly("func1_DI_out_value")}},
    {{231, "Group_display_func1", kOffline, kDiscreteInputFunctionBlock1, kNoHelp},
     {readOnly("func1_DI_actual_mode"), readOnly("func1_DI_current_state_alarm_sum"),
      readOnly("func1_DI_unreported_state_alarm_sum")}},
    {{232, "Group_display_func1_out", kOffline, kOutput, kNoHelp},
     {readOnly("func1_DI_actual_mode"), readOnly("func1_DI_out_status_quality"),
      readOnly("func1_DI_out_status_limit"), readOnly("func1_DI_current_state_alarm_sum")}},
    {{233, "Group_display_func1_in", kOffline, kInput, kNoHelp},
     {readOnly("func1_DI_invert"), readOnly("func1_DI_simulation_enabled")}},
    {{234, "OnlineWindow_S_alarm_func1", kOffline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item("Page_alarm_sum_func1")}},
    {{235, "Page_diagnosis_func1", kOffline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item("func1_DI_blk_object"), item("func1_DI_blk_parent_class"), item("func1_DI_blk_class"),
      item("func1_DI_blk_dd_reference"), item("func1_DI_blk_dd_rev"), item("func1_DI_blk_profile"),
      item("func1_DI_blk_profile_rev"), item("func1_DI_st_rev"), item("func1_DI_actual_mode")}},
    {{378, "OnlineWindow_display", kOffline, kDisplay, kNoHelp},
     {item("Page_display_func1"), item("Page_display_trans1")}},
    {{379, "Page_display_func1", kOffline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item("BarVal_out_display_func1"), item("Group_display_func1_out"),
      item("Group_display_func1_in"), item("phys_actual_error_code")}},
    {{380, "Page_display_trans1", kOffline, kMeasuredValue, kNoHelp},
     {item("Group_display_trans1"), item("trans1_frequency_act_base")}},
    {{381, "Page_diagnosis_overview_online", kOnline, kOverview, kNoHelp},
     {member("trans1", "actual_mode"), member("func1", "actual_mode")}},
    {{382, "Page_diagnosis_general_online", kOnline, kGeneral, kNoHelp},
     {readOnly("phys_tag_desc"), item("phys_device_man_id"), item("phys_device_id"),
      item("phys_device_ser_num"), item("phys_software_rev"), item("phys_hardware_rev"),
      readOnly("phys_install_date"), readOnly("phys_write_locking"), item("phys_diagnosis")}},
    {{383, "Page_diagnosis_phys_block_online", kOnline, kPhysicalBlock, kNoHelp},
     {item("phys_blk_object"), item("phys_blk_parent_class"), item("phys_blk_class"),
      item("phys_blk_dd_reference"), item("phys_blk_dd_rev"), item("phys_blk_profile"),
      item("phys_blk_profile_rev"), item("phys_st_rev"), item("phys_actual_mode")}},
    {{384, "Page_diagnosis_trans1_online", kOnline, kDiscreteInput1, kNoHelp},
     {item("trans1_blk_object"), item("trans1_blk_parent_class"), item("trans1_blk_class"),
      item("trans1_blk_dd_reference"), item("trans1_blk_dd_rev"), item("trans1_blk_profile"),
      item("trans1_blk_profile_rev"), item("trans1_st_rev"), item("trans1_actual_mode")}},
    {{385, "Page_diagnosis_func1_online", kOnline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item("func1_DI_blk_object"), item("func1_DI_blk_parent_class"), item("func1_DI_blk_class"),
      item("func1_DI_blk_dd_reference"), item("func1_DI_blk_dd_rev"), item("func1_DI_blk_profile"),
      item("func1_DI_blk_profile_rev"), item("func1_DI_st_rev"), item("func1_DI_actual_mode")}},
    {{386, "DTM_Diagnosis_menu", kOnline, kDeviceStatus, kNoHelp},
     {item("OnlineWindow_diagnosis_online"), item("Page_alarm_sum_func1")}},
    {{387, "OnlineWindow_diagnosis_online", kOnline, kDeviceStatus, kNoHelp},
     {item("Page_diagnosis_overview_online"), item("Page_diagnosis_general_online"),
      item("Page_diagnosis_phys_block_online"), item("Page_diagnosis_trans1_online"),
      item("Page_diagnosis_func1_online")}},
    {{388, "Page_alarm_sum_func1", kOnline, kAlarmSummary, kNoHelp},
     {item("func1_DI_current_state_alarm_sum"), item("func1_DI_unacknowledged_state_alarm_sum"),
      item("func1_DI_unreported_state_alarm_sum"), item("func1_DI_disabled_state_alarm_sum")}},
    {{389, "Page_diagnosis_overview", kOffline, kOverview, kNoHelp},
     {member("trans1", "actual_mode"), member("func1", "actual_mode")}},
    {{390, "Menu_S_alarm", kOffline, kAlarmStates, kNoHelp}, {item("OnlineWindow_S_alarm_func1")}},
    {{391, "Menu_M_alarm", kOffline, kAlarmStates, kNoHelp}, {item("OnlineWindow_S_alarm_func1")}},
    {{483, "DTM_DIAGNOSIS_MENU", kOffline, kInstrumentHealthStatus, kNoHelp},
     {item("phys_actual_error_code")}},
};
}  // namespace

// Hands out this file's table. kMenus sits in an unnamed namespace, so the same name in the other
// menu files does not clash, and this function is the only way other files reach these rows.
// Page_alarm_sum_func1 (388) is an online row, yet the offline alarm menus 390 and 391 both reach
// it through OnlineWindow_S_alarm_func1 (234). DTM_Diagnosis_menu also names it directly, so it
// sits on three paths. The overview pages 381 and 389 use the two-part member("trans1",
// "actual_mode") form.
std::span<const MenuRow> diagnosisDisplayMenus() {
  // The array converts to a span over all of its rows, and the span's length is the row count.
  // kMenus has static storage, so the span stays valid for the whole run and callers may keep it.
  return kMenus;
}

}  // namespace items
