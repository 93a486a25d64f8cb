// The attribute face of the method items and the item names the bodies use.
#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>

#include "items/data/catalogue.h"
#include "methods/method_items_used.h"
#include "methods/method_table.h"
#include "tests/support/methods_recording_host.h"

namespace {

using methods_test::MethodsHost;

// Every method table row must name a catalogue row of method kind with the same name. The set
// collapses repeated ids, so 21 distinct table ids against 21 method rows in the catalogue means
// the table covers every catalogue method, provided catalogue ids are distinct.
TEST(MethodsAttributes, TableNamesTheCataloguesMethods) {
  std::set<engine::ItemId> ids;
  for (const methods::MethodRow& row : methods::methodTable()) {
    const items::CatalogueRow* item = items::catalogueRow(row.id);
    // ASSERT ends this test before a missing row would be dereferenced on the next lines.
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->name, row.name);
    EXPECT_EQ(item->kind, DDKIND_METHOD) << row.name;
    ids.insert(row.id);
  }
  int methodsInCatalogue = 0;
  for (const items::CatalogueRow& item : items::kCatalogue) {
    methodsInCatalogue += item.kind == DDKIND_METHOD ? 1 : 0;
  }
  EXPECT_EQ(ids.size(), 21u);
  EXPECT_EQ(methodsInCatalogue, 21);
}

TEST(MethodsAttributes, ItemsTheBodiesNameAreTheCataloguesItems) {
  struct Used {
    engine::ItemId id;
    const char* name;
  };
// Each entry the list macro expands becomes an initializer {id, "name"} with the name stringized.
// The macro is undefined right after, so it reaches no other code.
#define METHOD_ITEM_ROW(name, id) {id, #name},
  const Used used[] = {METHOD_ITEMS_USED(METHOD_ITEM_ROW)};
#undef METHOD_ITEM_ROW
  for (const Used& u : used) {
    const items::CatalogueRow* item = items::catalogueRow(u.id);
    ASSERT_NE(item, nullptr) << u.name;
    EXPECT_STREQ(item->name, u.name);
  }
}

TEST(MethodsAttributes, EveryMethodGetsClassAccessLabelAndValidity) {
  // These are the ten class codes every method's flags must have put. The popcount check shows
  // that no other code is put. Among the ten, only the row's own class code is set and the rest
  // are put as false. For example, a row with classCode 14 expects isSet(14) true and isSet(2)
  // false.
  constexpr int kClearedCodes[] = {2, 15, 14, 9, 10, 11, 16, 13, 18, 12};
  MethodsHost host;
  for (const methods::MethodRow& row : methods::methodTable()) {
    SCOPED_TRACE(row.name);
    CDDMethod method(host.calc().definition(row.id));
    // Calculate must hand back the same method object it was given for the run to count as
    // successful.
    ASSERT_EQ(host.calc().Calculate(host.context(), &method), &method);

    const CDDFlags& flags = method.classInfo().getFlags();
    EXPECT_EQ(std::popcount(flags.putMask()), static_cast<int>(std::size(kClearedCodes)));
    for (int code : kClearedCodes) {
      ASSERT_TRUE(flags.isPut(code)) << code;
      EXPECT_EQ(flags.isSet(code), code == row.classCode) << code;
    }
    EXPECT_EQ(method.getAccess(), static_cast<enumDDAccessType>(row.accessCode));
    ASSERT_TRUE(method.getLabel().has_value());
    EXPECT_EQ(method.getLabel()->bytes(), row.label);
    // Help is expected only for method_set; every other method's help stays empty.
    EXPECT_EQ(method.getHelp().has_value(), std::string(row.name) == "method_set");
    EXPECT_EQ(method.getValidity(), std::optional<bool>(true));
    EXPECT_TRUE(method.getAttributesAvailable());
  }
  // None of the 21 calculations may have raised a host report.
  EXPECT_TRUE(host.reports().empty());
}

