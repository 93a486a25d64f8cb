// The host's communication parameters and its handling of the device's
// communication errors: the summary settings CommParamSetting and
// CommErrorSetting, derived from and expanded into the single settings.
#include "methods/bodies/method_bodies.h"
#include "methods/method_items_used.h"

namespace methods::bodies {

namespace {

// CommParamSetting
constexpr long kStandardParams = 0;
constexpr long kUserSpecificParams = 1;

// The standard communication parameters.
constexpr long kDefaultProfileFeatures = 1;
constexpr long kDefaultFeatures = 0;
constexpr long kDefaultPollTimeout = 0;

// CommErrorSetting: 0 ignore all errors, 1 check all errors, 2 default
// handling, each a column of the table below; 3 any other combination.
constexpr int kSummaryColumns = 3;
constexpr int kUserSpecificErrors = 3;

struct ErrorRangeSetting {
  engine::ItemId variable;
  int column[kSummaryColumns];
};

// The per-range error settings in the order they are compared and assigned.
constexpr ErrorRangeSetting kErrorPattern[] = {
    {item::CommError_0000_009F, {0, 1, 1}}, {item::CommError_00A0_00A0, {0, 1, 1}},
    {item::CommError_00A1_00A1, {0, 1, 1}}, {item::CommError_00A2_00A2, {0, 1, 1}},
    {item::CommError_00A3_00A7, {0, 1, 1}}, {item::CommError_00A8_00A8, {0, 1, 1}},
    {item::CommError_00A9_00A9, {0, 1, 1}}, {item::CommError_00AA_00AF, {0, 1, 1}},
    {item::CommError_00B0_00B0, {0, 1, 0}}, {item::CommError_00B1_00B1, {0, 1, 1}},
    {item::CommError_00B2_00B2, {0, 1, 0}}, {item::CommError_00B3_00B3, {0, 1, 1}},
    {item::CommError_00B4_00B4, {0, 1, 1}}, {item::CommError_00B5_00B5, {0, 1, 0}},
    {item::CommError_00B6_00B6, {0, 1, 1}}, {item::CommError_00B7_00B7, {0, 1, 1}},
    {item::CommError_00B8_00B8, {0, 1, 0}}, {item::CommError_00B9_00B9, {0, 1, 1}},
    {item::CommError_00BA_00BF, {0, 1, 1}}, {item::CommError_00C0_00C0, {0, 1, 1}},
    {item::CommError_00C1_00C1, {0, 1, 1}}, {item::CommError_00C2_00C2, {0, 1, 1}},
    {item::CommError_00C3_00C3, {0, 1, 1}}, {item::CommError_00C4_00C7, {0, 1, 1}},
    {item::CommError_00C8_00CF, {0, 1, 1}}, {item::CommError_00D0_00FF, {0, 1, 1}},
};

// Reads the settings in order and stops at the first that differs.
bool matchesColumn(MethodRun& run, int column) {
  for (const ErrorRangeSetting& setting : kErrorPattern) {
    if (run.readInt(setting.variable) != setting.column[column]) return false;
  }
  return true;
}

void assignColumn(MethodRun& run, int column) {
  for (const ErrorRangeSetting& setting : kErrorPattern) {
    run.setInt(setting.variable, setting.column[column]);
  }
}

bool changedSincePreEdit(MethodRun& run) {
  const int setting = run.readInt(item::CommErrorSetting);
  const int saved = run.readInt(item::CommErrorSettingSav);
  return setting != saved;
}

}  // namespace

void pre_edit_CommParam(MethodRun& run) {
  if (run.readLong(item::PROFIBUS_Profile_Features_Supported) == kDefaultProfileFeatures &&
      run.readLong(item::PROFIBUS_Features_Supported) == kDefaultFeatures &&
      run.readLong(item::PROFIBUS_Poll_Timeout) == kDefaultPollTimeout) {
    run.setLong(item::CommParamSetting, kStandardParams);
  } else {
    run.setLong(item::CommParamSetting, kUserSpecificParams);
  }
  run.closingCall();
}

void method_reset_communication_parameter(MethodRun& run) {
  run.showMessage("Communicatin parameters reset to default");
  run.setLong(item::PROFIBUS_Profile_Features_Supported, kDefaultProfileFeatures);
  run.setLong(item::PROFIBUS_Features_Supported, kDefaultFeatures);
  run.setLong(item::PROFIBUS_Poll_Timeout, kDefaultPollTimeout);
  run.closingCall();
}

// Saves the setting for the post-edit action and shows which summary the
// single settings amount to, unless the user chose the specific settings.
void pre_edit_CommErrorSetting(MethodRun& run) {
  run.setInt(item::CommErrorSettingSav, run.readInt(item::CommErrorSetting));
  if (run.readInt(item::CommErrorSetting) != kUserSpecificErrors) {
    long summary = kUserSpecificErrors;
    for (int column = 0; column < kSummaryColumns; ++column) {
      if (matchesColumn(run, column)) {
        summary = column;
        break;
      }
    }
    run.setLong(item::CommErrorSetting, summary);
  }
  run.closingCall();
}

// Expands the chosen summary into the single settings. Choosing "ignore all
// errors" or "default handling" anew also shows the ignored errors, the
// latter without delays.
void post_edit_CommErrorSetting(MethodRun& run) {
  const TextLocal message("CommErrorSetting = <CommErrorSetting VARIABLE>");
  switch (run.readInt(item::CommErrorSetting)) {
    case 0:
      if (changedSincePreEdit(run)) run.setLong(item::CommError_ShowIgnoredErrors, 1);
      assignColumn(run, 0);
      break;
    case 1:
      assignColumn(run, 1);
      break;
    case 2:
      if (changedSincePreEdit(run)) {
        run.setLong(item::CommError_ShowIgnoredErrors, 1);
        run.setLong(item::CommError_Delay_Read, 0);
        run.setLong(item::CommError_Delay_Write, 0);
      }
      assignColumn(run, 2);
      break;
    default:
      break;
  }
  run.showMessage(message.text());
}

}  // namespace methods::bodies
