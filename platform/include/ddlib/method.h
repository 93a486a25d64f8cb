// Methods: class flags, access, texts and validity.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "ddlib/object.h"

class DDLIB_API CDDMethodClass {
 public:
  CDDMethodClass() = default;
  CDDMethodClass(const CDDMethodClass&) = default;
  CDDMethodClass& operator=(const CDDMethodClass&) = default;
  virtual ~CDDMethodClass();

  void putClassInfo(enumDDMethodClass code, bool set) { flags_[code] = set; }
  bool getClassInfo(enumDDMethodClass code) const;
  const std::map<int, bool>& getPutFlags() const { return flags_; }

 private:
  std::map<int, bool> flags_;
};

class DDLIB_API CDDMethod : public CDDObject {
 public:
  explicit CDDMethod(const CDDDefinition& definition) : CDDObject(definition) {}
  CDDMethod(const CDDMethod&) = default;
  ~CDDMethod() override;
  std::unique_ptr<CDDObject> Clone() const override;
  CDDMethod* CastToMethod() override { return this; }

  CDDMethodClass* getClass() { return &class_; }
  void putAccess(enumDDAccessType access) { access_ = access; }
  void putLabel(const CStrPP& text) { label_ = text; }
  void putHelp(const CStrPP& text) { help_ = text; }
  void putValidity(bool valid) { validity_ = valid; }

  const CDDMethodClass& classInfo() const { return class_; }
  const std::optional<enumDDAccessType>& getAccess() const { return access_; }
  const std::optional<CStrPP>& getLabel() const { return label_; }
  const std::optional<CStrPP>& getHelp() const { return help_; }
  const std::optional<bool>& getValidity() const { return validity_; }

 private:
  CDDMethodClass class_;
  std::optional<enumDDAccessType> access_;
  std::optional<CStrPP> label_;
  std::optional<CStrPP> help_;
  std::optional<bool> validity_;
};
