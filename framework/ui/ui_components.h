#pragma once
// Registers the panel scripts of this folder under their names for layout files. Idempotent.

void RegisterUiComponents();
