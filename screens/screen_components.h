#pragma once
// Registers the components of the screens (and of the layers below) under their names for
// layout files, and their templates in the panel catalogue. Idempotent.

void RegisterScreenComponents();
