// The start panel headless: its buttons by name.
#include "ui_fixture.h"

namespace {

TEST_F(StartFlowUi, TheStartPanelShowsItsButtons) {
    BuildScene();
    for (const char* name : {"StartBtn", "RestartBtn", "HeroBtn", "PriviceBtn", "TipBtn"})
        EXPECT_TRUE(ui->IsShown(name)) << name;
    EXPECT_FALSE(ui->IsShown("LoginOutBtn"));  // the test host has no accounts
    EXPECT_EQ(ui->TextOf("StartBtn"), "新的征程");
}

}  // namespace