// A few rows byte for byte against the device's texts.
TEST(MethodsAttributes, LabelsAndHelpAreTheDevicesTexts) {
  struct Expected {
    const char* method;
    int classCode;
    int access;
    std::string label;
  };
  const Expected cases[] = {
      {"method_phys_factory_reset_params", 14, 0,
       "Factory Reset  |de|R\xc3\xbc"
       "cksetzen in Auslieferzustand  |fr|Remise \xc3\xa0 l'\xc3\xa9tat de livraison  |it|Reset "
       "allo stato d fornitura  |es|Reposici\xc3\xb3n al estado original de suministro"},
      {"method_phys_factory_reset_device_specific", 14, 0,
       "Reset (device specific)  |de|R\xc3\xbc"
       "cksetzen (Ger\xc3\xa4tespezifisch)  |fr|Remise \xc3\xa0 z\xc3\xa9ro (sp\xc3\xa9"
       "cifique \xc3\xa0 l'appareil)  |it|Reset (specifico per il tipo di dispositivo)  "
       "|es|Reset (espec\xc3\xad"
       "f. aparato)"},
      {"GetNumericSoftwareRevision", 14, 1, "GetNumericSoftwareRevision"},
      {"method_set_status_limit_func1_DI", 2, 1, ""},
      {"method_reset_communication_parameter", 14, 1,
       "Reset to default  |de|Auf Standardwerte zur\xc3\xbc"
       "cksetzen"},
      {"meth_abort", 14, 1, "Cancel"},
      {"pre_write_upload_variables", 2, 0, ""},
  };
  // The expectations are written in UTF-8; the module's texts are
  // Windows-1252, where each of these characters is one byte.
  auto toCp1252 = [](const std::string& utf8) {
    std::string bytes;
    for (size_t i = 0; i < utf8.size(); ++i) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      // A 0xC3 lead byte and the byte after it fold into one byte: 0xC0 plus that byte's low six
      // bits. For example, 0xC3 0xBC gives 0xC0 + 0x3C = 0xFC. Every other byte is copied
      // unchanged, so only characters encoded with a 0xC3 lead are converted.
      if (c == 0xC3) {
        bytes += static_cast<char>(0xC0 + (static_cast<unsigned char>(utf8[++i]) & 0x3F));
      } else {
        bytes += static_cast<char>(c);
      }
    }
    return bytes;
  };
  MethodsHost host;
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.method);
    CDDMethod method(host.calc().definition(MethodsHost::idOf(e.method)));
    host.calc().Calculate(host.context(), &method);
    // Here the class is checked through getClassInfo with the expected code, not through the flag
    // bits used in the previous test.
    EXPECT_TRUE(method.classInfo().getClassInfo(static_cast<enumDDMethodClass>(e.classCode)));
    EXPECT_EQ(method.getAccess(), static_cast<enumDDAccessType>(e.access));
    // getLabel is dereferenced without a check here; the previous test asserts that every method
    // has a label. The cases with empty strings expect a present but empty label.
    EXPECT_EQ(method.getLabel()->bytes(), toCp1252(e.label));
  }

  // This method is taken by its numeric id rather than by name. Its expected label and help are
  // already written as Windows-1252 bytes, so no conversion applies.
  CDDMethod transfer(host.calc().definition(397));
  host.calc().Calculate(host.context(), &transfer);
  EXPECT_EQ(transfer.getLabel()->bytes(),
            "Transfer  |de|\xdc"
            "bertragen  |fr|Transf\xe9rer  |it|Trasferisci  |es|Transferir");
  EXPECT_EQ(transfer.getHelp()->bytes(),
            "Transfer: Transfers the inputs to the field device  |de|\xdc"
            "bertragen: \xdc"
            "bertr\xe4gt Eingaben zum Feldger\xe4t.  |fr|Transf\xe9rer : transf\xe8re les entr\xe9"
            "es \xe0 l'appareil de terrain.  |it|Trasferisci: Trasferisce dati all'apparecchio "
            "di campo.  |es|Transferir: transfiere entradas al aparato de campo.");
}

}  // namespace
