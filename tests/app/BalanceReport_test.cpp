// The balance report through the binary, on the real battle: a short report of two waves has every
// table, reads its costs off the wallet, and refuses a folder it cannot write with one line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing output fails the expectation
// on its content instead of throwing here.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the first line as column names and keys each later row by them. Quotes are not understood,
// so a comma always ends a cell.
std::vector<std::map<std::string, std::string>> read_csv(const fs::path& file) {
    std::istringstream in(read_file(file));
    std::vector<std::string> columns;
    std::vector<std::map<std::string, std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
        // getline yields no cell after a final comma: "a,b," gives only a and b, so the empty
        // third one is added here.
        if (!line.empty() && line.back() == ',') cells.push_back("");
        if (columns.empty()) {
            columns = cells;
            continue;
        }
        std::map<std::string, std::string> row;
        // A short row leaves its last columns out of the map, and at() then throws for them.
        for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i) row[columns[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

class Balance : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder;
        // a leftover under a reused id is removed first.
        dir = fs::temp_directory_path() / ("spireguard-balance-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Runs the binary from inside the test folder, so relative --out paths land there. The
    // arguments reach the shell as written, and a test must quote its own. Returns the exit code,
    // or -1 when the command did not exit normally; `errors` is replaced on each run.
    int run(const std::string& arguments) {
        std::string command = "cd '" + dir.string() + "' && '" SPIREGUARD_BINARY "' " + arguments + " >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        errors = read_file(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir;
    std::string errors;
};

TEST_F(Balance, AShortReportHasEveryTableWithCostsReadOffTheWallet) {
    ASSERT_EQ(run("--balance --waves 2 --out \"report it's\""), 0) << errors;
    const fs::path out = dir / "report it's";  // a folder name that a shell would have misread
    EXPECT_EQ(errors, "");

    // each kind at each level: the price and upgrades paid so far, and more damage with every level
    const std::map<std::string, std::vector<int>> costs = {
        {"normal", {500, 1500, 3500}}, {"range", {700, 2200, 5200}}, {"two-barrel", {900, 2900, 6900}}, {"tesla", {1000, 4000, 10000}}};
    auto towers = read_csv(out / "towers.csv");
    // Four kinds at three levels each.
    ASSERT_EQ(towers.size(), 12u);
    for (std::size_t i = 0; i < towers.size(); ++i) {
        const auto& row = towers[i];
        const int level = std::stoi(row.at("level"));
        SCOPED_TRACE(row.at("kind") + " level " + row.at("level"));
        // Costs add up over the levels: a normal tower at level 2 is entry 1, 1500, which is its
        // price of 500 and an upgrade of 1000.
        EXPECT_EQ(std::stoi(row.at("cost")), costs.at(row.at("kind"))[static_cast<std::size_t>(level - 1)]);
        EXPECT_GT(std::stod(row.at("dps")), 0);
        // Level 1 has no level below it to be compared with.
        if (level > 1) {
            EXPECT_GT(std::stod(row.at("step_dps_factor")), 1.0);
        }
    }

    auto best = read_csv(out / "best_buy.csv");
    ASSERT_EQ(best.size(), 2u);
    // The "best" cell names another column of the same row, and that column's value has to be
    // positive.
    for (const auto& row : best) EXPECT_GT(std::stod(row.at(row.at("best"))), 0) << "wave " << row.at("wave");

    auto strategies = read_csv(out / "strategies.csv");
    std::map<std::string, int> cleared;
    for (const auto& row : strategies) cleared[row.at("strategy")] = std::stoi(row.at("waves_cleared"));
    EXPECT_EQ(cleared.size(), 8u) << "each kind alone, mixed, upgrades first, mixed with items, nothing built";
    // A missing "mixed" row would read as 0 here and fail.
    EXPECT_EQ(cleared["mixed"], 2) << "the autoplay build clears the first two waves";
    EXPECT_FALSE(read_csv(out / "waves.csv").empty());

    const std::string report = read_file(out / "report.md");
    for (const char* heading : {"## Towers alone", "## Best buy per wave", "## Strategies", "## Plots"})
        EXPECT_NE(report.find(heading), std::string::npos) << heading;
    for (const char* plot : {"damage_per_gold.png", "best_buy.png", "waves_survived.png"}) {
        EXPECT_NE(report.find(plot), std::string::npos) << plot;
        // A size above 1000 bytes rules out an empty or barely started picture.
        EXPECT_GT(fs::file_size(out / plot), 1000u) << plot;
    }
}

TEST_F(Balance, AFolderThatCannotBeMadeIsOneLine) {
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // binary runs. A plain file in the middle of the path makes creating the folder fail.
    std::ofstream(dir / "taken") << "a file, not a folder";
    EXPECT_EQ(run("--balance --waves 1 --out taken/report"), 2);
    // Comparing the whole error output also proves that nothing else was printed there.
    EXPECT_EQ(errors, "spireguard: --out: cannot make the folder \"taken/report\"\n");
}

}  // namespace
