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
// The layout's canvas, portrait.
inline const engine::Vec2 kLayoutCanvas{1080, 1920};

// Drag threshold in pixels: the screen density (dots per inch) over 40, rounded up.
int DragThresholdFor(float dpi);
// A screen whose height over its width is below 1.7 makes the canvas match the screen height.
bool MatchesHeight(int screenWidth, int screenHeight);
// The canvas for a screen: the layout's own (1080 x 1920) unless the canvas matches the height,
// when it keeps 1920 units of height and widens with the screen, up to three quarters of its
// height (wider screens are letterboxed, so the portrait layouts are never spread out flat).
engine::Vec2 CanvasFor(int screenWidth, int screenHeight);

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
// The unification ending: "公元" + year + "年，" + the ruler's name + the resource text.
std::string EndingText(int year, const std::string& rulerName, const std::string& resourceText);

// The age notice of the start panel (title and its two points).
inline constexpr const char* kAgeNoticeTitle = "适龄提示";
inline constexpr const char* kAgeNoticeText =
    "1. 本游戏适合12岁以上的玩家；未成年人请在家长的陪同和指导下游戏，合理安排游戏时间。\n"
    "2. 本游戏没有任何付费内容，游戏中不会向玩家收取任何费用。";

}  // namespace start_rules
