// Stratagems are listed by their id's name in the display language, not by the database's
// Simplified copy.

#include <gtest/gtest.h>

#include "battle/screen/battle_dialogs.h"
#include "framework/localization_manager.h"
#include "support/test_db.h"

namespace {

Plan Named(int id, const char* name) {
    Plan p;
    p.id = id;
    p.name = name;
    return p;
}

TEST(PlanNames, ShownInTheDisplayLanguageByIdAndTheRecordNameOtherwise) {
    struct Case {
        int language;
        int id;
        const char* record;
        const char* shown;
    };
    // Ids 3, 13 and 26 come back in the language asked for; 0 and 99 have no such name, so the
    // record's own one is shown even in language 3.
    for (const Case& c :
         {Case{1, 3, "火计", "火计"}, Case{0, 3, "火计", "火計"}, Case{3, 3, "火计", "火計"},
          Case{3, 13, "决堤", "決壊"}, Case{0, 26, "冲阵", "衝陣"}, Case{3, 0, "调查", "调查"},
          Case{3, 99, "新计", "新计"}}) {
        SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.id));
        testing_support::UseShippedTexts(c.language);
        EXPECT_EQ(PlanDialogScript::ShownName(Named(c.id, c.record)), c.shown);
    }
    // The texts are static state that outlives the test, so the last case's language would
    // otherwise leak into later tests.
    LocalizationManager::Reset();
}

}  // namespace
