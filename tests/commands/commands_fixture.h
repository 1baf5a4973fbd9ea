#pragma once
// The map fixture's campaign with helpers for the command dialogs: open one, tap its rows
// through real hit testing, read its rows and the toasts on screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/action_dialog.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/text.h"
#include "framework/ui/toast_mgr.h"
#include "screens/map_fixture.h"

namespace commands_test {

class CommandsFixture : public screens_test::MapFixture {
  protected:
    // Opens a hero action dialog on `city` with `code` and waits until its rows are loaded.
    ActionDialogScript* OpenAction(int code, int city, const std::string& panel = "ActionDialog") {
        UI().ShowPanel<ActionDialogScript>(panel, "ActionDialog", E_UI_Layer::Top,
                                           [code, city](ActionDialogScript* d) {
                                               d->ActionType = code;
                                               d->initData(city);
                                           });
        WaitForRows(panel);
        return Panel<ActionDialogScript>(panel);
    }
    void WaitForRows(const std::string& panel = "ActionDialog") {
        ui.RunUntil([&] {
            auto* d = Panel<ActionDialogScript>(panel);
            return d && d->Count != 100;
        });
        ui.RunFrames(2);
    }
    // A touch at the centre of the row showing `index`.
    void TapRow(ActionDialogScript* d, int index) {
        ui.Engine().UpdateLayout();
        engine::GameObject* row = d->Scroll->RowAt(index);
        ASSERT_NE(row, nullptr) << "row " << index << " is not in view";
        ui.Tap(row->CanvasCenter());
    }
    static std::vector<std::string> Rows(const ActionDialogScript* d) {
        std::vector<std::string> names;
        for (const HeroDetial& r : d->heroDetials) names.push_back(r.hero.name.value_or(""));
        return names;
    }
    // The texts of the toasts on screen, oldest first.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (engine::GameObject* o : UI().GetLayerFather(E_UI_Layer::Top)->Children())
            if (o->ActiveInHierarchy() && o->GetComponent<ToastScript>())
                out.push_back(o->GetComponentInChildren<engine::Text>(true)->GetText());
        return out;
    }
    // Lets the toasts on screen go back to their pool.
    void ClearToasts() { ui.RunSeconds(ToastScript::kShowSeconds + 0.2); }

    Hero AddAble(const std::string& name, int city, int strength) {
        Hero h = AddHero(name, 1, city, 0);
        h.strength = strength;
        store->UpdateHero(h);
        return h;
    }
    void SetStrength(const std::string& name, int strength) {
        Hero h = HeroNamed(name);
        h.strength = strength;
        store->UpdateHero(h);
    }
};

}  // namespace commands_test
