// Actions around the transfer of the parameter set: the write lock is kept
// across the writes to the device (menu upload_variables) and read before
// the parameter set is read (menu download_variables).
#include "methods/bodies/method_bodies.h"
#include "methods/method_items_used.h"

namespace methods::bodies {

// Offered by menus to transfer their inputs: nothing but the frame.
void method_set(MethodRun&) {}

void pre_read_download_variables(MethodRun& run) {
  run.fetch(item::read_phys_write_locking);
  run.closingCall();
}

void meth_abort(MethodRun& run) {
  run.setInt(item::local_abort, 1);
  run.handOverLocals({});
  run.acknowledge(
      "Process was aborted,\nsettings are possibly not completed.   |de|Vorgang wurde "
      "abgebrochen,\nEinstellungen sind m\xf6glicherweise nicht   vollst\xe4ndig.   |fr|Le "
      "proc\xe9"
      "d\xe9 a \xe9t\xe9 arr\xeat\xe9,\nles r\xe9glages sont probablement incomplets.   "
      "|it|Interruzione dell'operazione\nprobabilmente dovuta ad impostazioni   incomplete.  "
      "|es|Procedimiento interrumpido.\nEs posible que los ajustes no est\xe9n   completos.");
  run.closingCall();
}

// Remembers the lock the device reported, before the other pre-write
// actions open it for the transfer.
void pre_write_upload_variables(MethodRun& run) {
  run.setInt(item::phys_write_locking_BACKUP, run.readInt(item::phys_write_locking_DIAGNOSTIC));
  run.closingCall();
}

// Puts the remembered lock back on the device once the transfer is done.
void post_write_upload_variables(MethodRun& run) {
  run.setInt(item::phys_write_locking, run.readInt(item::phys_write_locking_BACKUP));
  run.send(item::write_phys_write_locking);
  run.closingCall();
}

}  // namespace methods::bodies
