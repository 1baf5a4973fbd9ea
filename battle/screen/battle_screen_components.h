#pragma once
// Registers the battle screen's components under their names for layout files, and its
// templates in the panel catalogue. Idempotent.

void RegisterBattleScreenComponents();
