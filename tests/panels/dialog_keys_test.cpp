// Escape and Enter on the topmost dialog, through the real panel manager and key dispatch.

#include "framework/ui/dialog_keys.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "framework/ui/action_detial_dialog.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/toast_mgr.h"
#include "panels/panel_fixture.h"

namespace {

// Drives dialog_keys::HandleKey with simulated key presses and checks the outcome through three
// counters and the panel manager. The fixture registers a key listener that passes every event to
// HandleKey, along with a callback that counts requests to leave. Each test opens dialogs on the
// Top layer, presses keys, then runs the harness long enough for a close to finish before looking
// the panel up again.
class DialogKeysTest : public panels_test::PanelFixture {
  protected:
    DialogKeysTest() {
        listener =
            engine::Engine::Get().Events().AddKeyListener([this](const engine::InputEvent& e) {
                return dialog_keys::HandleKey(e, [this] { ++askedToLeave; });
            });
    }
    // Runs before the base fixture and the harness are torn down, so the lambda holding this never
    // outlives the counters it writes to.
    ~DialogKeysTest() override { engine::Engine::Get().Events().RemoveKeyListener(listener); }

    CheckingDialogScript* Confirm() {
        return Open<CheckingDialogScript>("CheckingDialog", E_UI_Layer::Top,
                                          [this](CheckingDialogScript* d) {
                                              d->SetContent("确定吗？");
                                              // Captures d by value, because the click runs long
                                              // after this setup callback and its parameter are
                                              // gone.
                                              d->SetOKOnClickListener([this, d] {
                                                  ++oks;
                                                  d->Close();
                                              });
                                              d->SetCancelOnClickListener([this, d] {
                                                  ++cancels;
                                                  d->Close();
                                              });
                                          });
    }

    int listener = 0;
    // GoogleTest builds a new fixture for each test, so these start at 0 but add up within one
    // test.
    int askedToLeave = 0, oks = 0, cancels = 0;
};

TEST_F(DialogKeysTest, EscapeCancelsAndEnterConfirms) {
    ASSERT_TRUE(Confirm());
    ui.PressKey(engine::Key::Escape);
    ui.RunSeconds(1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 0);
    EXPECT_FALSE(Panel<CheckingDialogScript>("CheckingDialog"));

    ASSERT_TRUE(Confirm());
    ui.PressKey(engine::Key::Enter);
    ui.RunSeconds(1);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(askedToLeave, 0);
}

TEST_F(DialogKeysTest, EscapeClosesADialogWithACloseControl) {
    ASSERT_TRUE(Open<DialogScript>("StrategyDialog", E_UI_Layer::Top));
    ui.PressKey(engine::Key::Escape);
    ui.RunSeconds(1);
    EXPECT_FALSE(Panel<DialogScript>("StrategyDialog"));
    EXPECT_EQ(askedToLeave, 0);
    // Enter on a dialog without an OK button does nothing.
    ASSERT_TRUE(Open<DialogScript>("StrategyDialog", E_UI_Layer::Top));
    ui.PressKey(engine::Key::Enter);
    ui.RunSeconds(1);
    EXPECT_TRUE(Panel<DialogScript>("StrategyDialog"));
}

TEST_F(DialogKeysTest, KeysPressedWhileADialogClosesStayWithIt) {
    ASSERT_TRUE(Open<DialogScript>("StrategyDialog", E_UI_Layer::Top));
    // No frame runs between the two presses, so the second arrives while the dialog is still
    // closing; if it fell through, askedToLeave would be 1.
    ui.PressKey(engine::Key::Escape);
    ui.PressKey(engine::Key::Escape);  // a double press, before it has closed
    ui.RunSeconds(1);
    EXPECT_FALSE(Panel<DialogScript>("StrategyDialog"));
    EXPECT_EQ(askedToLeave, 0);

    // A second Enter on a closing question confirms nothing beneath it.
    ASSERT_TRUE(Confirm());
    // Opened after the question on the same layer, so it takes the Escape; an Enter that slipped
    // past it would press the question's OK and make oks 1.
    ASSERT_TRUE(Open<DialogScript>("StrategyDialog", E_UI_Layer::Top));
    ui.PressKey(engine::Key::Escape);
    ui.PressKey(engine::Key::Enter);
    ui.RunSeconds(1);
    EXPECT_EQ(oks, 0);
    EXPECT_TRUE(Panel<CheckingDialogScript>("CheckingDialog"));
}

TEST_F(DialogKeysTest, EscapeWithNoDialogAsksBeforeLeaving) {
    ui.PressKey(engine::Key::Escape);
    EXPECT_EQ(askedToLeave, 1);
    // A toast is no dialog to close.
    ToastMgr::GetInstance().ShowToast("x");
    ui.RunFrames(3);
    ui.PressKey(engine::Key::Escape);
    // The count carries on from 1; a toast mistaken for a dialog would swallow the key and leave
    // it there.
    EXPECT_EQ(askedToLeave, 2);
}

}  // namespace
