#pragma once
// A small campaign for the command rules: the player (kingdom 1) holds 襄平 (1) and 北平 (2);
// kingdom 2 holds 蓟 (3), next to 北平; 南皮 (4), unowned, borders 蓟 and 北平; kingdom 3 holds
// 巨鹿 (5), far away. Texts "strN" read "<N>".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/campaign_fixture.h"
#include "campaign/task_mgr.h"
#include "commands/rules/command_result.h"
#include "framework/localization_manager.h"

class CommandTest : public CampaignTest {
  public:
    void SetUp() override {
        CampaignTest::SetUp();
        xiangping = AddCity("襄平", kPlayer, "2");
        beiping = AddCity("北平", kPlayer, "1,3,4");
        ji = AddCity("蓟", 2, "2,4");
        nanpi = AddCity("南皮", 0, "2,3");
        julu = AddCity("巨鹿", 3, "");
    }

    static std::string Said(const commands::CommandResult& r) {
        if (!r.textKey.empty()) return LocalizationManager::GetInstance().Text(r.textKey);
        return r.text;
    }
    std::vector<ActionTask> Tasks() { return store->GetActionTask(); }

    int xiangping = 0, beiping = 0, ji = 0, nanpi = 0, julu = 0;
};
