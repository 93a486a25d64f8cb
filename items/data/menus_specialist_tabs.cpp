// The specialist view: its tab tree, which is also the offline entry menu.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

// DTM_Offline_menu (409) and Table_Main_Specialist (302) hold the same two entries, the standard
// view 312 and the profile tab 304. Row 312 opens the seven tabs 314 to 320, and 304 opens 63,
// 306, 310 and 67. From there, 63 leads to 64 and 79, and 306 leads to 307. Row 310 leads to 225,
// which opens the batch tab 227 and the fail-safe tab 228. The maintenance tree also names rows 67
// and 227, so edits to them show there too. Menu_Main_Specialist (300) has an empty entry list.
constexpr MenuRow kMenus[] = {
    {{63, "Tab_s_ident", kOffline, kIdentification, kNoHelp},
     {item(64, "Tab_s_ident_opunit"), item(79, "Tab_s_ident_device")}},
    {{64, "Tab_s_ident_opunit", kOffline, kOperationUnit, kNoHelp},
     {item(95, "phys_tag_desc"), item(116, "phys_descriptor"), item(117, "phys_message")}},
    {{67, "Tab_s_certificates", kOffline, kCertificatesAndApprovals, kNoHelp},
     {readOnly(114, "phys_device_certification")}},
    {{79, "Tab_s_ident_device", kOffline, kDevice, kNoHelp},
     {item(108, "phys_device_man_id"), item(408, "phys_device_id"),
      readOnly(109, "phys_device_ser_num"), item(106, "phys_software_rev"),
      item(107, "phys_hardware_rev"), item(89, "phys_blk_profile_rev"), item(94, "phys_st_rev"),
      item(120, "phys_ident_number"), item(118, "phys_install_date")}},
    {{225, "Tab_s_func1", kOffline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item(170, "func1_DI_st_rev"), item(190, "func1_DI_invert"), item(227, "Tab_s_func1_DI_batch"),
      item(228, "Tab_s_func1_DI_fsafe")}},
    {{227, "Tab_s_func1_DI_batch", kOffline, kBatchInformation, kNoHelp},
     {item(182, "func1_DI_batch_id"), item(183, "func1_DI_batch_unit"),
      item(184, "func1_DI_batch_operation"), item(185, "func1_DI_batch_phase")}},
    {{228, "Tab_s_func1_DI_fsafe", kOffline, kFailSafeMode, kNoHelp},
     {item(191, "func1_DI_fsafe_type"), item(192, "func1_DI_fsafe_value")}},
    {{300, "Menu_Main_Specialist", kOffline, kMainMenu, kNoHelp}, {}},
    {{302, "Table_Main_Specialist", kOffline, kNivaro, kNoHelp},
     {item(312, "Tab_s_HV_Std_View"), item(304, "Tab_s_PA_Profil")}},
    {{304, "Tab_s_PA_Profil", kOffline, kDiscreteInput, kNoHelp},
     {item(63, "Tab_s_ident"), item(306, "Tab_s_input"), item(310, "Tab_s_output"),
      item(67, "Tab_s_certificates")}},
    {{306, "Tab_s_input", kOffline, kInput, kNoHelp}, {item(307, "Tab_s_trans1")}},
    {{307, "Tab_s_trans1", kOffline, kDiscreteInput1, kNoHelp}, {item(18, "trans1_st_rev")}},
    {{310, "Tab_s_output", kOffline, kOutput, kNoHelp}, {item(225, "Tab_s_func1")}},
    {{312, "Tab_s_HV_Std_View", kOffline, kStandardViewManufacturerSpecificTable, kNoHelp},
     {item(314, "Tab_s_HV_calibration"), item(315, "Tab_s_HV_safty_settings"),
      item(316, "Tab_s_HV_extended_cal"), item(317, "Tab_s_HV_profibus_parameter"),
      item(318, "Tab_s_HV_sensor_data"), item(319, "Tab_s_HV_service_simulation"),
      item(320, "Tab_s_HV_communication")}},
    {{314, "Tab_s_HV_calibration", kOffline, kCalibration, kNoHelp},
     {member(328, "stdView", "trans1_DI_value"), item(335, "trans1_frequency_act_base")}},
    {{315, "Tab_s_HV_safty_settings", kOffline, kSafetySettings, kNoHelp},
     {item(191, "func1_DI_fsafe_type"), item(192, "func1_DI_fsafe_value"),
      readOnly(344, "trans1_overfill_protection")}},
    {{316, "Tab_s_HV_extended_cal", kOffline, kExtendedCalibration, kNoHelp},
     {item(342, "trans1_time_delay_cover"), item(343, "trans1_time_delay_free"),
      item(336, "trans1_density_switch"), member(328, "stdView", "func1_DI_invert")}},
    {{317, "Tab_s_HV_profibus_parameter", kOffline, kProfibusParameter, kNoHelp},
     {member(328, "stdView", "phys_ident_number"), item(332, "phys_dev_bus_addr"),
      member(328, "stdView", "func1_DI_out_value"), item(187, "func1_DI_out_status_quality"),
      item(188, "func1_DI_out_status_limit"), member(328, "stdView", "phys_blk_profile_rev")}},
    {{318, "Tab_s_HV_sensor_data", kOffline, kSensorData, kNoHelp},
     {item(337, "trans1_frequency_air_base"), item(338, "trans1_frequency_switch_low_ld"),
      item(339, "trans1_frequency_switch_high_ld"), item(340, "trans1_frequency_switch_low_hd"),
      item(341, "trans1_frequency_switch_high_hd")}},
    {{319, "Tab_s_HV_service_simulation", kOffline, kServiceSimulation, kNoHelp},
     {item(329, "phys_actual_error_code"), item(330, "phys_prev_sys_cond"),
      item(333, "phys_dev_sw_nummber"), readOnly(196, "func1_DI_simulation_enabled"),
      readOnly(193, "func1_DI_simulate_value"), item(437, "phys_write_locking"),
      readOnly(115, "phys_factory_reset")}},
    {{320, "Tab_s_HV_communication", kOffline, kCommunication, kNoHelp},
     {member(328, "stdView", "phys_tag_desc"), member(328, "stdView", "phys_descriptor"),
      readOnlyMember(328, "stdView", "phys_device_ser_num")}},
    {{409, "DTM_Offline_menu", kOffline, kNivaro, kNoHelp},
     {item(312, "Tab_s_HV_Std_View"), item(304, "Tab_s_PA_Profil")}},
};
}  // namespace

// Returns the specialist rows as a span. Even in this view a few entries are wrapped in readOnly:
// phys_device_ser_num (109) in 79, phys_device_certification (114) in 67 and
// trans1_overfill_protection (344) in 315. The simulation pair 196 and 193 and phys_factory_reset
// (115) are wrapped the same way in 319. In 320 the serial number uses readOnlyMember where its
// neighbours use member.
std::span<const MenuRow> specialistTabMenus() {
  // kMenus has static storage and internal linkage, so the returned span never dangles and stays
  // the only route to these rows from outside this file.
  return kMenus;
}

}  // namespace items
