/*
 * Checks the database layer against in-memory SQLite databases: the SQL made from a record's field
 * table, the upgrade of an existing table, prepared statements, nested transactions and keyed
 * operations. A record type supplies its table name and columns through Fields(), and the
 * templates db::CreateTable, db::Insert, db::FindByKey, db::Update and db::Delete work from that.
 * CreateTable has to run on a connection before rows of that type are stored, and each test that
 * needs a connection opens its own, so no rows pass between tests.
 */
#include <gtest/gtest.h>

#include "data/records.h"
#include "db/database.h"
#include "db/table.h"

namespace {

TEST(SchemaText, HeroTableIsEmittedExactly) {
    // The comparison is byte for byte, including the space before each comma and the closing
    // bracket, so a change in spacing alone fails here.
    const std::string expected =
        "create table if not exists \"Hero\"(\n"
        "\"id\" integer primary key autoincrement not null ,\n"
        "\"name\" varchar ,\n\"country\" integer ,\n\"city\" integer ,\n"
        "\"strength\" integer ,\n\"wit\" integer ,\n\"lv\" integer ,\n\"exp\" integer ,\n"
        "\"arm\" integer ,\n\"soldiers\" integer ,\n\"equip1\" integer ,\n\"equip2\" integer ,\n"
        "\"action\" integer ,\n\"leader\" integer ,\n\"loyal\" integer ,\n\"ap\" integer ,\n"
        "\"capture\" integer ,\n\"finder\" integer ,\n\"charcter\" integer ,\n"
        "\"imgid\" integer )";
    EXPECT_EQ(db::CreateTableSql<Hero>(), expected);
}

TEST(SchemaText, KingKeyIsNotAutoIncremented) {
    const std::string expected =
        "create table if not exists \"King\"(\n"
        "\"id\" integer primary key not null ,\n"
        "\"kingid\" integer ,\n\"country\" integer ,\n\"year\" integer ,\n\"month\" integer ,\n"
        "\"action\" integer ,\n\"model\" integer ,\n\"over\" integer ,\n\"path\" varchar ,\n"
        "\"kingname\" varchar ,\n\"imgid\" integer )";
    EXPECT_EQ(db::CreateTableSql<King>(), expected);
}

TEST(SchemaText, DerivedTablesShareTheHeroColumns) {
    std::string hero = db::CreateTableSql<Hero>();
    std::string custom = db::CreateTableSql<HeroCustom>();
    // Cutting both texts at the first bracket drops the table name, the one part that may differ,
    // and leaves the column lists to be compared whole.
    EXPECT_EQ(custom.substr(custom.find('(')), hero.substr(hero.find('(')));
    EXPECT_NE(custom.find("\"HeroCustom\""), std::string::npos);
}

TEST(CreateTable, AddsMissingColumnsToAnExistingTable) {
    db::Database conn(":memory:");
    conn.Execute(
        "create table \"Equip\"(\"id\" integer primary key autoincrement not null, \"name\" "
        "varchar)");
    conn.Execute("insert into \"Equip\"(\"name\") values ('Green Dragon')");
    auto added = db::CreateTable<Equip>(conn);
    // The new columns are reported in field order, and only those the table lacked: id and name
    // were there already.
    EXPECT_EQ(added, (std::vector<std::string>{"type", "add", "pecent"}));
    auto cols = db::TableInfo(conn, "Equip");
    // Two old columns plus three added ones make five. Added columns go at the end, so the order
    // is id, name, type, add, pecent and index 3 is add.
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[3].name, "add");
    auto e = db::FindByKey<Equip>(conn, 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, "Green Dragon");
    // The row was stored before the type column existed, and it still reads back, with the integer
    // at 0.
    EXPECT_EQ(e->type, 0);
    // Creating it again changes nothing.
    EXPECT_TRUE(db::CreateTable<Equip>(conn).empty());
}

TEST(Statements, BadSqlRaisesSqliteMessage) {
    db::Database conn(":memory:");
    try {
        conn.Execute("select * from \"NoSuchTable\"");
        FAIL() << "expected an error";
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find("no such table"), std::string::npos) << e.what();
    }
    EXPECT_THROW(conn.Run("insert into nowhere values (?)", {db::Int(1)}), db::Error);
}

TEST(Statements, PreparedStatementsAreReused) {
    db::Database conn(":memory:");
    db::CreateTable<Equip>(conn);
    // Counted after the table is made, so that statements prepared for creating it stay out of the
    // difference.
    auto before = conn.PreparedCount();
    for (int i = 0; i < 20; ++i) {
        Equip e;
        e.name = "e" + std::to_string(i);
        db::Insert(conn, e);
        (void)db::FindByKey<Equip>(conn, e.id);
    }
    // Twenty inserts and twenty lookups differ only in their bound values, so they share one
    // insert and one select statement. A value written into the SQL text would raise this count
    // with each turn.
    EXPECT_EQ(conn.PreparedCount() - before, 2u);
}

TEST(Transactions, UncommittedWorkIsRolledBackAndNestingWorks) {
    db::Database conn(":memory:");
    db::CreateTable<Equip>(conn);
    {
        db::Transaction outer(conn);
        Equip a;
        db::Insert(conn, a);
        {
            // The inner transaction ends without Commit, which undoes b alone; a belongs to the
            // outer one and is kept by its Commit, so one row remains.
            db::Transaction inner(conn);
            Equip b;
            db::Insert(conn, b);
        }  // inner rolled back
        outer.Commit();
    }
    EXPECT_EQ(conn.ScalarInt("select count(*) from \"Equip\""), 1);
    {
        // With no Commit at all, leaving the scope undoes the insert. The count stays at 1 and the
        // connection is free for a new transaction.
        db::Transaction tx(conn);
        Equip c;
        db::Insert(conn, c);
    }
    EXPECT_EQ(conn.ScalarInt("select count(*) from \"Equip\""), 1);
    EXPECT_FALSE(conn.InTransaction());
}

// A record type whose table has no key: rows can be added, but nothing can be found, rewritten
// or deleted by a key it does not have.
struct Note {
    int page = 0;
    std::optional<std::string> text;
    static const db::FieldTable<Note>& Fields() {
        // A function-local static, so the table is built on the first call and the returned
        // reference stays valid afterwards.
        static const db::FieldTable<Note> t{
            "Note", {db::IntField("page", &Note::page), db::TextField("text", &Note::text)}};
        return t;
    }
};

TEST(Statements, ARecordWithoutAKeyIsRefusedByKeyedOperations) {
    db::Database conn(":memory:");
    db::CreateTable<Note>(conn);
    Note n;
    n.page = 3;
    n.text = "first";
    EXPECT_EQ(db::Insert(conn, n), 1);  // the row number, as there is no key to return
    n.text = "second";
    // Turns the outcome of an operation into text. If nothing is thrown it gives "no error", which
    // fails the search below instead of passing unnoticed.
    auto refusedWith = [](auto op) {
        try {
            op();
        } catch (const db::Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    for (const std::string& what :
         {refusedWith([&] { db::Update(conn, n); }), refusedWith([&] { db::Delete(conn, n); }),
          refusedWith([&] { (void)db::FindByKey<Note>(conn, 1); })}) {
        EXPECT_NE(what.find("\"Note\" has no key"), std::string::npos) << what;
    }
    // Still 'first': the refused Update did not write 'second', and the refused Delete did not
    // remove the row.
    EXPECT_EQ(conn.ScalarInt("select count(*) from \"Note\" where \"text\" = 'first'"), 1);
}

}  // namespace
