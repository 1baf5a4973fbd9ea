/*
 * Logs a failed lookup, telling a missing resource from one of another kind.
 */
#include "framework/res_mgr.h"

#include "engine/core/log.h"

void ResMgr::ReportMissing(const std::string& name, bool wrongKind) {
    engine::LogWarning(wrongKind ? "resource " + name + " is not of the kind asked for"
                                 : "resource not found: " + name);
}
