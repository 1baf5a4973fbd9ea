// make_packaged_db PLANS.json OUT.db — writes the packaged database from the stratagem catalogue.

#include <iostream>

#include "engine/core/file_io.h"
#include "tools/packaged_db/packaged_db.h"

// Passes the catalogue text through ReadPlans and its records to Build, printing the count only
// once both have returned. Exit status 2 means a wrong argument count; 1 means an unreadable input
// file or a caught exception.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " PLANS.json OUT.db\n";
        return 2;
    }
    std::string error;
    auto text = engine::ReadWholeFile(argv[1], &error);
    if (!text) {
        std::cerr << error << "\n";
        return 1;
    }
    try {
        auto plans = packaged_db::ReadPlans(*text);
        packaged_db::Build(plans, argv[2]);
        std::cout << argv[2] << ": " << plans.size() << " stratagems\n";
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
