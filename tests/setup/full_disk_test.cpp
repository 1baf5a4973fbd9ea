// A first start on a disk with little room left: the start fails saying so, leaves no half-made
// database behind, and once there is room the next start makes it whole.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "setup_fixture.h"

namespace {

namespace fs = std::filesystem;

class FirstStart : public SetupTest {
  public:
    // A package like the shipped one: the tables a new campaign starts from and the stratagem
    // catalogue, a few dozen kilobytes.
    void MakePackage() {
        db::Database packaged(PackageFile(DataService::kDatabaseName));
        db::Transaction tx(packaged);
        db::CreateTable<King>(packaged);
        db::CreateTable<Plan>(packaged);
        db::CreateTable<CityEquip>(packaged);
        db::CreateTable<MessageTask>(packaged);
        db::CreateTable<ActionTask>(packaged);
        for (int i = 0; i < 400; ++i)
            packaged.Execute("insert into \"Plan\"(\"name\",\"herotype\") values ('Plan " +
                             std::to_string(i) + " " + std::string(60, 'x') + "', 1)");
        tx.Commit();
    }

    // The first start in a child that may write at most `limit` bytes into any file (as on a
    // disk with that much room): its exit status (0 started, 1 refused) and what it said.
    std::pair<int, std::string> StartWithRoom(rlim_t limit) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return {-1, "no pipe"};
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            ::dup2(pipeFds[1], 2);       // a pipe: the limit is for files
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
            rlimit room{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &room);
            try {
                auto store = DataService::Open(DataService::kDatabaseName);
                _exit(0);
            } catch (const StoreError& e) {
                std::fprintf(stderr, "%s\n", e.what());
                _exit(1);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "other: %s\n", e.what());
                _exit(2);
            }
        }
        ::close(pipeFds[1]);
        std::string said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status), said};
    }

    std::set<std::string> DataFiles() {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(data->Path()))
            names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(FirstStart, OnAFullDiskNothingHalfMadeIsLeftAndTheNextStartSucceeds) {
    MakePackage();
    const auto packageSize = fs::file_size(PackageFile(DataService::kDatabaseName));
    ASSERT_GT(packageSize, 24u * 1024u);
    for (rlim_t room : {rlim_t{0}, rlim_t{512}, rlim_t{4096}, rlim_t{8192}, rlim_t{24 * 1024},
                        rlim_t{packageSize - 1}, rlim_t{packageSize}, rlim_t{4 * packageSize}}) {
        SCOPED_TRACE("room " + std::to_string(room));
        for (const auto& e : fs::directory_iterator(data->Path())) fs::remove_all(e.path());
        auto [status, said] = StartWithRoom(room);
        if (status == 0) {
            // Started: the database is whole.
            EXPECT_TRUE(DataFiles().count(DataService::kDatabaseName));
        } else {
            EXPECT_EQ(status, 1) << said;
            EXPECT_EQ(DataFiles(), std::set<std::string>{}) << "something half-made is left";
            EXPECT_NE(said.find(DataService::kDatabaseName), std::string::npos) << said;
            EXPECT_EQ(said.find("not found"), std::string::npos) << said;
        }
        // Room again: the start that follows has the whole database, the package's rows too.
        auto store = DataService::Open(DataService::kDatabaseName);
        EXPECT_EQ(DataService::SchemaFault(store->Db()), std::nullopt);
        EXPECT_EQ(store->GetPlan(1).size(), 400u);
    }
}

// What an earlier version left after such a start, a database without a single table, is made
// anew; a database with tables is never replaced.
TEST_F(FirstStart, ADatabaseWithoutAnyTableIsMadeAnew) {
    MakePackage();
    {
        db::Database leftover(DataFile(DataService::kDatabaseName));
        leftover.Execute("PRAGMA user_version = 1");  // writes the header page, creates nothing
    }
    ASSERT_GT(fs::file_size(DataFile(DataService::kDatabaseName)), 0u);
    {
        auto store = DataService::Open(DataService::kDatabaseName);
        EXPECT_EQ(store->GetPlan(1).size(), 400u);
    }
    std::string schema;
    {
        db::Database other(DataFile("other.db"));
        db::CreateTable<Plan>(other);
        schema = Schema(other);
    }
    EXPECT_THROW(DataService::Open("other.db"), StoreError);  // King missing: left as it is
    db::Database other(DataFile("other.db"));
    EXPECT_EQ(Schema(other), schema);
}

}  // namespace
