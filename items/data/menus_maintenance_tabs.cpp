// The maintenance view: the tab tree with fewer values editable.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

// Table_Main_Maintenance (303) is the root. It opens the standard view 313, whose seven tabs are
// 321 to 327, and the profile tab 305. The profile tab leads to identification 65, input 309,
// output 311 and the specialist certificates row 67. Tab_m_func1 (226) also opens the specialist
// batch tab 227, so edits to rows 67 and 227 in the specialist table show in both views. readOnly
// wraps entries that the specialist tabs list with item, for example phys_tag_desc (95) in 66 and
// the fail-safe pair 191 and 192 in 229. Menu_Main_Maintenance (301) has an empty entry list.
constexpr MenuRow kMenus[] = {
    {{65, "Tab_m_ident", kOffline, kIdentification, kNoHelp},
     {item(66, "Tab_m_ident_opunit"), item(80, "Tab_m_ident_device")}},
    {{66, "Tab_m_ident_opunit", kOffline, kOperationUnit, kNoHelp},
     {readOnly(95, "phys_tag_desc"), item(116, "phys_descriptor"), item(117, "phys_message")}},
    {{80, "Tab_m_ident_device", kOffline, kDevice, kNoHelp},
     {item(108, "phys_device_man_id"), item(408, "phys_device_id"),
      item(109, "phys_device_ser_num"), item(106, "phys_software_rev"),
      item(107, "phys_hardware_rev"), item(89, "phys_blk_profile_rev"), item(94, "phys_st_rev"),
      readOnly(120, "phys_ident_number"), readOnly(118, "phys_install_date")}},
    {{226, "Tab_m_func1", kOffline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item(170, "func1_DI_st_rev"), item(227, "Tab_s_func1_DI_batch"),
      item(229, "Tab_m_func1_DI_fsafe")}},
    {{229, "Tab_m_func1_DI_fsafe", kOffline, kFailSafeMode, kNoHelp},
     {readOnly(191, "func1_DI_fsafe_type"), readOnly(192, "func1_DI_fsafe_value")}},
    {{301, "Menu_Main_Maintenance", kOffline, kMainMenu, kNoHelp}, {}},
    {{303, "Table_Main_Maintenance", kOffline, kNivaro, kNoHelp},
     {item(313, "Tab_m_HV_Std_View"), item(305, "Tab_m_PA_Profil")}},
    {{305, "Tab_m_PA_Profil", kOffline, kDiscreteInput, kNoHelp},
     {item(65, "Tab_m_ident"), item(309, "Tab_m_input"), item(311, "Tab_m_output"),
      item(67, "Tab_s_certificates")}},
    {{308, "Tab_m_trans1", kOffline, kDiscreteInput1, kNoHelp}, {item(18, "trans1_st_rev")}},
    {{309, "Tab_m_input", kOffline, kInput, kNoHelp}, {item(308, "Tab_m_trans1")}},
    {{311, "Tab_m_output", kOffline, kOutput, kNoHelp}, {item(226, "Tab_m_func1")}},
    {{313, "Tab_m_HV_Std_View", kOffline, kStandardViewManufacturerSpecificTable, kNoHelp},
     {item(321, "Tab_m_HV_calibration"), item(322, "Tab_m_HV_safty_settings"),
      item(323, "Tab_m_HV_extended_cal"), item(324, "Tab_m_HV_profibus_parameter"),
      item(325, "Tab_m_HV_sensor_data"), item(326, "Tab_m_HV_service_simulation"),
      item(327, "Tab_m_HV_communication")}},
    {{321, "Tab_m_HV_calibration", kOffline, kCalibration, kNoHelp},
     {member(328, "stdView", "trans1_DI_value"), item(335, "trans1_frequency_act_base")}},
    {{322, "Tab_m_HV_safty_settings", kOffline, kSafetySettings, kNoHelp},
     {item(191, "func1_DI_fsafe_type"), item(192, "func1_DI_fsafe_value"),
      readOnly(344, "trans1_overfill_protection")}},
    {{323, "Tab_m_HV_extended_cal", kOffline, kExtendedCalibration, kNoHelp},
     {item(342, "trans1_time_delay_cover"), item(343, "trans1_time_delay_free"),
      item(336, "trans1_density_switch"), member(328, "stdView", "func1_DI_invert")}},
    {{324, "Tab_m_HV_profibus_parameter", kOffline, kProfibusParameter, kNoHelp},
     {member(328, "stdView", "phys_ident_number"), item(332, "phys_dev_bus_addr"),
      member(328, "stdView", "func1_DI_out_value"),
      member(328, "stdView", "func1_DI_out_status_limit"),
      member(328, "stdView", "phys_blk_profile_rev")}},
    {{325, "Tab_m_HV_sensor_data", kOffline, kSensorData, kNoHelp},
     {item(337, "trans1_frequency_air_base"), item(338, "trans1_frequency_switch_low_ld"),
      item(339, "trans1_frequency_switch_high_ld"), item(340, "trans1_frequency_switch_low_hd"),
      item(341, "trans1_frequency_switch_high_hd")}},
    {{326, "Tab_m_HV_service_simulation", kOffline, kServiceSimulation, kNoHelp},
     {item(329, "phys_actual_error_code"), readOnly(330, "phys_prev_sys_cond"),
      item(333, "phys_dev_sw_nummber"), item(348, "refer_reset"), item(346, "refer_sim"),
      readOnly(196, "func1_DI_simulation_enabled"), readOnly(193, "func1_DI_simulate_value"),
      item(349, "refer_write_locking")}},
    {{327, "Tab_m_HV_communication", kOffline, kCommunication, kNoHelp},
     {member(328, "stdView", "phys_tag_desc"), member(328, "stdView", "phys_descriptor"),
      member(328, "stdView", "phys_device_ser_num")}},
};
}  // namespace

// Returns the maintenance rows as a span. The service tab 326 differs from its specialist
// counterpart 319: it lists refer_reset, refer_sim and refer_write_locking in place of
// phys_write_locking and phys_factory_reset. Tab 324 drops func1_DI_out_status_quality and reaches
// func1_DI_out_status_limit through member rather than item.
std::span<const MenuRow> maintenanceTabMenus() {
  // kMenus has static storage and internal linkage, so the returned span stays valid for the
  // program's lifetime while the array itself stays private to this file.
  return kMenus;
}

}  // namespace items
