// The module's calculation entries driven as a careless host would: random
// ItemIds and names in objects of random kinds, and a host that answers
// value requests, block copies and member lookups with null or garbage.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "ddsdk/host_interfaces.h"
#include "ddsdk/module_interfaces.h"
#include "engine/attribute_calculation.h"

namespace {

// Reads the fuzz input as a stream of choices; zeros once it is used up.
class Choices {
 public:
  // Keeps only the pointer, so the input must outlive these choices.
  Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Once the input is used up, every call returns 0 without moving on.
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  long number() {
    long value = 0;
    // Reads four bytes, most significant first. For example, 01 02 03 04 gives 0x01020304; past
    // the end, zeros fill the remaining low bytes.
    for (int i = 0; i < 4; ++i) value = (value << 8) | byte();
    return value;
  }
  std::string text() {
    // The length is 0..23 and the bytes can take any value, 0 included.
    const size_t length = byte() % 24;
    std::string out;
    for (size_t i = 0; i < length; ++i) out += static_cast<char>(byte());
    return out;
  }
  bool empty() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Every answer of the host draws from the same choices as the requests, so how often the module
// calls the host changes what later requests read. Once the input is used up, byte() is 0: the
// item store and the message sink are then null, a block or collection copy is made, and value
// requests get null.
class CarelessHost final : public CalcHost, public ItemStore, public MessageSink {
 public:
  explicit CarelessHost(Choices& choices) : c_(choices) {}

  MethodServices* CreateMethodServices(CalculationContext*) override { return nullptr; }
  // Null for one byte in eight (byte % 8 == 0).
  ItemStore* GetItemStore() override { return c_.byte() % 8 ? this : nullptr; }
  MessageSink* GetMessageSink() override { return c_.byte() % 4 ? this : nullptr; }
  long Report(const CStrPP&) override { return 0; }
  // The module keeps what it hands to these; a host copies what it needs.
  long AddItem(CDDObject*) override { return 0; }
  long AddRequestVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddReplyVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddVariableRelations(CDDDefinition*, CDDDefinitionSet*) override { return 0; }
  CDDBlock* CopyBlock(CalculationContext*, CDDDefinition* block) override {
    if (c_.byte() % 2) return nullptr;
    return new CDDBlock(*block, DDBLOCKKIND_STANDARD);
  }
  CDDCollection* CopyCollection(CalculationContext*, CDDDefinition* collection) override {
    if (c_.byte() % 2) return nullptr;
    return new CDDCollection(*collection);
  }
  CDDObject* ResolveMember(CalculationContext*, CDDCollection*, CStrPP) override {
    if (c_.byte() % 2) return nullptr;
    // A variable with a random id and name, of any value, stands in for the member.
    return new CDDVariable(CDDDefinition(c_.number(), CStrPP(c_.text()), DDKIND_VARIABLE));
  }
  CDDCommonVariant* GetVariableValue(CalculationContext*, CDDDefinition*) override {
    switch (c_.byte() % 7) {
      case 0:
        return nullptr;
      case 1:
        return new CDDCommonVariant();
      case 2:
        return new CDDCommonVariant(static_cast<int>(c_.number()));
      case 3:
        return new CDDCommonVariant(c_.number());
      case 4: {
        double real;
        const long bits = c_.number();
        // The number's bytes are reused as a real instead of being converted.
        std::memcpy(&real, &bits, sizeof(long) < sizeof real ? sizeof(long) : sizeof real);
        return new CDDCommonVariant(real);
      }
      case 5:
        return new CDDCommonVariant(CStrPP(c_.text()));
      default:
        return new CDDCommonVariant(c_.byte() % 2 == 0);
    }
  }

