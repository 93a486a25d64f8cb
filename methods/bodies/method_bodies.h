// The statements of the device's 21 methods, one function each, named after
// the method.
#pragma once

#include "methods/method_frame.h"

namespace methods::bodies {

// Device resets
void method_phys_factory_reset_params(MethodRun& run);
void method_phys_factory_reset_warm(MethodRun& run);
void method_phys_factory_reset_address(MethodRun& run);
void method_phys_factory_reset_device_specific(MethodRun& run);

// Identification and status
void GetNumericSoftwareRevision(MethodRun& run);
void method_set_status_limit_func1_DI(MethodRun& run);

// Write locking and the writes of the parameter set
void method_phys_write_locking_remember(MethodRun& run);
void method_phys_write_locking_check(MethodRun& run);
void meth_write_ser_num(MethodRun& run);
void meth_trans1_frequency(MethodRun& run);
void meth_standard_unlock(MethodRun& run);

// Communication parameters and error settings
void pre_edit_CommParam(MethodRun& run);
void method_reset_communication_parameter(MethodRun& run);
void pre_edit_CommErrorSetting(MethodRun& run);
void post_edit_CommErrorSetting(MethodRun& run);

// Edit, upload and download actions
void PostEdit_trans1_overfill_protection(MethodRun& run);
void method_set(MethodRun& run);
void pre_read_download_variables(MethodRun& run);
void meth_abort(MethodRun& run);
void pre_write_upload_variables(MethodRun& run);
void post_write_upload_variables(MethodRun& run);

}  // namespace methods::bodies
