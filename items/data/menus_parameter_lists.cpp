// The two parameter lists the host transfers as a whole, with their actions.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

// The list named for download is read from the device (pre-read action);
// the list named for upload is written to it (write actions).
constexpr MenuActions kDownloadActions{.preRead = {{399, "pre_read_download_variables"}}};
constexpr MenuActions kUploadActions{.preWrite = {{401, "pre_write_upload_variables"},
                                                  {403, "meth_write_ser_num"},
                                                  {404, "meth_trans1_frequency"},
                                                  {405, "meth_standard_unlock"}},
                                     .postWrite = {{402, "post_write_upload_variables"}}};

// Each of the two rows ends with a pointer to its action set. Both sets are constexpr objects at
// namespace scope, so taking their addresses is a constant expression. download_variables (406)
// lists 45 entries and upload_variables (407) lists 17, each of which also appears in 406. In both
// lists func1_DI_fsafe_value (192) is the only entry wrapped in onlyIf with kFailSafeTypeIs0, and
// it sits right after func1_DI_fsafe_type (191).
constexpr MenuRow kMenus[] = {
    {{406, "download_variables", kOffline, kUploadMenu, kNoHelp},
     {item(344, "trans1_overfill_protection"),
      item(94, "phys_st_rev"),
      item(95, "phys_tag_desc"),
      item(108, "phys_device_man_id"),
      item(408, "phys_device_id"),
      item(109, "phys_device_ser_num"),
      item(106, "phys_software_rev"),
      item(107, "phys_hardware_rev"),
      item(89, "phys_blk_profile_rev"),
      item(118, "phys_install_date"),
      item(114, "phys_device_certification"),
      item(116, "phys_descriptor"),
      item(117, "phys_message"),
      item(120, "phys_ident_number"),
      item(332, "phys_dev_bus_addr"),
      item(329, "phys_actual_error_code"),
      item(330, "phys_prev_sys_cond"),
      item(333, "phys_dev_sw_nummber"),
      item(18, "trans1_st_rev"),
      item(52, "trans1_DI_value"),
      item(335, "trans1_frequency_act_base"),
      item(342, "trans1_time_delay_cover"),
      item(343, "trans1_time_delay_free"),
      item(336, "trans1_density_switch"),
      item(337, "trans1_frequency_air_base"),
      item(338, "trans1_frequency_switch_low_ld"),
      item(339, "trans1_frequency_switch_high_ld"),
      item(340, "trans1_frequency_switch_low_hd"),
      item(341, "trans1_frequency_switch_high_hd"),
      item(170, "func1_DI_st_rev"),
      item(189, "func1_DI_channel"),
      item(190, "func1_DI_invert"),
      item(182, "func1_DI_batch_id"),
      item(183, "func1_DI_batch_unit"),
      item(184, "func1_DI_batch_operation"),
      item(185, "func1_DI_batch_phase"),
      item(191, "func1_DI_fsafe_type"),
      onlyIf(kFailSafeTypeIs0, 192, "func1_DI_fsafe_value"),
      item(186, "func1_DI_out_value"),
      item(188, "func1_DI_out_status_limit"),
      item(196, "func1_DI_simulation_enabled"),
      item(193, "func1_DI_simulate_value"),
      item(187, "func1_DI_out_status_quality"),
      item(188, "func1_DI_out_status_limit"),
      item(115, "phys_factory_reset")},
     &kDownloadActions},
    {{407, "upload_variables", kOffline, kDownloadMenu, kNoHelp},
     {item(95, "phys_tag_desc"), item(118, "phys_install_date"), item(116, "phys_descriptor"),
      item(117, "phys_message"), item(120, "phys_ident_number"),
      item(342, "trans1_time_delay_cover"), item(343, "trans1_time_delay_free"),
      item(336, "trans1_density_switch"), item(189, "func1_DI_channel"),
      item(190, "func1_DI_invert"), item(182, "func1_DI_batch_id"),
      item(183, "func1_DI_batch_unit"), item(184, "func1_DI_batch_operation"),
      item(185, "func1_DI_batch_phase"), item(191, "func1_DI_fsafe_type"),
      onlyIf(kFailSafeTypeIs0, 192, "func1_DI_fsafe_value"), item(330, "phys_prev_sys_cond")},
     &kUploadActions},
};
}  // namespace

// Returns both rows as a span.
std::span<const MenuRow> parameterListMenus() {
  // The action sets, like kMenus, have static storage, so the pointers inside the rows stay valid
  // as long as the span does.
  return kMenus;
}

}  // namespace items