 private:
  Choices& c_;
};

// Covers every class that has a Calculate overload. Because kind % 19 leaves 17 and 18 to the
// default, graphs are chosen twice as often as any other class.
std::unique_ptr<CDDObject> objectOfKind(uint8_t kind, const CDDDefinition& definition) {
  switch (kind % 19) {
    case 0:
      return std::make_unique<CDDVariable>(definition);
    case 1:
      return std::make_unique<CDDCommand>(definition);
    case 2:
      return std::make_unique<CDDMenu>(definition);
    case 3:
      return std::make_unique<CDDEditDisplay>(definition);
    case 4:
      return std::make_unique<CDDMethod>(definition);
    case 5:
      return std::make_unique<CDDRefresh>(definition);
    case 6:
      return std::make_unique<CDDUnit>(definition);
    case 7:
      return std::make_unique<CDDWriteAsOne>(definition);
    case 8:
      return std::make_unique<CDDArray>(definition);
    case 9:
      return std::make_unique<CDDCollection>(definition);
    case 10:
      return std::make_unique<CDDItemArray>(definition);
    case 11:
      return std::make_unique<CDDConnection>(definition);
    case 12:
      return std::make_unique<CDDBlock>(definition, DDBLOCKKIND_STANDARD);
    case 13:
      return std::make_unique<CDDRecord>(definition);
    case 14:
      return std::make_unique<CDDVariableList>(definition);
    case 15:
      return std::make_unique<CDDResponseCodes>(definition);
    case 16:
      return std::make_unique<CDDChart>(definition);
    default:
      return std::make_unique<CDDGraph>(definition);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Choices choices(data, size);
  CarelessHost host(choices);
  engine::AttributeCalculation calculation;
  calculation.Init(&host);
  // The catalogue is built only half the time, so requests run both against empty tables and
  // against built ones.
  if (choices.byte() % 2) calculation.BuildCatalogue();
  // Any pointer will do here, since this host ignores every context it is given.
  auto* context = reinterpret_cast<CalculationContext*>(&host);
  // At most eight requests, and fewer when the input runs out.
  for (int request = 0; request < 8 && !choices.empty(); ++request) {
    // Mostly ItemIds of this device (1..600), sometimes anything at all.
    const uint8_t how = choices.byte();
    // The small form is byte*3 + byte%3, which spans 0..767. For example, bytes 200 and 5 give 600
    // + 2 = 602. When how % 4 == 0 the id is a full four-byte number instead.
    const long id =
        how % 4 ? static_cast<long>(choices.byte()) * 3 + choices.byte() % 3 : choices.number();
    // The kind stored in the definition is chosen apart from the object's class, so the two may
    // disagree.
    const CDDDefinition definition(id, CStrPP(choices.text()),
                                   static_cast<enumDDObjectKind>(choices.byte() % 20));
    std::unique_ptr<CDDObject> object = objectOfKind(choices.byte(), definition);
    // When how % 6 == 5 and the object is a method, the method runs with a null argument.
    // Otherwise the object falls through to the switch; for example, how 5 reaches case 0 there.
    if (how % 6 == 5) {
      if (auto* method = object->CastToMethod()) {
        calculation.ExecuteMethod(context, method, nullptr, choices.byte() % 2);
        continue;
      }
    }
    // Each case that does not match the object's class falls to the next case, ending at
    // ddCalculateAny; how % 5 of 3 or 4 goes straight there.
    switch (how % 5) {
      case 0:
        if (auto* variable = object->CastToVariable()) {
          calculation.CalculateVariableValidity(context, variable);
          break;
        }
        [[fallthrough]];
      case 1:
        if (auto* menu = object->CastToMenu()) {
          calculation.CalculateMenuValidity(context, menu);
          break;
        }
        [[fallthrough]];
      case 2:
        if (auto* method = object->CastToMethod()) {
          calculation.CalculateMethodValidity(context, method);
          break;
        }
        [[fallthrough]];
      default:
        ddCalculateAny(calculation, context, object.get());
    }
  }
  // Exit runs before the host and the choices go out of scope.
  calculation.Exit();
  return 0;
}
