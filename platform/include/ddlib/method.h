// Methods: class flags, access, texts and validity.
#pragma once

#include <utility>

#include <memory>
#include <optional>

#include "ddlib/flags.h"
#include "ddlib/object.h"

// Codes are stored as CDDFlags bits. The enum names 0..18, and a code below 0 or above 31 is
// ignored.
class DDLIB_API CDDMethodClass {
 public:
  CDDMethodClass() = default;
  CDDMethodClass(const CDDMethodClass&) = default;
  CDDMethodClass& operator=(const CDDMethodClass&) = default;
  CDDMethodClass(CDDMethodClass&&) noexcept = default;
  CDDMethodClass& operator=(CDDMethodClass&&) noexcept = default;
  virtual ~CDDMethodClass();

  void putClassInfo(enumDDMethodClass code, bool set) { flags_.put(code, set); }
  // True when the code was put true last.
  bool getClassInfo(enumDDMethodClass code) const { return flags_.isSet(code); }
  // Tells a code never put apart from one put false. After putClassInfo with code 3 and false,
  // this returns true while getClassInfo returns false.
  bool isClassInfoPut(enumDDMethodClass code) const { return flags_.isPut(code); }
  // Every code put, and which of them are true, as bit masks.
  const CDDFlags& getFlags() const { return flags_; }

 private:
  CDDFlags flags_;
};

class DDLIB_API CDDMethod : public CDDObject {
 public:
  explicit CDDMethod(const CDDDefinition& definition) : CDDObject(definition) {}
  // Every member is held by value, so the defaulted copy is complete and shares nothing with the
  // original.
  CDDMethod(const CDDMethod&) = default;
  ~CDDMethod() override;
  std::unique_ptr<CDDObject> Clone() const override;
  CDDMethod* CastToMethod() override { return this; }

  // Points into this method, so flags put through it change this method; classInfo gives the
  // read-only view.
  CDDMethodClass* getClass() { return &class_; }
  void putAccess(enumDDAccessType access) { access_ = access; }
  void putLabel(const CStrPP& text) { label_ = text; }
  void putLabel(CStrPP&& text) { label_ = std::move(text); }
  void putHelp(const CStrPP& text) { help_ = text; }
  void putHelp(CStrPP&& text) { help_ = std::move(text); }
  void putValidity(bool valid) { validity_ = valid; }

  const CDDMethodClass& classInfo() const { return class_; }
  const std::optional<enumDDAccessType>& getAccess() const { return access_; }
  const std::optional<CStrPP>& getLabel() const { return label_; }
  const std::optional<CStrPP>& getHelp() const { return help_; }
  // Absent until putValidity, so a reader can tell "not known" apart from false.
  const std::optional<bool>& getValidity() const { return validity_; }

 private:
  CDDMethodClass class_;
  std::optional<enumDDAccessType> access_;
  std::optional<CStrPP> label_;
  std::optional<CStrPP> help_;
  std::optional<bool> validity_;
};
