// Menus: access, texts, action lists and the ordered menu items.
#pragma once

#include <utility>

#include <memory>
#include <optional>
#include <vector>

#include "ddlib/flags.h"
#include "ddlib/object.h"

// A default-constructed item names the empty definition. Qualifications are held as CDDFlags bits,
// so a code outside 0..31 is ignored.
class DDLIB_API CDDMenuItem {
 public:
  CDDMenuItem() = default;
  explicit CDDMenuItem(const CDDDefinition& definition) : definition_(definition) {}
  CDDMenuItem(const CDDMenuItem&) = default;
  CDDMenuItem& operator=(const CDDMenuItem&) = default;
  CDDMenuItem(CDDMenuItem&&) noexcept = default;
  CDDMenuItem& operator=(CDDMenuItem&&) noexcept = default;
  virtual ~CDDMenuItem();

  void putDefinition(const CDDDefinition& definition) { definition_ = definition; }
  void putDescription(const CStrPP& text) { description_ = text; }
  void putDescription(CStrPP&& text) { description_ = std::move(text); }
  void putHelp(const CStrPP& text) { help_ = text; }
  void putHelp(CStrPP&& text) { help_ = std::move(text); }
  // Putting DDQUALIFIER_READ_ONLY true sets bit 1 in both masks (put 0b10, set 0b10). Putting it
  // false afterwards clears it only in the set mask, which leaves put 0b10 and set 0.
  void putQualification(enumDDMenuItemQualificationType code, bool set) {
    qualifications_.put(code, set);
  }

  const CDDDefinition& getDefinition() const { return definition_; }
  const std::optional<CStrPP>& getDescription() const { return description_; }
  const std::optional<CStrPP>& getHelp() const { return help_; }
  // False both when the code was never put and when it was put false. This class offers no way to
  // tell those two cases apart.
  bool getQualification(enumDDMenuItemQualificationType code) const {
    return qualifications_.isSet(code);
  }

 private:
  CDDDefinition definition_;
  // Absent when never put, which stays distinct from a description put as the empty text.
  std::optional<CStrPP> description_;
  std::optional<CStrPP> help_;
  CDDFlags qualifications_;
};

// Items keep insertion order. getItem uses at(), so an index outside 0..Count()-1 throws
// std::out_of_range.
class DDLIB_API CDDMenuItemList {
 public:
  CDDMenuItemList() = default;
  CDDMenuItemList(const CDDMenuItemList&) = default;
  CDDMenuItemList& operator=(const CDDMenuItemList&) = default;
  CDDMenuItemList(CDDMenuItemList&&) noexcept = default;
  CDDMenuItemList& operator=(CDDMenuItemList&&) noexcept = default;
  virtual ~CDDMenuItemList();

  void Add(const CDDMenuItem& item, long first, long second);
  void Add(CDDMenuItem&& item, long first, long second);
  int Count() const { return static_cast<int>(items_.size()); }
  const CDDMenuItem& getItem(int index) const { return items_.at(index); }

 private:
  std::vector<CDDMenuItem> items_;
};

class DDLIB_API CDDMenu : public CDDObject {
 public:
  explicit CDDMenu(const CDDDefinition& definition) : CDDObject(definition) {}
  // Declared because the unique_ptr members block an implicit copy. Since CDDObject deletes copy
  // assignment, menus can be copied or cloned but never assigned.
  CDDMenu(const CDDMenu& other);
  ~CDDMenu() override;
  std::unique_ptr<CDDObject> Clone() const override;
  CDDMenu* CastToMenu() override { return this; }

  void putAccess(enumDDAccessType access) { access_ = access; }
  void putLabel(const CStrPP& text) { label_ = text; }
  void putLabel(CStrPP&& text) { label_ = std::move(text); }
  void putHelp(const CStrPP& text) { help_ = text; }
  void putHelp(CStrPP&& text) { help_ = std::move(text); }
  // Take ownership of the lists.
  void setPreReadActions(CDDDefinitionList* list) { preRead_.reset(list); }
  // Each set call deletes the list held before and owns the new one. Pass a list from new and do
  // not delete it afterwards; passing null clears it.
  void setPreWriteActions(CDDDefinitionList* list) { preWrite_.reset(list); }
  void setPostWriteActions(CDDDefinitionList* list) { postWrite_.reset(list); }
  void setMenuItems(CDDMenuItemList* list) { items_.reset(list); }
  // Returns a changeable pointer even from a const menu; null until setMenuItems.
  CDDMenuItemList* getMenuItems() const { return items_.get(); }

  const std::optional<enumDDAccessType>& getAccess() const { return access_; }
  const std::optional<CStrPP>& getLabel() const { return label_; }
  const std::optional<CStrPP>& getHelp() const { return help_; }
  // Null when never set, which stays distinct from a list that was set with no entries.
  const CDDDefinitionList* getPreReadActions() const { return preRead_.get(); }
  const CDDDefinitionList* getPreWriteActions() const { return preWrite_.get(); }
  const CDDDefinitionList* getPostWriteActions() const { return postWrite_.get(); }

 private:
  std::optional<enumDDAccessType> access_;
  std::optional<CStrPP> label_;
  std::optional<CStrPP> help_;
  std::unique_ptr<CDDDefinitionList> preRead_;
  std::unique_ptr<CDDDefinitionList> preWrite_;
  std::unique_ptr<CDDDefinitionList> postWrite_;
  std::unique_ptr<CDDMenuItemList> items_;
};
