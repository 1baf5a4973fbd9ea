// Counts and totals the monthly turn needs without reading every row.
#include "data/data_service.h"
#include "db/table.h"

namespace {
// The single placeholder takes the asking country, and both users bind it first. With 3 bound, a
// row with country 5 and capture 0 matches, while country 0, country 3 or a nonzero capture does
// not.
constexpr const char* kEnemyFilter = "\"country\" <> 0 and \"country\" <> ? and \"capture\" = 0";
}

int DataService::CountEnemyHero(int county) {
    return static_cast<int>(
        db_->ScalarInt(std::string("select count(*) from \"Hero\" where ") + kEnemyFilter,
                       {db::Int(county)})
            .value_or(0));
}

std::optional<Hero> DataService::GetEnemyHeroAt(int county, int index) {
    // Ordering by country and then id gives each index a fixed place while the rows stay
    // unchanged. Index 0 is the first match, and an index past the last one yields nullopt.
    static const std::string sql = "select " + db::SelectColumns<Hero>() + " from \"Hero\" where " +
                                   kEnemyFilter + " order by \"country\", \"id\" limit 1 offset ?";
    std::optional<Hero> found;
    db_->Query(sql, {db::Int(county), db::Int(index)}, [&](const db::Row& row) {
        Hero h;
        db::ReadRow(row, h);
        found = std::move(h);
    });
    return found;
}

long long DataService::CityHeroSoldiers(int city) {
    // SQL's sum over no rows is null, so coalesce makes a city without matching heroes count as 0.
    return db_
        ->ScalarInt(
            "select coalesce(sum(\"soldiers\"), 0) from \"Hero\" where \"city\" = ? and "
            "\"country\" <> 0 and \"capture\" = 0",
            {db::Int(city)})
        .value_or(0);
}
