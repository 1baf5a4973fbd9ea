#pragma once
// Registers the command dialogs' scripts with the component factory and their templates with the
// panel catalogue. Idempotent; called by RegisterScreenComponents.

void RegisterCommandComponents();
