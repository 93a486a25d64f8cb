// The specialist view: its tab tree, which is also the offline entry menu.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

constexpr MenuRow kMenus[] = {
    {{63, "Tab_s_ident", kOffline, kIdentification, kNoHelp},
     {item("Tab_s_ident_opunit"), item("Tab_s_ident_device")}},
    {{64, "Tab_s_ident_opunit", kOffline, kOperationUnit, kNoHelp},
     {item("phys_tag_desc"), item("phys_descriptor"), item("phys_message")}},
    {{67, "Tab_s_certificates", kOffline, kCertificatesAndApprovals, kNoHelp},
     {readOnly("phys_device_certification")}},
    {{79, "Tab_s_ident_device", kOffline, kDevice, kNoHelp},
     {item("phys_device_man_id"), item("phys_device_id"), readOnly("phys_device_ser_num"),
      item("phys_software_rev"), item("phys_hardware_rev"), item("phys_blk_profile_rev"),
      item("phys_st_rev"), item("phys_ident_number"), item("phys_install_date")}},
    {{225, "Tab_s_func1", kOffline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item("func1_DI_st_rev"), item("func1_DI_invert"), item("Tab_s_func1_DI_batch"),
      item("Tab_s_func1_DI_fsafe")}},
    {{227, "Tab_s_func1_DI_batch", kOffline, kBatchInformation, kNoHelp},
     {item("func1_DI_batch_id"), item("func1_DI_batch_unit"), item("func1_DI_batch_operation"),
      item("func1_DI_batch_phase")}},
    {{228, "Tab_s_func1_DI_fsafe", kOffline, kFailSafeMode, kNoHelp},
     {item("func1_DI_fsafe_type"), item("func1_DI_fsafe_value")}},
    {{300, "Menu_Main_Specialist", kOffline, kMainMenu, kNoHelp}, {}},
    {{302, "Table_Main_Specialist", kOffline, kNivaro, kNoHelp},
     {item("Tab_s_HV_Std_View"), item("Tab_s_PA_Profil")}},
    {{304, "Tab_s_PA_Profil", kOffline, kDiscreteInput, kNoHelp},
     {item("Tab_s_ident"), item("Tab_s_input"), item("Tab_s_output"), item("Tab_s_certificates")}},
    {{306, "Tab_s_input", kOffline, kInput, kNoHelp}, {item("Tab_s_trans1")}},
    {{307, "Tab_s_trans1", kOffline, kDiscreteInput1, kNoHelp}, {item("trans1_st_rev")}},
    {{310, "Tab_s_output", kOffline, kOutput, kNoHelp}, {item("Tab_s_func1")}},
    {{312, "Tab_s_HV_Std_View", kOffline, kStandardViewManufacturerSpecificTable, kNoHelp},
     {item("Tab_s_HV_calibration"), item("Tab_s_HV_safty_settings"), item("Tab_s_HV_extended_cal"),
      item("Tab_s_HV_profibus_parameter"), item("Tab_s_HV_sensor_data"),
      item("Tab_s_HV_service_simulation"), item("Tab_s_HV_communication")}},
    {{314, "Tab_s_HV_calibration", kOffline, kCalibration, kNoHelp},
     {member("stdView", "trans1_DI_value"), item("trans1_frequency_act_base")}},
    {{315, "Tab_s_HV_safty_settings", kOffline, kSafetySettings, kNoHelp},
     {item("func1_DI_fsafe_type"), item("func1_DI_fsafe_value"),
      readOnly("trans1_overfill_protection")}},
    {{316, "Tab_s_HV_extended_cal", kOffline, kExtendedCalibration, kNoHelp},
     {item("trans1_time_delay_cover"), item("trans1_time_delay_free"),
      item("trans1_density_switch"), member("stdView", "func1_DI_invert")}},
    {{317, "Tab_s_HV_profibus_parameter", kOffline, kProfibusParameter, kNoHelp},
     {member("stdView", "phys_ident_number"), item("phys_dev_bus_addr"),
      member("stdView", "func1_DI_out_value"), item("func1_DI_out_status_quality"),
      item("func1_DI_out_status_limit"), member("stdView", "phys_blk_profile_rev")}},
    {{318, "Tab_s_HV_sensor_data", kOffline, kSensorData, kNoHelp},
     {item("trans1_frequency_air_base"), item("trans1_frequency_switch_low_ld"),
      item("trans1_frequency_switch_high_ld"), item("trans1_frequency_switch_low_hd"),
      item("trans1_frequency_switch_high_hd")}},
    {{319, "Tab_s_HV_service_simulation", kOffline, kServiceSimulation, kNoHelp},
     {item("phys_actual_error_code"), item("phys_prev_sys_cond"), item("phys_dev_sw_nummber"),
      readOnly("func1_DI_simulation_enabled"), readOnly("func1_DI_simulate_value"),
      item("phys_write_locking"), readOnly("phys_factory_reset")}},
    {{320, "Tab_s_HV_communication", kOffline, kCommunication, kNoHelp},
     {member("stdView", "phys_tag_desc"), member("stdView", "phys_descriptor"),
      readOnlyMember("stdView", "phys_device_ser_num")}},
    {{409, "DTM_Offline_menu", kOffline, kNivaro, kNoHelp},
     {item("Tab_s_HV_Std_View"), item("Tab_s_PA_Profil")}},
};
}  // namespace

std::span<const MenuRow> specialistTabMenus() {
  return kMenus;
}

}  // namespace items
