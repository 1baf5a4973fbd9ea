// The write-ahead log stays small over a long campaign: a small free space must not fill up with
// log after a few dozen months, and closing the game leaves none behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "campaign/ai_manager.h"
#include "campaign/chronicle.h"
#include "data/data_folder.h"
#include "data/data_service.h"
#include "framework/localization_manager.h"
#include "support/test_db.h"

namespace {

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

TEST(WriteAheadLog, StaysBoundedOverTenYearsOfTheShippedScenario) {
    testing_support::TempDir dir;
    DataFolder::SetPath(dir.Path());
    PackagedAssets::SetRoots(std::nullopt);
    LocalizationManager::UseText(1, "");
    std::string logPath;
    {
        auto store = DataService::Open(DataService::kDatabaseName);
        Rng rng(20240607);
        store->CopyTable(2, rng);
        King king;
        king.id = 1;
        king.country = -1;  // nobody's: every kingdom is the computer's
        king.year = 180;
        king.month = 1;
        king.model = 2;
        store->CreateKingDB(king);

        std::string path = DataFolder::File(DataService::kDatabaseName);
        std::uintmax_t worstLog = 0, databaseAtWorst = 1;
        for (int month = 0; month < 120; ++month) {
            AIManager(*store, rng).DoRun();
            MoveAllPendingMessagesToChronicle(*store);
            std::uintmax_t log = SizeOf(path + "-wal");
            if (log > worstLog) {
                worstLog = log;
                databaseAtWorst = std::max<std::uintmax_t>(1, SizeOf(path));
            }
        }
        std::uintmax_t database = SizeOf(path);
        std::printf(
            "after 120 months: database %ju bytes, log %ju bytes, largest log %ju bytes "
            "(%.1f times the database)\n",
            database, SizeOf(path + "-wal"), worstLog,
            static_cast<double>(worstLog) / static_cast<double>(databaseAtWorst));
        // The log is checkpointed every few months (a month syncs it once and does not copy it
        // back itself): it never holds more than the database's size and the log limit.
        EXPECT_LE(worstLog, database + 512 * 1024);
        logPath = path + "-wal";
    }
    // Closing the store copies the log back and removes it: nothing is left beside the file.
    EXPECT_EQ(SizeOf(logPath), 0u);
    DataFolder::SetPath("");
}

}  // namespace
