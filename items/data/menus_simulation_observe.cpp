// Simulation of the function block, observation and trend views.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

// Menu_simulation (392) opens OnlineDialog_simulation_func1 (238). Its pages 239 and 241 group the
// simulate and output variables into rows 240 and 242. Pages 236 and 237 list the same variables
// flat, without those groups. DTM_Observe_menu (292) opens 294 and 295, and every entry of 295 is
// wrapped in readOnly. DTM_Trend_menu (432) carries kNoLabel rather than a label text.
constexpr MenuRow kMenus[] = {
    {{236, "Page_simulation_output_func1_online", kOffline, kSimulationOutput, kNoHelp},
     {item(174, "func1_DI_target_mode"), item(175, "func1_DI_actual_mode"),
      item(186, "func1_DI_out_value"), item(187, "func1_DI_out_status_quality"),
      item(188, "func1_DI_out_status_limit")}},
    {{237, "Page_simulation_input_func1_online", kOffline, kSimulationMeasuredValue, kNoHelp},
     {item(196, "func1_DI_simulation_enabled"), item(193, "func1_DI_simulate_value"),
      item(194, "func1_DI_simulate_status_quality"), item(195, "func1_DI_simulate_status_limit")}},
    {{238, "OnlineDialog_simulation_func1", kOffline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item(239, "Page_simulation_input_func1"), item(241, "Page_simulation_output_func1")}},
    {{239, "Page_simulation_input_func1", kOffline, kSimulationMeasuredValue, kNoHelp},
     {item(196, "func1_DI_simulation_enabled"), item(240, "Group_simulate_input_func1")}},
    {{240, "Group_simulate_input_func1", kOffline, kSimulationValue, kNoHelp},
     {item(193, "func1_DI_simulate_value"), item(194, "func1_DI_simulate_status_quality"),
      item(195, "func1_DI_simulate_status_limit")}},
    {{241, "Page_simulation_output_func1", kOffline, kSimulationOutput, kNoHelp},
     {item(174, "func1_DI_target_mode"), item(175, "func1_DI_actual_mode"),
      item(242, "Group_simulate_output_func1")}},
    {{242, "Group_simulate_output_func1", kOffline, kOutputValue, kNoHelp},
     {item(186, "func1_DI_out_value"), item(187, "func1_DI_out_status_quality"),
      item(188, "func1_DI_out_status_limit")}},
    {{292, "DTM_Observe_menu", kOnline, kObserve, kNoHelp},
     {item(294, "DTM_Observe_MeasuredValue"), item(295, "DTM_Observe_AIBlock")}},
    {{293, "DTM_Simulation_menu", kOnline, kSimulationShort, kNoHelp},
     {item(196, "func1_DI_simulation_enabled"), item(193, "func1_DI_simulate_value"),
      item(194, "func1_DI_simulate_status_quality"), item(191, "func1_DI_fsafe_type"),
      item(192, "func1_DI_fsafe_value"), item(174, "func1_DI_target_mode"),
      item(175, "func1_DI_actual_mode"), item(186, "func1_DI_out_value"),
      item(187, "func1_DI_out_status_quality")}},
    {{294, "DTM_Observe_MeasuredValue", kOnline, kMeasuredValueShort, kNoHelp},
     {item(52, "trans1_DI_value"), item(335, "trans1_frequency_act_base"),
      item(329, "phys_actual_error_code")}},
    {{295, "DTM_Observe_AIBlock", kOnline, kOutputShort, kNoHelp},
     {readOnly(186, "func1_DI_out_value"), readOnly(187, "func1_DI_out_status_quality"),
      readOnly(188, "func1_DI_out_status_limit"), readOnly(196, "func1_DI_simulation_enabled")}},
    {{392, "Menu_simulation", kOffline, kSimulation, kNoHelp},
     {item(238, "OnlineDialog_simulation_func1")}},
    {{432, "DTM_Trend_menu", kOnline, kNoLabel, kNoHelp},
     {item(52, "trans1_DI_value"), item(335, "trans1_frequency_act_base")}},
};
}  // namespace

// Returns every row of this table. DTM_Simulation_menu (293) lists its simulation, fail-safe, mode
// and output variables directly, with no group rows. It leaves out func1_DI_simulate_status_limit
// (195) and func1_DI_out_status_limit (188).
std::span<const MenuRow> simulationObserveMenus() {
  // kMenus lives in static storage with internal linkage, so the span stays valid and is the only
  // way other files reach these rows.
  return kMenus;
}

}  // namespace items
