/*
 * Gives each test a data folder and a package folder of its own and points the static settings of
 * DataFolder and PackagedAssets at them for as long as the test runs. Tests place files there
 * under a plain name and pass the same name to the code under test, which finds it through those
 * settings. Further helpers build tables in old or current shapes and turn a database's
 * definitions and rows into text, so that its state before and after an opening can be compared.
 * The paths can be used only once SetUp has run.
 */
#pragma once
// A private data folder and package for the tests of opening, upgrading and scenario set-up.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_folder.h"
#include "data/data_service.h"
#include "db/table.h"
#include "framework/localization_manager.h"
#include "support/test_db.h"

class SetupTest : public ::testing::Test {
  public:
    void SetUp() override {
        data = std::make_unique<testing_support::TempDir>();
        package = std::make_unique<testing_support::TempDir>();
        DataFolder::SetPath(data->Path());
        PackagedAssets::SetRoots(std::vector<std::string>{package->Path()});
        LocalizationManager::UseText(1, "");
    }
    // The settings are static and outlive the fixture object, so without this the next test in the
    // process would start with this test's folders.
    void TearDown() override {
        PackagedAssets::SetRoots(std::nullopt);
        DataFolder::SetPath("");
    }

    // Replaces what the file held. Binary mode keeps the bytes as given, and the stream is closed
    // on return, so the text can be read back at once.
    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    std::string DataFile(const std::string& name) const { return data->File(name); }
    std::string PackageFile(const std::string& name) const { return package->File(name); }

    // An old-schema table: the columns given, "id" first as the key.
    static void OldTable(db::Database& db, const std::string& name,
                         const std::vector<std::string>& columns, bool autoIncrement = true) {
        // For CityEquip with city and equip this gives an autoincrement id followed by two integer
        // columns, three in all.
        std::string sql = "create table \"" + name + "\"(\n\"id\" integer primary key " +
                          std::string(autoIncrement ? "autoincrement " : "") + "not null ";
        for (const auto& c : columns) {
            // The type follows from the name alone: these four are text, all others integer. A
            // further text column in one of the lists below has to be named here too.
            bool text = c == "name" || c == "round" || c == "path" || c == "kingname";
            sql += ",\n\"" + c + "\" " + (text ? "varchar " : "integer ");
        }
        db.Execute(sql + ")");
    }

    // The current tables the game needs besides the ones a test builds in an old shape.
    static void OtherTables(db::Database& db) {
        db.Execute(db::CreateTableSql<Equip>());
        db.Execute(db::CreateTableSql<Plan>());
        db.Execute(db::CreateTableSql<MessageTask>());
        db.Execute(db::CreateTableSql<ActionTask>());
    }

    // With id 19 columns; the current table also has imgid.
    static std::vector<std::string> HeroColumns19() {
        return {"name",   "country", "city",     "strength", "wit",    "lv",
                "exp",    "arm",     "soldiers", "equip1",   "equip2", "action",
                "leader", "loyal",   "ap",       "capture",  "finder", "charcter"};
    }
    // With id 16 columns; the current table also has chief.
    static std::vector<std::string> CityColumns16() {
        return {"name",     "country", "maxFarming", "farming",       "maxBusiness",
                "business", "loyal",   "safeguard",  "maxPopulation", "population",
                "money",    "food",    "soldiers",   "status",        "round"};
    }
    // With id 9 columns; the current table also has kingname and imgid.
    static std::vector<std::string> KingColumns9() {
        return {"kingid", "country", "year", "month", "action", "model", "over", "path"};
    }

    // Every table's rows as text, in a fixed order: equal digests mean equal contents.
    static std::string Digest(db::Database& db) {
        std::vector<std::string> tables;
        // SQLite lists its own sqlite_sequence here as well once a table uses autoincrement, so
        // the digest also notices a changed id counter.
        db.Query("select name from sqlite_master where type = 'table' order by name", {},
                 [&](const db::Row& r) { tables.push_back(r.GetText(0).value_or("")); });
        std::string out;
        for (const auto& t : tables) {
            out += "[" + t + "]\n";
            db.Query("select * from " + db::Quote(t) + " order by rowid", {},
                     [&](const db::Row& r) {
                         // A null is written as a word and an empty text as nothing, so they stay
                         // apart: 1 and null give "1|NULL|", 1 and an empty text "1||".
                         for (int c = 0; c < r.ColumnCount(); ++c)
                             out += (r.IsNull(c) ? "NULL" : r.GetText(c).value_or("")) + "|";
                         out += "\n";
                     });
        }
        return out;
    }
    // The table definitions.
    static std::string Schema(db::Database& db) {
        std::string out;
        // Indexes are left out, so adding one does not change the result.
        db.Query("select sql from sqlite_master where type = 'table' order by name", {},
                 [&](const db::Row& r) { out += r.GetText(0).value_or("") + ";\n"; });
        return out;
    }

    std::unique_ptr<testing_support::TempDir> data;
    std::unique_ptr<testing_support::TempDir> package;
};
