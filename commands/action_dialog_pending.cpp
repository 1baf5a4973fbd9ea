// Orders of the hero action dialog whose commands are not in the game yet: a tap tells the
// player so. Each definition leaves this file when its order's own file defines it.

#include "commands/action_dialog.h"
#include "commands/order_panels.h"

void ActionDialogScript::Change(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Conscription(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Allocation(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Unload(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::OnEquip(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::ActionDrop(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Move(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Transport(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Battle(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Sescue(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Drop(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Exile(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Kill(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Investigate(int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::Discord(int, int) {
    commands::ShowNotAvailable();
}
void ActionDialogScript::OnSescure() {}
void ActionDialogScript::OnSescureFail() {}
