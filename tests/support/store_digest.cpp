/*
 * Turns database contents into text that can be compared, and runs work in a forked child to see
 * whether it dies by SIGKILL. The exit status is what tells a kill from a body that returned or
 * threw.
 */
#include "support/store_digest.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "db/table.h"

namespace testing_support {

std::string Digest(db::Database& db, const std::vector<std::string>& only) {
    std::vector<std::string> tables = only;
    // Sorting by name keeps the order in which tables were created out of the digest.
    if (tables.empty())
        db.Query("select name from sqlite_master where type = 'table' order by name", {},
                 [&](const db::Row& r) { tables.push_back(r.GetText(0).value_or("")); });
    std::string out;
    for (const auto& t : tables) {
        out += "[" + t + "]\n";
        db.Query("select * from " + db::Quote(t) + " order by rowid", {}, [&](const db::Row& r) {
            // The "|" closes each column, so a row of NULL and empty text reads "~||".
            for (int c = 0; c < r.ColumnCount(); ++c)
                out += (r.IsNull(c) ? "~" : r.GetText(c).value_or("")) + "|";
            out += "\n";
        });
    }
    return out;
}

std::string IntegrityCheck(db::Database& db) {
    std::string result;
    db.Query("PRAGMA integrity_check", {},
             [&](const db::Row& r) { result += r.GetText(0).value_or(""); });
    return result;
}

void KillNow() {
    kill(getpid(), SIGKILL);
    _exit(99);  // not reached
}

bool DiesAtKillPoint(const std::function<void()>& body) {
    // Text still buffered at the fork would be copied into the child and could come out twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        try {
            body();
        } catch (...) {
            // An exception must not unwind into the child's copy of the test runner.
            _exit(4);
        }
        _exit(3);  // the body went through without reaching its kill point
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace testing_support
