// The values the device's enumerated parameters take, as its description
// lists them. A write of any other value is refused.
#pragma once

namespace pa {

// Modes (bit values): RCAS, AUTO, MAN, LO, O/S.
inline constexpr long kModeRemoteCascade = 2;
inline constexpr long kModeAuto = 8;
inline constexpr long kModeManual = 16;
inline constexpr long kModeLocalOverride = 32;
inline constexpr long kModeOutOfService = 128;
inline constexpr long kPhysicalTargetModes[] = {kModeRemoteCascade, kModeAuto, kModeManual,
                                                kModeLocalOverride, kModeOutOfService};
inline constexpr long kTransducerTargetModes[] = {kModeAuto, kModeManual};
inline constexpr long kFunctionTargetModes[] = {kModeAuto, kModeManual, kModeOutOfService};

// WRITE_LOCKING: 0 locks, 5672 opens the standard parameters, the service
// codes open a further group each.
inline constexpr long kLocked = 0;
inline constexpr long kStandardUnlock = 5672;
inline constexpr long kServiceHighDensity = 41613;
inline constexpr long kServiceCalibration = 47250;
inline constexpr long kServiceOverspill = 52391;
inline constexpr long kWriteLockingCodes[] = {kLocked, kStandardUnlock, kServiceHighDensity,
                                              kServiceCalibration, kServiceOverspill};

// FACTORY_RESET codes.
inline constexpr long kResetParameters = 1;
inline constexpr long kWarmStart = 3158;
inline constexpr long kResetBusAddress = 9607;
inline constexpr long kFactoryResetCodes[] = {kResetParameters, kWarmStart, kResetBusAddress};
inline constexpr long kDefaultBusAddress = 126;

inline constexpr long kOffOn[] = {0, 1};                 // disabled, enabled
inline constexpr long kIdentNumberSelectors[] = {0, 1};  // profile GSD, manufacturer GSD
inline constexpr long kDiagnosticCodes[] = {0, 101, 102, 125, 103};
inline constexpr long kWireChecks[] = {0, 1, 2, 3};
inline constexpr long kDensities[] = {0, 1};             // >0.5, >0.7 g/cm3
inline constexpr long kOverspillProtections[] = {0, 1};  // standard, WHG
inline constexpr long kInversions[] = {1, 0};            // inverted, not inverted
inline constexpr long kFailSafeTypes[] = {0, 1, 2};

// Status qualities (the status byte's upper six bits).
inline constexpr long kQualityGood = 32;
inline constexpr long kQualityBadOutOfService = 7;
inline constexpr long kStatusQualities[] = {32, 33, 34, 35, 36, 37, 38, 40, 41,  // good
                                            16, 17, 18, 19, 20, 21, 22, 23,      // uncertain
                                            0,  1,  2,  3,  4,  5,  6,  7};      // bad
// The qualities a simulation may give.
inline constexpr long kSimulationQualities[] = {32, 33, 19, 1, 4};

// Status bytes.
inline constexpr long kStatusGood = kQualityGood << 2;  // 0x80, no limit
inline constexpr long kStatusOutOfService = kQualityBadOutOfService << 2;

}  // namespace pa
