// The interfaces a host offers a device module. The module reaches the host
// only through these; it never deletes CalcHost, ItemStore or MessageSink,
// and deletes every MethodServices object it obtains.
#pragma once

#include "ddlib/ddlib.h"

// Opaque to the module: whatever the host wants to know about one request.
// The module only hands it back.
struct CalculationContext;

// Opaque host value handed on unchanged to a method run.
using MethodArgument = void*;

class MethodServices;

class MessageSink {
 public:
  // One error line; the module ignores the result.
  virtual long Report(const CStrPP& text) = 0;

 protected:
  ~MessageSink() = default;
};

// Object arguments stay the module's: the host copies what it keeps. Objects
// returned to the module are new and belong to the module.
class ItemStore {
 public:
  virtual long AddItem(CDDObject* item) = 0;
  virtual long AddRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) = 0;
  virtual long AddReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) = 0;
  virtual long AddVariableRelations(CDDDefinition* variable, CDDDefinitionSet* variables) = 0;
  virtual CDDBlock* CopyBlock(CalculationContext* context, CDDDefinition* block) = 0;
  virtual CDDCollection* CopyCollection(CalculationContext* context, CDDDefinition* collection) = 0;
  virtual CDDObject* ResolveMember(CalculationContext* context, CDDCollection* collection,
                                   CStrPP member) = 0;
  virtual CDDCommonVariant* GetVariableValue(CalculationContext* context,
                                             CDDDefinition* variable) = 0;

 protected:
  ~ItemStore() = default;
};

class CalcHost {
 public:
  // A new object that the caller owns and deletes.
  virtual MethodServices* CreateMethodServices(CalculationContext* context) = 0;
  virtual ItemStore* GetItemStore() = 0;
  virtual MessageSink* GetMessageSink() = 0;

 protected:
  ~CalcHost() = default;
};

// Everything a method body does to the user, the values and the device.
// Variables and commands are named by their item names.
class MethodServices {
 public:
  virtual ~MethodServices() = default;
  virtual void Initialize(CalculationContext* context, CalcHost* host, CDDDefinition* method,
                          MethodArgument argument) = 0;
  // Takes ownership of the locals.
  virtual void SetLocals(CVBCollection* locals) = 0;
  virtual int GetResult() = 0;
  virtual void SetResult(int result) = 0;
  virtual bool IsAbortRequested() = 0;
  virtual void NotifyAbort(int reason) = 0;
  virtual int Acknowledge(const CStrPP& text, int options) = 0;
  virtual void ShowMessage(const CStrPP& text, int options) = 0;
  virtual int EditVariable(const CStrPP& prompt, int options, const CStrPP& variable) = 0;
  virtual bool AssignInt(const CStrPP& variable, long value) = 0;
  virtual long GetIntValue(const CStrPP& variable) = 0;
  virtual bool AssignLong(const CStrPP& variable, long value) = 0;
  virtual long GetLongValue(const CStrPP& variable) = 0;
  virtual int ClosingCall() = 0;
  virtual int ReadCommand(const CStrPP& command) = 0;
  virtual int WriteCommand(const CStrPP& command) = 0;
};
