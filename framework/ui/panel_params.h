#pragma once
// Handing a value to a panel whose type the caller does not know (it lives in a library above):
// the panel registers a method named after the parameter, taking an int, with the component
// factory, for example Method("actionType", &MenuDialogScript::SetActionType).

#include <string>

class BasePanel;

// Calls the panel's method `param` with `value`; reports on standard error and does nothing
// when the panel has no such method. True when it was called.
bool SetPanelParam(BasePanel& panel, const std::string& param, int value);
