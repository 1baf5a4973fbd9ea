#pragma once
// Every event of the event centre, by name. The centre takes only an EventName, and an EventName
// is made only explicitly, so a call names one of the constants below and a misspelt one does not
// compile. A new event gets its constant here, with its payload. The identifiers are the events'
// own names, so they read the same in the code, the docs and the logs.

#include <string_view>

class EventName {
  public:
    explicit constexpr EventName(const char* name) : name_(name) {}
    constexpr std::string_view View() const { return name_; }
    const char* c_str() const { return name_; }

  private:
    const char* name_;
};

namespace events {

// The map and what shows a city: redraw (payload int: the city, 0 for all).
inline constexpr EventName GAME_REFRESH{"GAME_REFRESH"};
// The month's end chain: run its next step (no payload).
inline constexpr EventName RefreshFight{"RefreshFight"};
// The hero action dialog: a hero has acted and leaves the list (payload Hero).
inline constexpr EventName ActionDialogRemoveHero{"ActionDialogRemoveHero"};
// The hero action dialog: redraw its list (no payload).
inline constexpr EventName ActionDialogRefresh{"ActionDialogRefresh"};
// The command menu: close (no payload).
inline constexpr EventName MenuDialogClose{"MenuDialogClose"};
// The custom hero list: redraw (no payload).
inline constexpr EventName CustomHeroDialogRefresh{"CustomHeroDialogRefresh"};
// The kingdom choice of a new campaign: a ruler's toggle was chosen (payload int: its index).
inline constexpr EventName KingButtinSelect{"KingButtinSelect"};
// The battle screen: the player ends his phase (no payload).
inline constexpr EventName Turn{"Turn"};
// The battle screen: the player gives the battle up (no payload).
inline constexpr EventName GameOver{"GameOver"};
// The battle screen: the new day's animation has ended (no payload).
inline constexpr EventName DayAnimCompleted{"DayAnimCompleted"};
// The battle board: a cell was tapped (payload CellScript*).
inline constexpr EventName CellOnClick{"CellOnClick"};
// The battle board: a piece was tapped (payload PieceScript*).
inline constexpr EventName PieceOnClick{"PieceOnClick"};
// The battle board: an attack's animation has ended (payload AttackPiece).
inline constexpr EventName AttackCompleted{"AttackCompleted"};

}  // namespace events
