// The variables that switch attributes of other variables, the service codes
// of the write locking, and the methods variables name as edit actions.
#pragma once

#include "items/data/variable_row.h"

namespace items {

// Referenced variables.
constexpr engine::ItemId kTransDiStatusQuality = 53;        // trans1_DI_status_quality
constexpr engine::ItemId kTransBlkParentClass = 7;          // trans1_blk_parent_class
constexpr engine::ItemId kFuncTargetMode = 174;             // func1_DI_target_mode
constexpr engine::ItemId kFuncSimulateStatusQuality = 194;  // func1_DI_simulate_status_quality
constexpr engine::ItemId kFuncSimulationEnabled = 196;      // func1_DI_simulation_enabled
constexpr engine::ItemId kPhysWriteLocking = 437;           // phys_write_locking
constexpr engine::ItemId kChannelProtectionSlot01 = 465;    // _TSRGSD_ChannelProtectionSlot01

// Methods named as edit actions.
constexpr engine::ItemId kMethodSetStatusLimitFuncDi = 223;  // method_set_status_limit_func1_DI
constexpr engine::ItemId kPreEditCommParam = 247;
constexpr engine::ItemId kPreEditCommErrorSetting = 290;
constexpr engine::ItemId kPostEditCommErrorSetting = 291;
constexpr engine::ItemId kPostEditOverfillProtection = 345;  // PostEdit_trans1_overfill_protection
constexpr engine::ItemId kWriteLockingRemember = 439;        // method_phys_write_locking_remember
constexpr engine::ItemId kWriteLockingCheck = 440;           // method_phys_write_locking_check

// Write locking: 5672 is the profile's value that allows write access; the
// others are service codes, each opening a further group of parameters.
inline constexpr long kWriteAccessCodes[] = {5672, 41613, 47250, 52391};
inline constexpr long kServiceCodeHighDensity[] = {41613};
inline constexpr long kServiceCodeCalibration[] = {47250};
inline constexpr long kServiceCodeOverspill[] = {52391};

inline constexpr Condition kWriteAccessAllowed{kPhysWriteLocking, kWriteAccessCodes};
inline constexpr Condition kHighDensityUnlocked{kPhysWriteLocking, kServiceCodeHighDensity};
inline constexpr Condition kCalibrationUnlocked{kPhysWriteLocking, kServiceCodeCalibration};
inline constexpr Condition kOverspillUnlocked{kPhysWriteLocking, kServiceCodeOverspill};

// The function block's output may be entered by hand only in MAN mode (16).
inline constexpr long kModeMan[] = {16};
inline constexpr Condition kOutputManual{kFuncTargetMode, kModeMan};

inline constexpr long kEnabled[] = {1};
inline constexpr Condition kSimulationEnabled{kFuncSimulationEnabled, kEnabled};

// The channel of slot 1 may be set while its protection is 0.
inline constexpr long kUnprotected[] = {0};
inline constexpr Condition kChannelUnprotected{kChannelProtectionSlot01, kUnprotected};

}  // namespace items
