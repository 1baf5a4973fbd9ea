// The event centre's rules: add, remove the last equal listener, trigger on a snapshot.

#include "framework/event_center.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "support/ui_harness.h"

namespace {

// An event is named by a constant, never by a text: a misspelt name in quotes does not compile.
static_assert(!std::is_convertible_v<const char*, EventName>);
static_assert(!std::is_convertible_v<std::string, EventName>);
static_assert(events::GAME_REFRESH.View() == "GAME_REFRESH");

// A listener that writes each call into a shared log, with its name in front, so one comparison
// checks who was called, in what order and with which payload. The log is borrowed and must
// outlive the screen.
struct Screen {
    std::vector<std::string>* log;
    std::string name;
    int refreshed = 0;
    void RefreshData(int cityId) { log->push_back(name + ":" + std::to_string(cityId)); }
    void RefreshFight() { log->push_back(name + ":fight"); }
    // Takes its own listener out while the trigger that called it is still running, which is the
    // case a loop over the live list would get wrong.
    void RemoveSelf() {
        log->push_back(name + ":once");
        EventCenter::GetInstance().RemoveEventListener(events::RefreshFight, this,
                                                       &Screen::RemoveSelf);
    }
    // Adds one more RefreshFight listener on every call, so the list grows with each trigger.
    void AddAnother() {
        log->push_back(name + ":adds");
        EventCenter::GetInstance().AddEventListener(events::RefreshFight, this,
                                                    &Screen::RefreshFight);
    }
};

class Events : public ::testing::Test {
  protected:
    testing_support::UiHarness ui;  // fresh managers for each case
    // Members are initialised in the order they are declared, so the harness above has set up its
    // managers before this reference is taken. Moving it above ui could bind it to an older
    // centre.
    EventCenter& bus = EventCenter::GetInstance();
    std::vector<std::string> log;
};

TEST_F(Events, ListenerAddedTwiceAndRemovedOnceIsStillCalledOnce) {
    Screen map{&log, "map"};
    bus.AddEventListener(events::GAME_REFRESH, &map, &Screen::RefreshData);
    bus.AddEventListener(events::GAME_REFRESH, &map, &Screen::RefreshData);
    // Equal listeners are not merged: two additions give two calls, and one removal below takes
    // away one of them.
    bus.EventTrigger(events::GAME_REFRESH, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"map:7", "map:7"}));
    // Removed by an equal pair built anew, not the one that was added.
    bus.RemoveEventListener(events::GAME_REFRESH, Listener<int>::Of(&map, &Screen::RefreshData));
    log.clear();
    bus.EventTrigger(events::GAME_REFRESH, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"map:0"}));
}

TEST_F(Events, RemovalTakesTheLastEqualListenerAndLeavesTheOthersInOrder) {
    Screen a{&log, "a"}, b{&log, "b"};
    bus.AddEventListener(events::RefreshFight, &a, &Screen::RefreshFight);
    bus.AddEventListener(events::RefreshFight, &b, &Screen::RefreshFight);
    bus.AddEventListener(events::RefreshFight, &a, &Screen::RefreshFight);
    // The list is a, b, a. Taking the last a leaves a, b, while taking the first would leave b, a,
    // which the log would show.
    bus.RemoveEventListener(events::RefreshFight, &a, &Screen::RefreshFight);
    bus.RemoveEventListener(events::RefreshFight, &b, &Screen::AddAnother);  // not equal: nothing
    bus.EventTrigger(events::RefreshFight);
    EXPECT_EQ(log, (std::vector<std::string>{"a:fight", "b:fight"}));
}

TEST_F(Events, ChangesDuringATriggerCountFromTheNextOne) {
    Screen once{&log, "x"}, adder{&log, "y"};
    bus.AddEventListener(events::RefreshFight, &once, &Screen::RemoveSelf);
    bus.AddEventListener(events::RefreshFight, &adder, &Screen::AddAnother);
    bus.EventTrigger(events::RefreshFight);
    // The new y listener is already in the list by the end of this trigger but is not called, as
    // the trigger works on the list as it stood at the start.
    EXPECT_EQ(log, (std::vector<std::string>{"x:once", "y:adds"}));
    log.clear();
    bus.EventTrigger(events::RefreshFight);
    // Now x is gone and the list is y:adds, y:fight. This run adds a second RefreshFight listener,
    // which again stays silent until the next trigger.
    EXPECT_EQ(log, (std::vector<std::string>{"y:adds", "y:fight"}));
}

TEST_F(Events, UnknownNamesAndEmptyEntriesDoNothing) {
    bus.EventTrigger(EventName{"NoSuchEvent"});
    bus.EventTrigger(EventName{"NoSuchEvent"}, 3);
    bus.RemoveEventListener(EventName{"NoSuchEvent"}, Listener<>::Make(this, "x", [] {}));
    // Neither triggering nor removing may create an entry for a name that no one has listened to.
    EXPECT_FALSE(bus.HasEntry(EventName{"NoSuchEvent"}));
    Screen s{&log, "s"};
    bus.AddEventListener(events::Turn, &s, &Screen::RefreshFight);
    bus.RemoveEventListener(events::Turn, &s, &Screen::RefreshFight);
    bus.EventTrigger(events::Turn);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(bus.HasEntry(events::Turn)) << "an entry stays once made";
    EXPECT_EQ(bus.ListenerCount(events::Turn), 0u);
}

TEST_F(Events, ObjectPayloadsAndFreedComponentsAreSkipped) {
    struct Cell : engine::Component {
        std::vector<int>* hits;
        int id = 0;
        // Packs both ids into one number: the touched cell in the hundreds and the listening cell
        // in the units. Board touching itself gives 1 * 100 + 1 = 101, and a call to the other
        // cell would add 102.
        void OnClick(Cell* touched) { hits->push_back(touched->id * 100 + id); }
    };
    std::vector<int> hits;
    auto* board = engine::GameObject::Create("Board", ui.Root())->AddComponent<Cell>();
    board->hits = &hits;
    board->id = 1;
    auto* other = engine::GameObject::Create("Other", ui.Root())->AddComponent<Cell>();
    other->hits = &hits;
    other->id = 2;
    bus.AddEventListener(events::CellOnClick, board, &Cell::OnClick);
    bus.AddEventListener(events::CellOnClick, other, &Cell::OnClick);
    engine::Engine::Get().Destroy(other->Owner());
    // The frame lets the destruction take effect. From here on, other must not be used.
    ui.RunFrames(1);  // freed without removing its listener
    bus.EventTrigger(events::CellOnClick, board);
    EXPECT_EQ(hits, (std::vector<int>{101}));
}

TEST_F(Events, APayloadKindMismatchStopsADebugBuildAndIsIgnoredInRelease) {
    Screen s{&log, "s"};
    bus.AddEventListener(events::GAME_REFRESH, &s, &Screen::RefreshData);
    // In a debug build the statement runs in a child process, so whatever it does to the listeners
    // is lost there. In a release build it runs right here and has to leave the log and the list
    // alone.
    EXPECT_DEBUG_DEATH(bus.EventTrigger(events::GAME_REFRESH), "payload kind");
    EXPECT_DEBUG_DEATH(bus.AddEventListener(events::GAME_REFRESH, &s, &Screen::RefreshFight),
                       "GAME_REFRESH");
    bus.EventTrigger(events::GAME_REFRESH, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"s:5"}));
    // One listener in both kinds of build: the mismatched addition either died with the child
    // process or was refused.
    EXPECT_EQ(bus.ListenerCount(events::GAME_REFRESH), 1u);
}

}  // namespace
