// The module's calculation object on the shared recording host, for the
// command, relation-set and collection tests. The host hands out calculated
// block copies that count their release.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/attribute_calculation.h"
#include "items/data/catalogue.h"
#include "tests/support/recording_host.h"

namespace cmds_test {

class ModuleOnRecordingHost {
 public:
  ModuleOnRecordingHost() {
    host.blockCopy = [this](const CDDDefinition& block) -> CDDBlock* {
      if (!answerCopyBlock) return nullptr;
      auto* copy =
          new testing_support::Counted<CDDBlock>(&liveBlockCopies, block, DDBLOCKKIND_STANDARD);
      calc.Calculate(context, static_cast<CDDBlock*>(copy));
      return copy;
    };
    calc.Init(&host);
    calc.BuildCatalogue();
  }
  ModuleOnRecordingHost(const ModuleOnRecordingHost&) = delete;
  ModuleOnRecordingHost& operator=(const ModuleOnRecordingHost&) = delete;
  ~ModuleOnRecordingHost() { calc.Exit(); }

  // A fresh object of the named item, calculated by the module.
  template <class T>
  std::unique_ptr<T> calculate(const std::string& name) {
    auto object = std::make_unique<T>(definitionOf(name));
    EXPECT_EQ(calc.Calculate(context, object.get()), object.get());
    return object;
  }

  static CDDDefinition definitionOf(const std::string& name) {
    for (const items::CatalogueRow& row : items::kCatalogue) {
      if (name == row.name) return CDDDefinition(row.id, CStrPP(row.name), row.kind);
    }
    ADD_FAILURE() << "no item " << name;
    return CDDDefinition();
  }

  testing_support::RecordingHost host;
  engine::AttributeCalculation calc;
  CalculationContext* const context = reinterpret_cast<CalculationContext*>(&host);
  bool answerCopyBlock = true;
  int liveBlockCopies = 0;
};

}  // namespace cmds_test
