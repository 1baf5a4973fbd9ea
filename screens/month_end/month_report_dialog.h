#pragma once
// The month's report at the end of the month-end chain: the figures come from the month-end
// rules' recorder (month_end/month_report.h), which this program keeps in memory from the
// month's start to the chain's end; the panel "MonthReportDialog" shows its lines.

#include "data/data_service.h"
#include "month_end/month_report.h"

namespace month_end_screen {

// The running program's recorder.
month_end::MonthReportRecorder& Recorder();

// When the month in progress has ended: its report written into the chronicle (the player's own
// wars) and shown; then the next month is recorded. False when no month was in progress.
bool ShowMonthReport(DataService& store);

}  // namespace month_end_screen
