// Communication parameters, communication-error handling and the bus channel set-up.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

// Rows are in ItemId order, as menus.h asks of every area. Each row is a head of id, name, access,
// label and help, followed by the entries it shows in order. No row sets actions, so each keeps
// the null default. Every menu here is offline and has no help. The dialogs hold only pages: 250
// shows page 249, and 282 shows pages 283 to 287. Menu_CommError lists all 26 CommError items, 251
// to 276, and each appears on exactly one of pages 284 to 287. General shows the setting, the two
// delays that Menu_CommError_Delay also lists, and ShowIgnoredErrors.
constexpr MenuRow kMenus[] = {
    {{249, "Page_Communication_Params", kOffline, kCommunicationParameter, kNoHelp},
     {item(246, "CommParamSetting"), item(243, "PROFIBUS_Profile_Features_Supported"),
      item(244, "PROFIBUS_Features_Supported"), item(245, "PROFIBUS_Poll_Timeout"),
      item(248, "method_reset_communication_parameter")}},
    {{250, "OfflineDialog_Communication_Params", kOffline, kCommunicationParameter, kNoHelp},
     {item(249, "Page_Communication_Params")}},
    {{280, "Menu_CommError", kOffline, kBlank, kNoHelp},
     {item(251, "CommError_0000_009F"), item(252, "CommError_00A0_00A0"),
      item(253, "CommError_00A1_00A1"), item(254, "CommError_00A2_00A2"),
      item(255, "CommError_00A3_00A7"), item(256, "CommError_00A8_00A8"),
      item(257, "CommError_00A9_00A9"), item(258, "CommError_00AA_00AF"),
      item(259, "CommError_00B0_00B0"), item(260, "CommError_00B1_00B1"),
      item(261, "CommError_00B2_00B2"), item(262, "CommError_00B3_00B3"),
      item(263, "CommError_00B4_00B4"), item(264, "CommError_00B5_00B5"),
      item(265, "CommError_00B6_00B6"), item(266, "CommError_00B7_00B7"),
      item(267, "CommError_00B8_00B8"), item(268, "CommError_00B9_00B9"),
      item(269, "CommError_00BA_00BF"), item(270, "CommError_00C0_00C0"),
      item(271, "CommError_00C1_00C1"), item(272, "CommError_00C2_00C2"),
      item(273, "CommError_00C3_00C3"), item(274, "CommError_00C4_00C7"),
      item(275, "CommError_00C8_00CF"), item(276, "CommError_00D0_00FF")}},
    {{281, "Menu_CommError_Delay", kOffline, kBlank, kNoHelp},
     {item(278, "CommError_Delay_Read"), item(279, "CommError_Delay_Write")}},
    {{282, "OfflineDialog_CommErrorHandling", kOffline, kErrorHandling, kNoHelp},
     {item(283, "Page_CommError_General"), item(284, "Page_CommError_Application"),
      item(285, "Page_CommError_Access"), item(286, "Page_CommError_Resource"),
      item(287, "Page_CommError_Other")}},
    {{283, "Page_CommError_General", kOffline, kGeneral, kNoHelp},
     {item(288, "CommErrorSetting"), item(278, "CommError_Delay_Read"),
      item(279, "CommError_Delay_Write"), item(277, "CommError_ShowIgnoredErrors")}},
    {{284, "Page_CommError_Application", kOffline, kApplication, kNoHelp},
     {item(252, "CommError_00A0_00A0"), item(253, "CommError_00A1_00A1"),
      item(254, "CommError_00A2_00A2"), item(255, "CommError_00A3_00A7"),
      item(256, "CommError_00A8_00A8"), item(257, "CommError_00A9_00A9"),
      item(258, "CommError_00AA_00AF")}},
    {{285, "Page_CommError_Access", kOffline, kAccess, kNoHelp},
     {item(259, "CommError_00B0_00B0"), item(260, "CommError_00B1_00B1"),
      item(261, "CommError_00B2_00B2"), item(262, "CommError_00B3_00B3"),
      item(263, "CommError_00B4_00B4"), item(264, "CommError_00B5_00B5"),
      item(265, "CommError_00B6_00B6"), item(266, "CommError_00B7_00B7"),
      item(267, "CommError_00B8_00B8"), item(268, "CommError_00B9_00B9"),
      item(269, "CommError_00BA_00BF")}},
    {{286, "Page_CommError_Resource", kOffline, kResource, kNoHelp},
     {item(270, "CommError_00C0_00C0"), item(271, "CommError_00C1_00C1"),
      item(272, "CommError_00C2_00C2"), item(273, "CommError_00C3_00C3"),
      item(274, "CommError_00C4_00C7"), item(275, "CommError_00C8_00CF")}},
    {{287, "Page_CommError_Other", kOffline, kOther, kNoHelp},
     {item(251, "CommError_0000_009F"), item(276, "CommError_00D0_00FF")}},
    {{466, "_TSRGSD_channel_module_setup", kOffline, kChannelModuleSetup, kNoHelp},
     {item(464, "_TSRGSD_ChannelSetup01")}},
};
}  // namespace

// Returns a view of the static table, so the span stays valid for the life of the program.
// MenuIndex in menus.cpp files each row under its id, so every id here must be below
// engine::kItemTableSize or building the index throws. The name beside each id in item(...) keeps
// the table readable; the code goes by the number.
std::span<const MenuRow> communicationMenus() {
  return kMenus;
}

}  // namespace items
