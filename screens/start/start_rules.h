#pragma once
// The rules of the start flow that need no screen: the start scene's screen settings, the ruler
// list's vertical names and summary, the campaign row of a new campaign, the slot captions and
// the texts of the introduction and the ending.

#include <string>
#include <vector>

#include "data/records.h"
#include "engine/core/math.h"

class DataService;

namespace start_rules {

constexpr int kTargetFrameRate = 60;

// Drag threshold in pixels: the screen density (dots per inch) over 40, rounded up.
int DragThresholdFor(float dpi);

// A ruler's name written top to bottom: a line feed, then each character followed by a line feed.
std::string VerticalName(const std::string& name);

// The six summary labels of the ruler choice, and the cities whose markers light up.
struct RulerSummary {
    std::string kingName, cityNum, moneyAll, heroNum, populationAll, socialAll;
    std::vector<int> cityIds;
};
RulerSummary SummaryOf(DataService& store, const Hero& ruler);

// The running campaign's row for a chosen ruler: id 1, year 180, month 1, the level; the rest 0
// or absent.
King NewCampaignKing(const Hero& ruler, int level);

// The text of slot label "Text" + n: ruler, level, date.
std::string SlotCaption(const King& row);

// "Language/" + base + "_zh" for language code 1, "_jp" for 3, "_hk" otherwise.
std::string LongTextPath(const std::string& base, int languageCode);
// The unification ending: "endingDate" with the year and the ruler's name, then the resource text.
std::string EndingText(int year, const std::string& rulerName, const std::string& resourceText);

// The age notice of the start panel in the display language: its title ("ageTitle", the same
// name as the button that opens it) and its two points, one per line.
std::string AgeNoticeTitle();
std::string AgeNoticeText();

}  // namespace start_rules
