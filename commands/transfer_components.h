#pragma once
// Registers the city marker and the amount, transport, map and equipment dialogs with the
// component factory (with their panel parameters) and with the panel catalogue.

void RegisterTransferComponents();
