// The numeric software revision and the status correction of the Discrete
// Input block.
#include "methods/bodies/method_bodies.h"
#include "methods/method_items_used.h"

namespace methods::bodies {

namespace {
constexpr int kDigitZero = '0';
constexpr int kPastDigitNine = '9' + 1;

constexpr int kQualityGood = 32;
// Tested alongside Good although no quality enumerator has this value.
constexpr int kQuality48 = 48;
constexpr int kModeManual = 16;
constexpr long kLimitOk = 0;

bool isGoodQuality(int quality) {
  return quality == kQualityGood || quality == kQuality48;
}
}  // namespace

// Turns the revision characters, e.g. "01.02", into a number (102): digits
// count, everything else is skipped.
void GetNumericSoftwareRevision(MethodRun& run) {
  int32_t n = 0;
  run.fetch(item::read_phys_software_rev_numeric);
  for (engine::ItemId character :
       {item::phys_software_rev_001, item::phys_software_rev_002, item::phys_software_rev_003,
        item::phys_software_rev_004, item::phys_software_rev_005}) {
    if (run.readInt(character) >= kDigitZero && run.readInt(character) < kPastDigitNine) {
      const int64_t digit = int64_t{run.readInt(character)} - kDigitZero;
      // Wraps rather than overflows should a host answer the third read with
      // something else than the first two.
      n = static_cast<int32_t>(static_cast<uint32_t>(n) * 10U + static_cast<uint32_t>(digit));
    }
  }
  run.setInt(item::phys_software_rev_numeric, n);
  run.closingCall();
}

void method_set_status_limit_func1_DI(MethodRun& run) {
  int quality = run.readInt(item::func1_DI_simulate_status_quality);
  if (isGoodQuality(quality)) run.setInt(item::func1_DI_simulate_status_limit, kLimitOk);
  const int mode = run.readInt(item::func1_DI_target_mode);
  quality = run.readInt(item::func1_DI_out_status_quality);
  if (mode == kModeManual && isGoodQuality(quality)) {
    run.setInt(item::func1_DI_out_status_limit, kLimitOk);
  }
  run.closingCall();
}

}  // namespace methods::bodies
