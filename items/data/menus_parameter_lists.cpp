// The two parameter lists the host transfers as a whole, with their actions.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

// The list named for download is read from the device (pre-read action);
// the list named for upload is written to it (write actions).
constexpr MenuActions kDownloadActions{.preRead = {"pre_read_download_variables"}};
constexpr MenuActions kUploadActions{
    .preWrite = {"pre_write_upload_variables", "meth_write_ser_num", "meth_trans1_frequency",
                 "meth_standard_unlock"},
    .postWrite = {"post_write_upload_variables"}};

constexpr MenuRow kMenus[] = {
    {{406, "download_variables", kOffline, kUploadMenu, kNoHelp},
     {item("trans1_overfill_protection"),
      item("phys_st_rev"),
      item("phys_tag_desc"),
      item("phys_device_man_id"),
      item("phys_device_id"),
      item("phys_device_ser_num"),
      item("phys_software_rev"),
      item("phys_hardware_rev"),
      item("phys_blk_profile_rev"),
      item("phys_install_date"),
      item("phys_device_certification"),
      item("phys_descriptor"),
      item("phys_message"),
      item("phys_ident_number"),
      item("phys_dev_bus_addr"),
      item("phys_actual_error_code"),
      item("phys_prev_sys_cond"),
      item("phys_dev_sw_nummber"),
      item("trans1_st_rev"),
      item("trans1_DI_value"),
      item("trans1_frequency_act_base"),
      item("trans1_time_delay_cover"),
      item("trans1_time_delay_free"),
      item("trans1_density_switch"),
      item("trans1_frequency_air_base"),
      item("trans1_frequency_switch_low_ld"),
      item("trans1_frequency_switch_high_ld"),
      item("trans1_frequency_switch_low_hd"),
      item("trans1_frequency_switch_high_hd"),
      item("func1_DI_st_rev"),
      item("func1_DI_channel"),
      item("func1_DI_invert"),
      item("func1_DI_batch_id"),
      item("func1_DI_batch_unit"),
      item("func1_DI_batch_operation"),
      item("func1_DI_batch_phase"),
      item("func1_DI_fsafe_type"),
      onlyIf(kFailSafeTypeIs0, "func1_DI_fsafe_value"),
      item("func1_DI_out_value"),
      item("func1_DI_out_status_limit"),
      item("func1_DI_simulation_enabled"),
      item("func1_DI_simulate_value"),
      item("func1_DI_out_status_quality"),
      item("func1_DI_out_status_limit"),
      item("phys_factory_reset")},
     &kDownloadActions},
    {{407, "upload_variables", kOffline, kDownloadMenu, kNoHelp},
     {item("phys_tag_desc"), item("phys_install_date"), item("phys_descriptor"),
      item("phys_message"), item("phys_ident_number"), item("trans1_time_delay_cover"),
      item("trans1_time_delay_free"), item("trans1_density_switch"), item("func1_DI_channel"),
      item("func1_DI_invert"), item("func1_DI_batch_id"), item("func1_DI_batch_unit"),
      item("func1_DI_batch_operation"), item("func1_DI_batch_phase"), item("func1_DI_fsafe_type"),
      onlyIf(kFailSafeTypeIs0, "func1_DI_fsafe_value"), item("phys_prev_sys_cond")},
     &kUploadActions},
};
}  // namespace

std::span<const MenuRow> parameterListMenus() {
  return kMenus;
}

}  // namespace items
