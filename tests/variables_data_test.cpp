// Walks all 220 variables of the device against the description's tables.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/variables_expected.h"
#include "tests/support/variables_host.h"

namespace variables_test {
namespace {

// The type prefix keeps an int 1 apart from a double 1. Doubles go through the stream's default
// format of six significant digits.
std::string variantText(const CDDCommonVariant& value) {
  switch (value.getType()) {
    case CDDCommonVariant::Int:
      return "i:" + std::to_string(value.getInt());
    case CDDCommonVariant::Double: {
      std::ostringstream text;
      text << "d:" << value.getDouble();
      return text.str();
    }
    case CDDCommonVariant::String:
      return "s:" + value.getString().bytes();
    default:
      return "?";
  }
}

// Table doubles are parsed and printed the same way as variantText, so "d:0.50" compares equal to
// a held 0.5 ("d:0.5").
std::string expectedDefault(const char* text) {
  std::string value = text;
  if (value.rfind("d:", 0) == 0) {
    std::ostringstream normal;
    normal << "d:" << std::stod(value.substr(2));
    return normal.str();
  }
  return value;
}

// Lists, in ascending order, every class code from 0 to kCodeCount-1 whose flag is set.
std::vector<int> putFlags(const CDDVariableClass& flags) {
  std::vector<int> codes;
  for (int code = 0; code < CDDFlags::kCodeCount; ++code) {
    if (flags.getClassInfo(static_cast<enumDDVariableClassType>(code))) codes.push_back(code);
  }
  return codes;
}

std::string optionalText(const std::optional<CStrPP>& text) {
  return text ? text->bytes() : std::string("<none>");
}

// One HostSession serves the whole suite, so the reports checked at the end gather over every
// calculation made here.
class VariableTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { host_ = std::make_unique<HostSession>(); }
  static void TearDownTestSuite() { host_.reset(); }
  static std::unique_ptr<HostSession> host_;
};
std::unique_ptr<HostSession> VariableTables::host_;

// Comparing the two sets catches variables missing from the table and variables the catalogue
// lacks.
TEST_F(VariableTables, CoverEveryVariableOfTheCatalogue) {
  std::set<std::string> catalogued;
  for (const host::ItemEntry& item : host_->session().items()) {
    if (item.kindCode == DDKIND_VARIABLE) catalogued.insert(item.name);
  }
  std::set<std::string> described;
  for (const ExpectedVariable& v : kExpectedVariables) described.insert(v.name);
  EXPECT_EQ(kExpectedVariables.size(), 220u);
  EXPECT_EQ(catalogued, described);
}

TEST_F(VariableTables, EveryVariableCarriesItsDescribedAttributes) {
  for (const ExpectedVariable& v : kExpectedVariables) {
    SCOPED_TRACE(v.name);
    const host::ItemEntry& item = *host_->session().find(v.name);
    // A wrong id ends the whole test, not just this variable, because ASSERT returns from the test
    // body.
    ASSERT_EQ(item.id, v.id);

    // The catalogue template and the calculated object agree on type and class.
    CDDVariable& prototype = *item.prototype->CastToVariable();
    EXPECT_EQ(prototype.getTypeInfo()->getType(), v.type);
    // (1U << 19) - 1 sets the nineteen low bits, one for each flag put on the template.
    EXPECT_EQ(prototype.classInfo().getFlags().putMask(), (1U << 19) - 1)
        << "every flag is put on the template";

    std::unique_ptr<CDDObject> object = host_->calculate(v.name);
    EXPECT_TRUE(object->getAttributesAvailable());
    const CDDVariable& var = *object->CastToVariable();
    EXPECT_EQ(putFlags(var.classInfo()), v.classes);
    EXPECT_EQ(putFlags(prototype.classInfo()), v.classes);

    ASSERT_TRUE(var.getLabel().has_value()) << "the label is always put";
    const std::string label = var.getLabel()->bytes();
    // A null label in the table means the label is put but empty.
    if (v.label == nullptr) {
      EXPECT_EQ(label, "");
    } else {
      EXPECT_EQ(englishPart(label), v.label);
      EXPECT_EQ(languageTags(label), v.languages);
    }

    const CDDType& type = *var.getTypeInfo();
    EXPECT_EQ(type.getType(), v.type);
    if (v.size == 0) {
      EXPECT_FALSE(type.getSize().has_value());
    } else {
      EXPECT_EQ(type.getSize(), v.size);
    }
    EXPECT_EQ(type.getDefaultValue() ? variantText(*type.getDefaultValue()) : "",
              expectedDefault(v.defaultValue));

    // Types coded 0, 2 and 3 are treated as arithmetic here: they must have a scaling factor of 1
    // and a range count, and other types must have neither.
    const bool arithmetic = v.type == 0 || v.type == 2 || v.type == 3;
    EXPECT_EQ(optionalText(type.getDisplayFormat()), v.displayFormat ? v.displayFormat : "<none>");
    EXPECT_EQ(optionalText(type.getEditFormat()), v.editFormat ? v.editFormat : "<none>");
    if (arithmetic) {
      EXPECT_EQ(type.getScalingFactor(), 1.0);
      // An empty limits text means no range, reported as -1. Otherwise "0.5..60" splits at ".."
      // into 0.5 and 60.
      const bool limited = *v.limits != '\0';
      EXPECT_EQ(type.getMaxRangeNo(), limited ? 0 : -1);
      if (limited) {
        const std::string limits = v.limits;
        const size_t dots = limits.find("..");
        EXPECT_DOUBLE_EQ(type.getMinValues().at(0).getDouble(), std::stod(limits.substr(0, dots)));
        EXPECT_DOUBLE_EQ(type.getMaxValues().at(0).getDouble(), std::stod(limits.substr(dots + 2)));
      }
    } else {
      EXPECT_FALSE(type.getScalingFactor().has_value());
      EXPECT_FALSE(type.getMaxRangeNo().has_value());
    }

    std::vector<long> values;
    // Type 4 reads enumerators and type 5 reads bit enumerators. Any other type must have neither
    // index, and values stays empty to match an empty table entry.
    if (v.type == 4) {
      EXPECT_EQ(type.getMaxEnumIndex(), v.maxIndex);
      for (int i = 0; i < type.enumerators().Count(); ++i)
        values.push_back(type.enumerators().getItem(i).getValue());
    } else if (v.type == 5) {
      EXPECT_EQ(type.getMaxBitEnumIndex(), v.maxIndex);
      for (int i = 0; i < type.bitEnumerators().Count(); ++i)
        values.push_back(type.bitEnumerators().getItem(i).getValue());
    } else {
      EXPECT_FALSE(type.getMaxEnumIndex().has_value());
      EXPECT_FALSE(type.getMaxBitEnumIndex().has_value());
    }
    EXPECT_EQ(values, v.enumerators);

    const auto read = var.getHandling(DDHANDLING_READ);
    const auto write = var.getHandling(DDHANDLING_WRITE);
    // '-' means neither handling is put, 'R' means read only, and any other letter means read and
    // write.
    switch (v.handling) {
      case '-':
        EXPECT_FALSE(read.has_value());
        EXPECT_FALSE(write.has_value());
        break;
      case 'R':
        EXPECT_EQ(read, true);
        EXPECT_EQ(write, false);
        break;
      default:
        EXPECT_EQ(read, true);
        EXPECT_EQ(write, true);
    }

    EXPECT_EQ(optionalText(var.getConstantUnit()), v.unit ? v.unit : "<none>");

    auto actionNames = [](const CDDDefinitionList* list) -> std::string {
      if (list == nullptr) return "<none>";
      std::string names;
      for (int i = 0; i < list->Count(); ++i) names += list->getItem(i).getName().bytes();
      return names;
    };
    EXPECT_EQ(actionNames(var.getPreEditActions()), v.preEdit ? v.preEdit : "<none>");
    EXPECT_EQ(actionNames(var.getPostEditActions()), v.postEdit ? v.postEdit : "<none>");
  }
  // No calculation of all 220 variables may have raised a report.
  EXPECT_TRUE(host_->session().reports().empty());
}

}  // namespace
}  // namespace variables_test
