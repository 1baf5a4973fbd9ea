/*
 * Forwards a value by method name through the component factory, so the caller needs only the
 * BasePanel type; a failed invocation becomes a warning and false.
 */
#include "framework/ui/panel_params.h"

#include "engine/core/component_factory.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/ui/base_panel.h"

bool SetPanelParam(BasePanel& panel, const std::string& param, int value) {
    if (engine::ComponentFactory::Instance().Invoke(panel, param, engine::Arg::Int(value)))
        return true;
    engine::LogWarning("panel '" + panel.Owner()->Name() + "' takes no parameter '" + param + "'");
    return false;
}
