// The online copy of the specialist tab tree, under the online entry menu.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

// DTM_Online_menu (410) is the root. It opens the standard view 418, whose tabs are 411 to 417,
// and the profile tab 419. The profile tab lists 429, 428, 427 and 420 for identification, input,
// output and certificates. Every reference stays inside rows 410 to 429. Unlike the maintenance
// tree, this copy shares no row with the specialist table, so each tab here must be edited on its
// own. Every row is marked kOnline.
constexpr MenuRow kMenus[] = {
    {{410, "DTM_Online_menu", kOnline, kNivaro, kNoHelp},
     {item(418, "Tab_s_HV_Std_View_online"), item(419, "Tab_s_PA_Profil_online")}},
    {{411, "Tab_s_HV_calibration_online", kOnline, kCalibration, kNoHelp},
     {member(328, "stdView", "trans1_DI_value"), item(335, "trans1_frequency_act_base")}},
    {{412, "Tab_s_HV_safty_settings_online", kOnline, kSafetySettings, kNoHelp},
     {item(191, "func1_DI_fsafe_type"), item(192, "func1_DI_fsafe_value"),
      item(344, "trans1_overfill_protection")}},
    {{413, "Tab_s_HV_extended_cal_online", kOnline, kExtendedCalibration, kNoHelp},
     {item(342, "trans1_time_delay_cover"), item(343, "trans1_time_delay_free"),
      item(336, "trans1_density_switch"), member(328, "stdView", "func1_DI_invert")}},
    {{414, "Tab_s_HV_profibus_parameter_online", kOnline, kProfibusParameter, kNoHelp},
     {member(328, "stdView", "phys_ident_number"), item(332, "phys_dev_bus_addr"),
      member(328, "stdView", "func1_DI_out_value"), item(187, "func1_DI_out_status_quality"),
      item(188, "func1_DI_out_status_limit"), member(328, "stdView", "phys_blk_profile_rev")}},
    {{415, "Tab_s_HV_sensor_data_online", kOnline, kSensorData, kNoHelp},
     {item(337, "trans1_frequency_air_base"), item(338, "trans1_frequency_switch_low_ld"),
      item(339, "trans1_frequency_switch_high_ld"), item(340, "trans1_frequency_switch_low_hd"),
      item(341, "trans1_frequency_switch_high_hd")}},
    {{416, "Tab_s_HV_service_simulation_online", kOnline, kServiceSimulation, kNoHelp},
     {item(329, "phys_actual_error_code"), item(330, "phys_prev_sys_cond"),
      item(333, "phys_dev_sw_nummber"), item(196, "func1_DI_simulation_enabled"),
      item(193, "func1_DI_simulate_value"), item(437, "phys_write_locking"),
      item(115, "phys_factory_reset")}},
    {{417, "Tab_s_HV_communication_online", kOnline, kCommunication, kNoHelp},
     {member(328, "stdView", "phys_tag_desc"), member(328, "stdView", "phys_descriptor"),
      member(328, "stdView", "phys_device_ser_num")}},
    {{418, "Tab_s_HV_Std_View_online", kOnline, kStandardViewManufacturerSpecificTable, kNoHelp},
     {item(411, "Tab_s_HV_calibration_online"), item(412, "Tab_s_HV_safty_settings_online"),
      item(413, "Tab_s_HV_extended_cal_online"), item(414, "Tab_s_HV_profibus_parameter_online"),
      item(415, "Tab_s_HV_sensor_data_online"), item(416, "Tab_s_HV_service_simulation_online"),
      item(417, "Tab_s_HV_communication_online")}},
    {{419, "Tab_s_PA_Profil_online", kOnline, kDiscreteInput, kNoHelp},
     {item(429, "Tab_s_ident_online"), item(428, "Tab_s_input_online"),
      item(427, "Tab_s_output_online"), item(420, "Tab_s_certificates_online")}},
    {{420, "Tab_s_certificates_online", kOnline, kCertificatesAndApprovals, kNoHelp},
     {readOnly(114, "phys_device_certification")}},
    {{421, "Tab_s_func1_DI_batch_online", kOnline, kBatchInformation, kNoHelp},
     {item(182, "func1_DI_batch_id"), item(183, "func1_DI_batch_unit"),
      item(184, "func1_DI_batch_operation"), item(185, "func1_DI_batch_phase")}},
    {{422, "Tab_s_func1_DI_fsafe_online", kOnline, kFailSafeMode, kNoHelp},
     {item(191, "func1_DI_fsafe_type"), item(192, "func1_DI_fsafe_value")}},
    {{423, "Tab_s_func1_online", kOnline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item(170, "func1_DI_st_rev"), item(190, "func1_DI_invert"),
      item(421, "Tab_s_func1_DI_batch_online"), item(422, "Tab_s_func1_DI_fsafe_online")}},
    {{424, "Tab_s_ident_opunit_online", kOnline, kOperationUnit, kNoHelp},
     {item(95, "phys_tag_desc"), item(116, "phys_descriptor"), item(117, "phys_message")}},
    {{425, "Tab_s_ident_device_online", kOnline, kDevice, kNoHelp},
     {item(108, "phys_device_man_id"), item(408, "phys_device_id"),
      item(109, "phys_device_ser_num"), item(106, "phys_software_rev"),
      item(107, "phys_hardware_rev"), item(89, "phys_blk_profile_rev"), item(94, "phys_st_rev"),
      item(120, "phys_ident_number"), item(118, "phys_install_date")}},
    {{426, "Tab_s_trans1_online", kOnline, kDiscreteInput1, kNoHelp}, {item(18, "trans1_st_rev")}},
    {{427, "Tab_s_output_online", kOnline, kOutput, kNoHelp}, {item(423, "Tab_s_func1_online")}},
    {{428, "Tab_s_input_online", kOnline, kInput, kNoHelp}, {item(426, "Tab_s_trans1_online")}},
    {{429, "Tab_s_ident_online", kOnline, kIdentification, kNoHelp},
     {item(424, "Tab_s_ident_opunit_online"), item(425, "Tab_s_ident_device_online")}},
};
}  // namespace

// Each row mirrors one specialist row with the same entries, pointing at online rows in place of
// specialist ones. Some entries use plain item where the specialist rows use readOnly:
// trans1_overfill_protection (344) in 412, the simulation pair 196 and 193 and phys_factory_reset
// (115) in 416, and phys_device_ser_num (109) in 425. Tab 417 uses member where 320 uses
// readOnlyMember. Only phys_device_certification (114) in 420 keeps readOnly.
std::span<const MenuRow> onlineTabMenus() {
  // The span covers all twenty rows. kMenus has static storage, so the span never dangles.
  return kMenus;
}

}  // namespace items
