// CDDObject: base of every item object. It carries the item's definition and
// whether its attributes have been calculated.
#pragma once

#include <memory>

#include "ddlib/definition.h"
#include "ddlib/export.h"

class CDDVariable;
class CDDCommand;
class CDDMenu;
class CDDEditDisplay;
class CDDMethod;
class CDDRefresh;
class CDDUnit;
class CDDWriteAsOne;
class CDDArray;
class CDDCollection;
class CDDItemArray;
class CDDConnection;
class CDDBlock;
class CDDRecord;
class CDDVariableList;
class CDDChart;
class CDDGraph;
class CDDResponseCodes;

class DDLIB_API CDDObject {
 public:
  explicit CDDObject(const CDDDefinition& definition) : definition_(definition) {}
  CDDObject(const CDDObject&) = default;
  CDDObject& operator=(const CDDObject&) = delete;
  virtual ~CDDObject();

  // A copy made by the library: it holds no part that whoever built the
  // original can change or delete, and no code of theirs. Parts the library
  // made itself may be shared between copies until one of them is changed
  // (a collection's member set).
  virtual std::unique_ptr<CDDObject> Clone() const = 0;

  const CDDDefinition* getcDefinition() const { return &definition_; }
  const CDDDefinition* getDefinition() const { return &definition_; }

  void putAttributesAvailable(bool available) { attributesAvailable_ = available; }
  bool getAttributesAvailable() const { return attributesAvailable_; }

  virtual CDDVariable* CastToVariable() { return nullptr; }
  virtual CDDCommand* CastToCommand() { return nullptr; }
  virtual CDDMenu* CastToMenu() { return nullptr; }
  virtual CDDEditDisplay* CastToEditDisplay() { return nullptr; }
  virtual CDDMethod* CastToMethod() { return nullptr; }
  virtual CDDRefresh* CastToRefresh() { return nullptr; }
  virtual CDDUnit* CastToUnit() { return nullptr; }
  virtual CDDWriteAsOne* CastToWriteAsOne() { return nullptr; }
  virtual CDDArray* CastToArray() { return nullptr; }
  virtual CDDCollection* CastToCollection() { return nullptr; }
  virtual CDDItemArray* CastToItemArray() { return nullptr; }
  virtual CDDConnection* CastToConnection() { return nullptr; }
  virtual CDDBlock* CastToBlock() { return nullptr; }
  virtual CDDRecord* CastToRecord() { return nullptr; }
  virtual CDDVariableList* CastToVariableList() { return nullptr; }
  virtual CDDChart* CastToChart() { return nullptr; }
  virtual CDDGraph* CastToGraph() { return nullptr; }
  virtual CDDResponseCodes* CastToResponseCodes() { return nullptr; }

 private:
  CDDDefinition definition_;
  bool attributesAvailable_ = false;
};

// Deep copy helper for members owned through unique_ptr: copies as the
// library class, never as a subclass of whoever allocated the original.
template <class T>
std::unique_ptr<T> ddCopyOwned(const std::unique_ptr<T>& source) {
  return source ? std::make_unique<T>(*source) : nullptr;
}
