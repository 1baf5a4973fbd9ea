#pragma once
// Registers the start flow's and the custom heroes' scripts under their names, with the methods
// that layouts bind and the host calls by name. Idempotent.

void RegisterStartFlowComponents();
