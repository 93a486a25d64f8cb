// The device's write lock: remembered and checked around edits of
// phys_write_locking, opened with a service code for the writes of the
// parameter set, and coupled to the overfill protection.
#include <algorithm>
#include <iterator>

#include "methods/bodies/method_bodies.h"
#include "methods/method_items_used.h"

namespace methods::bodies {

namespace {
constexpr long kLocked = 0;
constexpr long kStandardUnlock = 5672;
constexpr long kServiceCode41613 = 41613;
constexpr long kServiceCode47250 = 47250;
constexpr long kServiceCode52391 = 52391;
constexpr long kRecognisedLockCodes[] = {kLocked, kStandardUnlock, kServiceCode41613,
                                         kServiceCode47250, kServiceCode52391};

constexpr int kDensityLow = 0;   // ">0,5 g/cm3"
constexpr int kDensityHigh = 1;  // ">0,7 g/cm3"
constexpr int kOverfillStandard = 0;
}  // namespace

void method_phys_write_locking_remember(MethodRun& run) {
  run.setInt(item::var_locking_local, run.readInt(item::phys_write_locking));
  run.closingCall();
}

// Keeps a recognised lock code; anything else is replaced by the code
// remembered before the edit.
void method_phys_write_locking_check(MethodRun& run) {
  const int code = run.readInt(item::phys_write_locking);
  if (std::find(std::begin(kRecognisedLockCodes), std::end(kRecognisedLockCodes), code) !=
      std::end(kRecognisedLockCodes)) {
    run.setInt(item::var_locking_local, code);
  } else {
    run.setInt(item::phys_write_locking, run.readInt(item::var_locking_local));
  }
  run.closingCall();
}

void meth_write_ser_num(MethodRun& run) {
  run.setInt(item::phys_write_locking, kServiceCode47250);
  run.send(item::write_phys_write_locking);
  run.send(item::write_phys_device_ser_num);
  run.send(item::write_trans1_frequency_air_base);
}

// Only the low-density switching frequencies are written. With the density
// switch at ">0,7 g/cm3" nothing is sent: the high-density pair below sits
// behind the guard that requires the low density, as in the device's
// description, and is reached only should the two reads of the switch
// disagree.
void meth_trans1_frequency(MethodRun& run) {
  const int density = run.readInt(item::trans1_density_switch);
  if (run.readInt(item::trans1_density_switch) == kDensityLow) {
    run.setInt(item::phys_write_locking, kServiceCode47250);
    run.send(item::write_phys_write_locking);
    run.send(item::write_trans1_density_switch);
    if (density == kDensityLow) {
      run.send(item::write_trans1_frequency_switch_low_ld);
      run.send(item::write_trans1_frequency_switch_high_ld);
    }
    run.setInt(item::phys_write_locking, kServiceCode41613);
    run.send(item::write_phys_write_locking);
    if (density == kDensityHigh) {
      run.send(item::write_trans1_frequency_switch_low_hd);
      run.send(item::write_trans1_frequency_switch_high_hd);
    }
  }
}

void meth_standard_unlock(MethodRun& run) {
  run.setInt(item::phys_write_locking, kStandardUnlock);
  run.send(item::write_phys_write_locking);
}

// The standard overfill protection unlocks the device; any other setting
// locks it.
void PostEdit_trans1_overfill_protection(MethodRun& run) {
  if (run.readInt(item::trans1_overfill_protection) == kOverfillStandard) {
    run.setInt(item::phys_write_locking, kStandardUnlock);
  } else {
    run.setInt(item::phys_write_locking, kLocked);
  }
  run.closingCall();
}

}  // namespace methods::bodies
