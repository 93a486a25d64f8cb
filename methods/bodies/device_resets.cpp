// The resets of the Physical Block: each writes its reset code into
// phys_factory_reset and sends it to the device.
#include "methods/bodies/method_bodies.h"
#include "methods/method_items_used.h"

namespace methods::bodies {

namespace {
// Codes the device acts on when they are written to phys_factory_reset.
constexpr long kResetParameters = 1;
constexpr long kWarmStart = 3158;
constexpr long kResetBusAddress = 9607;
}  // namespace

void method_phys_factory_reset_params(MethodRun& run) {
  run.handOverLocals({});
  run.acknowledge(
      "Factory Reset  |de|R\xfc"
      "cksetzen in Auslieferzustand  |fr|Remise \xe0 l'\xe9tat de livraison  |it|Reset allo "
      "stato d fornitura  |es|Reposici\xf3n al estado original de suministro");
  run.setInt(item::phys_factory_reset, kResetParameters);
  run.send(item::write_phys_factory_reset);
  run.closingCall();
  run.closingCall();
}

void method_phys_factory_reset_warm(MethodRun& run) {
  const int32_t iLen = 512;
  // This text has no blanks before its language markers and tags Spanish "sp".
  const TextLocal sz(
      "Warm start|de|Warmstart|fr|D\xe9marrage \xe0 chaud|it|Avvio a caldo|sp|Arranque en "
      "caliente");
  run.handOverLocals({MethodLocal::ofText("sz", sz), MethodLocal::ofInteger("iLen", iLen)});
  run.acknowledge(sz.text());
  run.setInt(item::phys_factory_reset, kWarmStart);
  run.send(item::write_phys_factory_reset);
  run.closingCall();
  run.closingCall();
}

void method_phys_factory_reset_address(MethodRun& run) {
  run.setInt(item::phys_factory_reset, kResetBusAddress);
  run.send(item::write_phys_factory_reset);
  run.closingCall();
  run.closingCall();
}

// The user enters the reset code.
void method_phys_factory_reset_device_specific(MethodRun& run) {
  const TextLocal sz;
  run.handOverLocals({MethodLocal::ofText("sz", sz)});
  run.editVariable(
      "Reset  |de|R\xfc"
      "cksetzen  |fr|Remise \xe0 z\xe9ro  |it|Reset  |es|Reset",
      item::phys_factory_reset);
  run.send(item::write_phys_factory_reset);
  run.closingCall();
  run.closingCall();
}

}  // namespace methods::bodies
