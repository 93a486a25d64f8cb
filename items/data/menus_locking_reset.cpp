// Write locking, overspill protection and the device reset.
#include "items/data/menus.h"
#include "items/data/menus_texts.h"

namespace items {

namespace {
using namespace menu_texts;
using namespace menu_rows;

constexpr MenuRow kMenus[] = {
    {{58, "Page_reset", kOffline, kMasterReset, kResetHelp},
     {item("phys_diagnosis"), item("method_phys_factory_reset_params"),
      item("method_phys_factory_reset_warm"), item("method_phys_factory_reset_address")}},
    {{393, "OnlineDialog_reset", kOffline, kMasterReset, kResetHelp}, {item("Page_reset")}},
    {{394, "OnlineDialog_write_locking", kOffline, kWriteLocking, kEmptyHelp},
     {item("Page_write_locking"), item("Page_overfill_protection")}},
    {{395, "Page_write_locking", kOffline, kWriteLocking, kEmptyHelp},
     {item("phys_write_locking"), item("method_set")}},
    {{396, "Page_overfill_protection", kOffline, kOverspillProtection, kEmptyHelp},
     {item("trans1_overfill_protection"), item("method_set")}},
    {{430, "DTM_write_locking", kOnline, kWriteLocking, kEmptyHelp},
     {item("phys_write_locking"), item("trans1_overfill_protection")}},
    {{431, "DTM_reset", kOnline, kReset, kNoHelp}, {item("phys_factory_reset")}},
};
}  // namespace

std::span<const MenuRow> lockingResetMenus() {
  return kMenus;
}

}  // namespace items
