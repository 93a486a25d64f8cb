// Communication parameters, communication-error handling and the bus channel set-up.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

constexpr MenuRow kMenus[] = {
    {{249, "Page_Communication_Params", kOffline, kCommunicationParameter, kNoHelp},
     {item("CommParamSetting"), item("PROFIBUS_Profile_Features_Supported"),
      item("PROFIBUS_Features_Supported"), item("PROFIBUS_Poll_Timeout"),
      item("method_reset_communication_parameter")}},
    {{250, "OfflineDialog_Communication_Params", kOffline, kCommunicationParameter, kNoHelp},
     {item("Page_Communication_Params")}},
    {{280, "Menu_CommError", kOffline, kBlank, kNoHelp},
     {item("CommError_0000_009F"), item("CommError_00A0_00A0"), item("CommError_00A1_00A1"),
      item("CommError_00A2_00A2"), item("CommError_00A3_00A7"), item("CommError_00A8_00A8"),
      item("CommError_00A9_00A9"), item("CommError_00AA_00AF"), item("CommError_00B0_00B0"),
      item("CommError_00B1_00B1"), item("CommError_00B2_00B2"), item("CommError_00B3_00B3"),
      item("CommError_00B4_00B4"), item("CommError_00B5_00B5"), item("CommError_00B6_00B6"),
      item("CommError_00B7_00B7"), item("CommError_00B8_00B8"), item("CommError_00B9_00B9"),
      item("CommError_00BA_00BF"), item("CommError_00C0_00C0"), item("CommError_00C1_00C1"),
      item("CommError_00C2_00C2"), item("CommError_00C3_00C3"), item("CommError_00C4_00C7"),
      item("CommError_00C8_00CF"), item("CommError_00D0_00FF")}},
    {{281, "Menu_CommError_Delay", kOffline, kBlank, kNoHelp},
     {item("CommError_Delay_Read"), item("CommError_Delay_Write")}},
    {{282, "OfflineDialog_CommErrorHandling", kOffline, kErrorHandling, kNoHelp},
     {item("Page_CommError_General"), item("Page_CommError_Application"),
      item("Page_CommError_Access"), item("Page_CommError_Resource"),
      item("Page_CommError_Other")}},
    {{283, "Page_CommError_General", kOffline, kGeneral, kNoHelp},
     {item("CommErrorSetting"), item("CommError_Delay_Read"), item("CommError_Delay_Write"),
      item("CommError_ShowIgnoredErrors")}},
    {{284, "Page_CommError_Application", kOffline, kApplication, kNoHelp},
     {item("CommError_00A0_00A0"), item("CommError_00A1_00A1"), item("CommError_00A2_00A2"),
      item("CommError_00A3_00A7"), item("CommError_00A8_00A8"), item("CommError_00A9_00A9"),
      item("CommError_00AA_00AF")}},
    {{285, "Page_CommError_Access", kOffline, kAccess, kNoHelp},
     {item("CommError_00B0_00B0"), item("CommError_00B1_00B1"), item("CommError_00B2_00B2"),
      item("CommError_00B3_00B3"), item("CommError_00B4_00B4"), item("CommError_00B5_00B5"),
      item("CommError_00B6_00B6"), item("CommError_00B7_00B7"), item("CommError_00B8_00B8"),
      item("CommError_00B9_00B9"), item("CommError_00BA_00BF")}},
    {{286, "Page_CommError_Resource", kOffline, kResource, kNoHelp},
     {item("CommError_00C0_00C0"), item("CommError_00C1_00C1"), item("CommError_00C2_00C2"),
      item("CommError_00C3_00C3"), item("CommError_00C4_00C7"), item("CommError_00C8_00CF")}},
    {{287, "Page_CommError_Other", kOffline, kOther, kNoHelp},
     {item("CommError_0000_009F"), item("CommError_00D0_00FF")}},
    {{466, "_TSRGSD_channel_module_setup", kOffline, kChannelModuleSetup, kNoHelp},
     {item("_TSRGSD_ChannelSetup01")}},
};
}  // namespace

std::span<const MenuRow> communicationMenus() {
  return kMenus;
}

}  // namespace items
