// The maintenance view: the tab tree with fewer values editable.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

constexpr MenuRow kMenus[] = {
    {{65, "Tab_m_ident", kOffline, kIdentification, kNoHelp},
     {item("Tab_m_ident_opunit"), item("Tab_m_ident_device")}},
    {{66, "Tab_m_ident_opunit", kOffline, kOperationUnit, kNoHelp},
     {readOnly("phys_tag_desc"), item("phys_descriptor"), item("phys_message")}},
    {{80, "Tab_m_ident_device", kOffline, kDevice, kNoHelp},
     {item("phys_device_man_id"), item("phys_device_id"), item("phys_device_ser_num"),
      item("phys_software_rev"), item("phys_hardware_rev"), item("phys_blk_profile_rev"),
      item("phys_st_rev"), readOnly("phys_ident_number"), readOnly("phys_install_date")}},
    {{226, "Tab_m_func1", kOffline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item("func1_DI_st_rev"), item("Tab_s_func1_DI_batch"), item("Tab_m_func1_DI_fsafe")}},
    {{229, "Tab_m_func1_DI_fsafe", kOffline, kFailSafeMode, kNoHelp},
     {readOnly("func1_DI_fsafe_type"), readOnly("func1_DI_fsafe_value")}},
    {{301, "Menu_Main_Maintenance", kOffline, kMainMenu, kNoHelp}, {}},
    {{303, "Table_Main_Maintenance", kOffline, kNivaro, kNoHelp},
     {item("Tab_m_HV_Std_View"), item("Tab_m_PA_Profil")}},
    {{305, "Tab_m_PA_Profil", kOffline, kDiscreteInput, kNoHelp},
     {item("Tab_m_ident"), item("Tab_m_input"), item("Tab_m_output"), item("Tab_s_certificates")}},
    {{308, "Tab_m_trans1", kOffline, kDiscreteInput1, kNoHelp}, {item("trans1_st_rev")}},
    {{309, "Tab_m_input", kOffline, kInput, kNoHelp}, {item("Tab_m_trans1")}},
    {{311, "Tab_m_output", kOffline, kOutput, kNoHelp}, {item("Tab_m_func1")}},
    {{313, "Tab_m_HV_Std_View", kOffline, kStandardViewManufacturerSpecificTable, kNoHelp},
     {item("Tab_m_HV_calibration"), item("Tab_m_HV_safty_settings"), item("Tab_m_HV_extended_cal"),
      item("Tab_m_HV_profibus_parameter"), item("Tab_m_HV_sensor_data"),
      item("Tab_m_HV_service_simulation"), item("Tab_m_HV_communication")}},
    {{321, "Tab_m_HV_calibration", kOffline, kCalibration, kNoHelp},
     {member("stdView", "trans1_DI_value"), item("trans1_frequency_act_base")}},
    {{322, "Tab_m_HV_safty_settings", kOffline, kSafetySettings, kNoHelp},
     {item("func1_DI_fsafe_type"), item("func1_DI_fsafe_value"),
      readOnly("trans1_overfill_protection")}},
    {{323, "Tab_m_HV_extended_cal", kOffline, kExtendedCalibration, kNoHelp},
     {item("trans1_time_delay_cover"), item("trans1_time_delay_free"),
      item("trans1_density_switch"), member("stdView", "func1_DI_invert")}},
    {{324, "Tab_m_HV_profibus_parameter", kOffline, kProfibusParameter, kNoHelp},
     {member("stdView", "phys_ident_number"), item("phys_dev_bus_addr"),
      member("stdView", "func1_DI_out_value"), member("stdView", "func1_DI_out_status_limit"),
      member("stdView", "phys_blk_profile_rev")}},
    {{325, "Tab_m_HV_sensor_data", kOffline, kSensorData, kNoHelp},
     {item("trans1_frequency_air_base"), item("trans1_frequency_switch_low_ld"),
      item("trans1_frequency_switch_high_ld"), item("trans1_frequency_switch_low_hd"),
      item("trans1_frequency_switch_high_hd")}},
    {{326, "Tab_m_HV_service_simulation", kOffline, kServiceSimulation, kNoHelp},
     {item("phys_actual_error_code"), readOnly("phys_prev_sys_cond"), item("phys_dev_sw_nummber"),
      item("refer_reset"), item("refer_sim"), readOnly("func1_DI_simulation_enabled"),
      readOnly("func1_DI_simulate_value"), item("refer_write_locking")}},
    {{327, "Tab_m_HV_communication", kOffline, kCommunication, kNoHelp},
     {member("stdView", "phys_tag_desc"), member("stdView", "phys_descriptor"),
      member("stdView", "phys_device_ser_num")}},
};
}  // namespace

std::span<const MenuRow> maintenanceTabMenus() {
  return kMenus;
}

}  // namespace items
