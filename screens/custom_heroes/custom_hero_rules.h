#pragma once
// The rules of the user-created heroes that need no screen: the keyboard's six pages, typing a
// name, the creation dialog's fields and slider ranges, and storing a new hero.

#include <string>
#include <vector>

#include "data/records.h"
#include "framework/random.h"

class DataService;

namespace custom_heroes {

constexpr int kMaxNameLength = 5;  // characters
constexpr int kMaxCustomRulers = 13;
constexpr int kPageCount = 6;
constexpr int kKeysPerPage = 45;
constexpr int kMaxPortrait = 295;  // a random portrait is 1 to 295

// The keyboard pages are the texts name1 to name6, 45 characters each written together; the
// Traditional Chinese and Japanese players get the same keys in their own forms. The characters of
// page p in the display language: name2 to name6 for p = 1 to 5, name1 for any other value.
std::vector<std::string> PageCharacters(int page);
// The page after `point`: 0 after 5.
int NextPage(int point);

// A key typed into a name: appended while the name has at most 4 characters.
std::string TypeKey(const std::string& name, const std::string& key);
// The name without its last character.
std::string BackSpace(const std::string& name);

// A uniform portrait number from 1 to 295.
int RandomPortrait(Rng& rng);

// The creation dialog's fields, with their starting values.
struct Draft {
    int imageId = 1;
    std::string heroName;
    int strength = 10;
    int wit = 10;
    int loyal = 1;
    int ap = 1;
    int soloer = 0;  // soldiers
    int arm = 1;
    int leader = 0;
};

// Slider ranges: strength, wit, loyalty and action points 1 to 100; soldiers from 0 up to what a
// hero of level 1 with this strength and wit may lead ((strength + 10 + wit) x 10, 2100 at most).
struct Range {
    float min, max;
};
inline constexpr Range kStrengthRange{1, 100};
inline constexpr Range kWitRange{1, 100};
inline constexpr Range kLoyalRange{1, 100};
inline constexpr Range kApRange{1, 100};
int SoldierLimit(int strength, int wit);

// The arm and ruler toggles by object name: "Toggle1" to "Toggle6" set the arm, "LeaderToggle1"
// makes a follower, "LeaderToggle2" a ruler. False for any other name.
bool ApplyToggle(Draft& draft, const std::string& toggleName);

// The text key of an arm's name ("str28" to "str33"), or "" for another value.
std::string ArmKey(int arm);

// Storing the hero once the host granted the reward. A fourteenth ruler is refused ("str248");
// an empty name too ("str229"). Otherwise the hero is stored with lv 1, action 1 and a random
// charcter 0 to 4, in no campaign, and "str227" is the toast.
struct AddOutcome {
    bool done = false;
    std::string toastKey;
    HeroCustom hero;
};
AddOutcome AddHero(DataService& store, const Draft& draft, Rng& rng);

}  // namespace custom_heroes
