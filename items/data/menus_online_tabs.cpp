// The online copy of the specialist tab tree, under the online entry menu.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

constexpr MenuRow kMenus[] = {
    {{410, "DTM_Online_menu", kOnline, kNivaro, kNoHelp},
     {item("Tab_s_HV_Std_View_online"), item("Tab_s_PA_Profil_online")}},
    {{411, "Tab_s_HV_calibration_online", kOnline, kCalibration, kNoHelp},
     {member("stdView", "trans1_DI_value"), item("trans1_frequency_act_base")}},
    {{412, "Tab_s_HV_safty_settings_online", kOnline, kSafetySettings, kNoHelp},
     {item("func1_DI_fsafe_type"), item("func1_DI_fsafe_value"),
      item("trans1_overfill_protection")}},
    {{413, "Tab_s_HV_extended_cal_online", kOnline, kExtendedCalibration, kNoHelp},
     {item("trans1_time_delay_cover"), item("trans1_time_delay_free"),
      item("trans1_density_switch"), member("stdView", "func1_DI_invert")}},
    {{414, "Tab_s_HV_profibus_parameter_online", kOnline, kProfibusParameter, kNoHelp},
     {member("stdView", "phys_ident_number"), item("phys_dev_bus_addr"),
      member("stdView", "func1_DI_out_value"), item("func1_DI_out_status_quality"),
      item("func1_DI_out_status_limit"), member("stdView", "phys_blk_profile_rev")}},
    {{415, "Tab_s_HV_sensor_data_online", kOnline, kSensorData, kNoHelp},
     {item("trans1_frequency_air_base"), item("trans1_frequency_switch_low_ld"),
      item("trans1_frequency_switch_high_ld"), item("trans1_frequency_switch_low_hd"),
      item("trans1_frequency_switch_high_hd")}},
    {{416, "Tab_s_HV_service_simulation_online", kOnline, kServiceSimulation, kNoHelp},
     {item("phys_actual_error_code"), item("phys_prev_sys_cond"), item("phys_dev_sw_nummber"),
      item("func1_DI_simulation_enabled"), item("func1_DI_simulate_value"),
      item("phys_write_locking"), item("phys_factory_reset")}},
    {{417, "Tab_s_HV_communication_online", kOnline, kCommunication, kNoHelp},
     {member("stdView", "phys_tag_desc"), member("stdView", "phys_descriptor"),
      member("stdView", "phys_device_ser_num")}},
    {{418, "Tab_s_HV_Std_View_online", kOnline, kStandardViewManufacturerSpecificTable, kNoHelp},
     {item("Tab_s_HV_calibration_online"), item("Tab_s_HV_safty_settings_online"),
      item("Tab_s_HV_extended_cal_online"), item("Tab_s_HV_profibus_parameter_online"),
      item("Tab_s_HV_sensor_data_online"), item("Tab_s_HV_service_simulation_online"),
      item("Tab_s_HV_communication_online")}},
    {{419, "Tab_s_PA_Profil_online", kOnline, kDiscreteInput, kNoHelp},
     {item("Tab_s_ident_online"), item("Tab_s_input_online"), item("Tab_s_output_online"),
      item("Tab_s_certificates_online")}},
    {{420, "Tab_s_certificates_online", kOnline, kCertificatesAndApprovals, kNoHelp},
     {readOnly("phys_device_certification")}},
    {{421, "Tab_s_func1_DI_batch_online", kOnline, kBatchInformation, kNoHelp},
     {item("func1_DI_batch_id"), item("func1_DI_batch_unit"), item("func1_DI_batch_operation"),
      item("func1_DI_batch_phase")}},
    {{422, "Tab_s_func1_DI_fsafe_online", kOnline, kFailSafeMode, kNoHelp},
     {item("func1_DI_fsafe_type"), item("func1_DI_fsafe_value")}},
    {{423, "Tab_s_func1_online", kOnline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item("func1_DI_st_rev"), item("func1_DI_invert"), item("Tab_s_func1_DI_batch_online"),
      item("Tab_s_func1_DI_fsafe_online")}},
    {{424, "Tab_s_ident_opunit_online", kOnline, kOperationUnit, kNoHelp},
     {item("phys_tag_desc"), item("phys_descriptor"), item("phys_message")}},
    {{425, "Tab_s_ident_device_online", kOnline, kDevice, kNoHelp},
     {item("phys_device_man_id"), item("phys_device_id"), item("phys_device_ser_num"),
      item("phys_software_rev"), item("phys_hardware_rev"), item("phys_blk_profile_rev"),
      item("phys_st_rev"), item("phys_ident_number"), item("phys_install_date")}},
    {{426, "Tab_s_trans1_online", kOnline, kDiscreteInput1, kNoHelp}, {item("trans1_st_rev")}},
    {{427, "Tab_s_output_online", kOnline, kOutput, kNoHelp}, {item("Tab_s_func1_online")}},
    {{428, "Tab_s_input_online", kOnline, kInput, kNoHelp}, {item("Tab_s_trans1_online")}},
    {{429, "Tab_s_ident_online", kOnline, kIdentification, kNoHelp},
     {item("Tab_s_ident_opunit_online"), item("Tab_s_ident_device_online")}},
};
}  // namespace

std::span<const MenuRow> onlineTabMenus() {
  return kMenus;
}

}  // namespace items
