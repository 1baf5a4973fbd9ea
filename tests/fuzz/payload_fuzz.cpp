// A task payload: Data, EnemyData, Transport, a whole Hero, or the battle record with pieces.
// Whatever is read back must write out and read in again as the same thing.
#include <cstdint>
#include <string>

#include "campaign/task_mgr.h"
#include "fuzz_check.h"

// Feeds the same text to five readers in turn, each inside its own Refused call, so a JsonError
// from one reader still leaves the later ones to run. A text that a reader accepts is written out
// and read again within the same call, and the two readings are then compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Refused<db::JsonError>([&] {
        auto d = TaskMgr::DataFromText(text);
        FUZZ_CHECK(TaskMgr::DataFromText(TaskMgr::ToJsonText(d)) == d);
    });
    Refused<db::JsonError>([&] {
        auto e = TaskMgr::EnemyDataFromText(text);
        FUZZ_CHECK(TaskMgr::EnemyDataFromText(TaskMgr::ToJsonText(e)) == e);
    });
    Refused<db::JsonError>([&] {
        auto t = TaskMgr::TransportFromText(text);
        FUZZ_CHECK(TaskMgr::TransportFromText(TaskMgr::ToJsonText(t)) == t);
    });
    Refused<db::JsonError>([&] {
        Hero h = TaskMgr::HeroFromText(text);
        // Compares the two heroes through their JSON form, where the three readers above compare
        // the values themselves with ==.
        FUZZ_CHECK(db::ToJson(TaskMgr::HeroFromText(TaskMgr::ToJsonText(h))) == db::ToJson(h));
    });
    Refused<db::JsonError>([&] {
        BattleData b = BattleDataFromText(text);
        BattleData again = BattleDataFromText(ToJsonText(b));
        // Compares field by field, so a field added to BattleData is covered only once it is named
        // here.
        FUZZ_CHECK(again.DayNum == b.DayNum && again.deffBattle == b.deffBattle);
        FUZZ_CHECK(again.attHeroId == b.attHeroId && again.deffHeroId == b.deffHeroId);
        FUZZ_CHECK(again.attFood == b.attFood && again.deffFood == b.deffFood);
        FUZZ_CHECK(again.attCityId == b.attCityId && again.deffCityId == b.deffCityId);
        FUZZ_CHECK(again.myPieces == b.myPieces && again.oppPieces == b.oppPieces &&
                   again.diePieces == b.diePieces);
    });
    return 0;
}
