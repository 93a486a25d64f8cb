// Members of the three collections. The members of `trans1` and `func1` carry
// short names inside their block; those of `stdView` repeat the names of
// the variables they stand for.
#include "items/data/collections.h"

namespace items {

namespace {

// Every member of trans1 shares this collection-wide description, whose text holds several
// languages, each after a |xx| marker and the first unmarked. The literal is split after the hex
// escape so the letter after it is not read as a further hex digit.
constexpr const char* kTrans1Description =
    "Discrete Input 1  |de|Diskreter Eingang 1  |fr|Entr\xe9"
    "e TOR 1  |it|Ingresso digitale 1  |es|Entrada digital 1";

constexpr const char* kFunc1Description =
    "Discrete Input Function Block 1  |de|Discrete Input Function Block 1  |fr|Entr\xe9"
    "e TOR - Bloc fonctionnel 1  |it|Ingresso digitale Blocco funzionale 1  |es|Entrada digital "
    "Bloque de funci\xf3n 1";

constexpr MemberRow kTrans1Members[] = {
    {"actual_mode", {32, "trans1_actual_mode"}, kTrans1Description},
};

// out here and stdView's func1_DI_out_value both stand for item 186.
constexpr MemberRow kFunc1Members[] = {
    {"actual_mode", {175, "func1_DI_actual_mode"}, kFunc1Description},
    {"simulation_enabled", {196, "func1_DI_simulation_enabled"}, kFunc1Description},
    {"out", {186, "func1_DI_out_value"}, kFunc1Description},
    {"simulate_value", {193, "func1_DI_simulate_value"}, kFunc1Description},
};

// Each member's name repeats its variable's name, and each member has a description of its own,
// here only in English and German.
constexpr MemberRow kStdViewMembers[] = {
    {"trans1_DI_value", {52, "trans1_DI_value"}, "Primary value  |de|Primary Value"},
    {"func1_DI_invert", {190, "func1_DI_invert"}, "Invert  |de|Invertieren"},
    {"phys_ident_number", {120, "phys_ident_number"}, "Ident Number  |de|Ident Number"},
    {"func1_DI_out_value", {186, "func1_DI_out_value"}, "Out value  |de|Out Wert"},
    {"func1_DI_out_status_limit", {188, "func1_DI_out_status_limit"}, "Out status  |de|Out Status"},
    {"phys_blk_profile_rev", {89, "phys_blk_profile_rev"}, "Device profile  |de|Geraeteprofil"},
    {"phys_descriptor", {116, "phys_descriptor"}, "Descriptor  |de|Descriptor"},
    {"phys_device_ser_num", {109, "phys_device_ser_num"}, "Serial number  |de|Serien Nummer"},
    {"phys_tag_desc", {95, "phys_tag_desc"}, "Tag  |de|Messtelle"},
};

// The members spans bind to the arrays above, whose static storage outlives every row pointer
// collectionOfItem hands out.
constexpr CollectionRow kRows[] = {
    {{1, "trans1"}, kTrans1Members},
    {{224, "func1"}, kFunc1Members},
    {{328, "stdView"}, kStdViewMembers},
};

}  // namespace

const std::span<const CollectionRow> kCollectionRows{kRows};

// A linear scan over the three rows; any other id, including ids of other item kinds, gives null.
const CollectionRow* collectionOfItem(engine::ItemId id) {
  for (const CollectionRow& row : kRows) {
    if (row.collection.id == id) return &row;
  }
  return nullptr;
}

}  // namespace items
