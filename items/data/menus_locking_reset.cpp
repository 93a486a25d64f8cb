// Write locking, overspill protection and the device reset.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

// Page_reset (58) is reached through OnlineDialog_reset (393), and both carry the reset help text.
// Page_write_locking (395) and Page_overfill_protection (396) both end with the same method_set
// entry (397). The online DTM_write_locking (430) lists the two locking variables alone. Each
// entry pairs its number with its name, as item(437, "phys_write_locking") does in the other
// tables.
constexpr MenuRow kMenus[] = {
    {{58, "Page_reset", kOffline, kMasterReset, kResetHelp},
     {item(110, "phys_diagnosis"), item(59, "method_phys_factory_reset_params"),
      item(60, "method_phys_factory_reset_warm"), item(61, "method_phys_factory_reset_address")}},
    {{393, "OnlineDialog_reset", kOffline, kMasterReset, kResetHelp}, {item(58, "Page_reset")}},
    {{394, "OnlineDialog_write_locking", kOffline, kWriteLocking, kEmptyHelp},
     {item(395, "Page_write_locking"), item(396, "Page_overfill_protection")}},
    {{395, "Page_write_locking", kOffline, kWriteLocking, kEmptyHelp},
     {item(437, "phys_write_locking"), item(397, "method_set")}},
    {{396, "Page_overfill_protection", kOffline, kOverspillProtection, kEmptyHelp},
     {item(344, "trans1_overfill_protection"), item(397, "method_set")}},
    {{430, "DTM_write_locking", kOnline, kWriteLocking, kEmptyHelp},
     {item(437, "phys_write_locking"), item(344, "trans1_overfill_protection")}},
    {{431, "DTM_reset", kOnline, kReset, kNoHelp}, {item(115, "phys_factory_reset")}},
};
}  // namespace

// Returns a span over every row of kMenus.
std::span<const MenuRow> lockingResetMenus() {
  // The array has static storage, so the span never outlives it.
  return kMenus;
}

}  // namespace items
