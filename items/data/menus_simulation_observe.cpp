// Simulation of the function block, observation and trend views.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

constexpr MenuRow kMenus[] = {
    {{236, "Page_simulation_output_func1_online", kOffline, kSimulationOutput, kNoHelp},
     {item("func1_DI_target_mode"), item("func1_DI_actual_mode"), item("func1_DI_out_value"),
      item("func1_DI_out_status_quality"), item("func1_DI_out_status_limit")}},
    {{237, "Page_simulation_input_func1_online", kOffline, kSimulationMeasuredValue, kNoHelp},
     {item("func1_DI_simulation_enabled"), item("func1_DI_simulate_value"),
      item("func1_DI_simulate_status_quality"), item("func1_DI_simulate_status_limit")}},
    {{238, "OnlineDialog_simulation_func1", kOffline, kDiscreteInputFunctionBlock1, kNoHelp},
     {item("Page_simulation_input_func1"), item("Page_simulation_output_func1")}},
    {{239, "Page_simulation_input_func1", kOffline, kSimulationMeasuredValue, kNoHelp},
     {item("func1_DI_simulation_enabled"), item("Group_simulate_input_func1")}},
    {{240, "Group_simulate_input_func1", kOffline, kSimulationValue, kNoHelp},
     {item("func1_DI_simulate_value"), item("func1_DI_simulate_status_quality"),
      item("func1_DI_simulate_status_limit")}},
    {{241, "Page_simulation_output_func1", kOffline, kSimulationOutput, kNoHelp},
     {item("func1_DI_target_mode"), item("func1_DI_actual_mode"),
      item("Group_simulate_output_func1")}},
    {{242, "Group_simulate_output_func1", kOffline, kOutputValue, kNoHelp},
     {item("func1_DI_out_value"), item("func1_DI_out_status_quality"),
      item("func1_DI_out_status_limit")}},
    {{292, "DTM_Observe_menu", kOnline, kObserve, kNoHelp},
     {item("DTM_Observe_MeasuredValue"), item("DTM_Observe_AIBlock")}},
    {{293, "DTM_Simulation_menu", kOnline, kSimulationShort, kNoHelp},
     {item("func1_DI_simulation_enabled"), item("func1_DI_simulate_value"),
      item("func1_DI_simulate_status_quality"), item("func1_DI_fsafe_type"),
      item("func1_DI_fsafe_value"), item("func1_DI_target_mode"), item("func1_DI_actual_mode"),
      item("func1_DI_out_value"), item("func1_DI_out_status_quality")}},
    {{294, "DTM_Observe_MeasuredValue", kOnline, kMeasuredValueShort, kNoHelp},
     {item("trans1_DI_value"), item("trans1_frequency_act_base"), item("phys_actual_error_code")}},
    {{295, "DTM_Observe_AIBlock", kOnline, kOutputShort, kNoHelp},
     {readOnly("func1_DI_out_value"), readOnly("func1_DI_out_status_quality"),
      readOnly("func1_DI_out_status_limit"), readOnly("func1_DI_simulation_enabled")}},
    {{392, "Menu_simulation", kOffline, kSimulation, kNoHelp},
     {item("OnlineDialog_simulation_func1")}},
    {{432, "DTM_Trend_menu", kOnline, kNoLabel, kNoHelp},
     {item("trans1_DI_value"), item("trans1_frequency_act_base")}},
};
}  // namespace

std::span<const MenuRow> simulationObserveMenus() {
  return kMenus;
}

}  // namespace items
