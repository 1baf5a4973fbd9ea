#include "screens/month_end/month_report_dialog.h"

#include <string>
#include <vector>

#include "framework/ui/ui_manager.h"
#include "screens/strategy_dialog.h"

namespace month_end_screen {

month_end::MonthReportRecorder& Recorder() {
    static month_end::MonthReportRecorder recorder;
    return recorder;
}

bool ShowMonthReport(DataService& store) {
    month_end::MonthReportRecorder& recorder = Recorder();
    if (!recorder.InProgress()) {
        // A campaign resumed inside its month's end (a battle left open): the month began before
        // this run, so there is no whole report of it; the next month counts from here instead
        // of taking this month's end for the player's orders.
        recorder.MonthStarted(store);
        return false;
    }
    month_end::MonthReport report = recorder.Finish(store);
    recorder.MonthStarted(store);
    auto king = store.GetKing();
    if (!king) return false;
    // The report is of the month just ended: the calendar has moved on by one.
    int year = king->year, month = king->month - 1;
    if (month < 1) {
        month = 12;
        year -= 1;
    }
    month_end::RecordWarsInChronicle(store, report, year, month);
    std::string text;
    for (const std::string& line : month_end::ReportLines(report, year, month))
        text += (text.empty() ? "" : "\n") + line;
    UIManager::GetInstance().ShowPanel<StrategyDialogScript>(
        "MonthReportDialog", E_UI_Layer::Top,
        [text](StrategyDialogScript* dialog) { dialog->shownText = text; });
    return true;
}

}  // namespace month_end_screen
