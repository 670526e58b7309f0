// The balance report. Three measurements, each on the real battle scene, headless at 60 frames a
// second with a fixed seed, every run a process of its own so that they go side by side:
//
// - The towers: each kind at each level alone against one enemy that stands still in its range,
//   for a minute of game time. Gives damage per second, damage per second per 1000 gold spent on
//   the tower so far, and what each upgrade step multiplies the damage per second by.
// - The best buy: each wave of the table, fresh, against a single new tower of each kind on the
//   spot by the last stretch (the home tower cannot fall, so the whole wave walks past it). The
//   damage it deals to the wave per 1000 gold of its price says which kind is the best buy there.
// - The strategies: fixed players (each kind alone, a mixed build, upgrades first, the mixed build
//   with every dropped item equipped, and one who builds nothing) through the first pass of the
//   table and on into the second, as far as they last.
//
// It writes report.md, towers.csv, best_buy.csv, strategies.csv and waves.csv into the folder and
// draws plots from them with tools/plot_balance.py when python3-matplotlib is there.
#include "app/BalanceReport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/EnemyNumber.h"
#include "economy/Money.h"
#include "enemies/EnemyHealth.h"
#include "enemies/TowerHealth.h"
#include "engine/Engine.h"
#include "game_registry.h"
#include "items/ItemScript.h"
#include "platform/store.h"
#include "towers/TowerManager.h"

namespace sg {

namespace {

namespace fs = std::filesystem;

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;
constexpr int kLongestWaveSeconds = 600;  // a wave still running after ten minutes counts as lost
constexpr std::uint64_t kSeed = 7;

// The assets of the run (--assets), for every battle of the report.
fs::path g_assets = SPIREGUARD_ASSET_DIR;

// The prices are not copied here: each run reads off the wallet what its buys and upgrades took.
struct Kind {
    const char* name;    // as the report names it
    const char* button;  // the shop button under "Canvas/ShopPanel"
};
const Kind kKinds[] = {
    {"normal", "Normal"},
    {"range", "Range"},
    {"two-barrel", "Multi"},
    {"tesla", "Tesla"},
};

// The spots that watch the most road first; the first stands by the last stretch.
const char* const kSpots[] = {"yol (184)", "yol (174)", "yol (173)", "yol (178)", "yol (176)", "yol (181)",
                              "yol (179)", "yol (182)", "yol (175)", "yol (180)", "yol (177)", "yol (183)"};
constexpr std::size_t kSpotCount = std::size(kSpots);

// ---- a player driving the real battle scene through taps

class Bot {
public:
    explicit Bot(const std::map<std::string, int>& save) {
        EngineOptions options;
        options.memory_store = true;
        options.messages = &messages_;
        options.seed = kSeed;
        options.frame_time = kFrameTime;
        options.assets = g_assets;
        engine_ = std::make_unique<Engine>(options, register_game_components);
        engine_->store().set_int("Tutorial", 1);  // straight into the battle
        for (const auto& [key, value] : save) engine_->store().set_int(key, value);
        engine_->start(1);
        engine_->frame();
    }
    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame();
    }
    bool tap(const std::string& path) {
        Object* object = world().find(path);
        if (!object) return false;
        world().tap(*object);
        frames(2);
        return true;
    }
    int money() { return world().find_any("GameManager/MoneyManager")->get<Money>()->money; }
    int home() { return world().find_any("Finish")->get<TowerHealth>()->towerHealth; }
    EnemyNumber& spawner() { return *world().find_any("GameManager/EnemyScript")->get<EnemyNumber>(); }

    bool buy(const char* spot, const char* button) {
        int before = money();
        // the properties panel slides over the left of the field: close it first, as a player would
        tap("Canvas/TowerProperties/Close");
        tap(std::string("Place/") + spot);
        tap(std::string("Canvas/ShopPanel/") + button);
        return money() != before;
    }
    bool upgrade(const char* spot) {
        int before = money();
        if (!tap(std::string("AllTowers/") + spot)) return false;
        tap("Canvas/ShopPanel/Upgrade");
        return money() != before;
    }
    bool lost() { return world().time().speed() == 0 && world().find("Canvas/GameOver"); }
    bool between_waves() { return world().find("Canvas/StartBut") && world().find_any("AllEnemies")->child_count() == 0; }

private:
    std::ostringstream messages_;
    std::unique_ptr<Engine> engine_;
};

// ---- the towers alone

nlohmann::json tower_bench(const Kind& kind, int level) {
    constexpr int kGold = 10'000'000;
    Bot bot({{"Money", kGold}});
    if (!bot.buy(kSpots[0], kind.button)) throw std::runtime_error(std::string("could not buy a ") + kind.name);
    for (int l = 2; l <= level; ++l)
        if (!bot.upgrade(kSpots[0])) throw std::runtime_error(std::string("could not upgrade a ") + kind.name);
    const int cost = kGold - bot.money();
    bot.frames(2);  // an upgrade's bonus lands on the next frame
    World& world = bot.world();
    Object* tower = world.find(std::string("AllTowers/") + kSpots[0]);
    EnemyNumber& spawner = bot.spawner();
    Object* enemy = world.spawn(*spawner.enemPrefab, tower->position() + vec3(1.5f, -0.4f, 0), quat(1, 0, 0, 0),
                                world.find_any("AllEnemies"));
    enemy->set_name("Enemy(0)");
    EnemyHealth* health = enemy->get<EnemyHealth>();
    constexpr float kFullHealth = 1'000'000;  // a float that still counts single points
    health->LevelOneEnemyHealth = kFullHealth;
    spawner.enemNum = 1;
    constexpr int kSeconds = 60;
    bot.frames(kSeconds * kFramesPerSecond);
    double damage = kFullHealth - health->LevelOneEnemyHealth;
    return {{"dps", damage / kSeconds}, {"cost", cost}};
}

// ---- one wave against one new tower

nlohmann::json best_buy_trial(int wave, const Kind& kind) {
    constexpr int kGold = 10'000'000;
    Bot bot({{"Money", kGold}, {"WaweNumber", wave}, {"TowerHealth", 1'000'000}});
    if (!bot.buy(kSpots[0], kind.button)) throw std::runtime_error(std::string("could not buy a ") + kind.name);
    const int price = kGold - bot.money();
    bot.tap("Canvas/StartBut");
    EnemyNumber& spawner = bot.spawner();
    const int count = spawner.enemNum;
    const double full = spawner.healthScore;
    std::vector<double> last(static_cast<std::size_t>(count), full);
    World& world = bot.world();
    for (int frame = 0; frame < kLongestWaveSeconds * kFramesPerSecond && !bot.between_waves(); ++frame) {
        for (int i = 0; i < count; ++i) {
            Object* enemy = world.find("Enemy(" + std::to_string(i) + ")");
            if (enemy) last[static_cast<std::size_t>(i)] = enemy->get<EnemyHealth>()->LevelOneEnemyHealth;
        }
        bot.frames(1);
    }
    double damage = 0;
    for (double h : last) damage += full - std::max(h, 0.0);
    return {{"damage", damage}, {"wave_health", full * count}, {"price", price}};
}

// ---- the strategies

struct Step {
    const char* spot;
    const char* button;  // a shop button, or null: upgrade the tower on the spot
};

struct Strategy {
    std::string name;
    std::vector<Step> plan;
    bool equip_items = false;
};

std::vector<Step> alone_plan(const char* button) {
    std::vector<Step> plan;
    for (std::size_t i = 0; i < 4; ++i) plan.push_back({kSpots[i], button});
    for (std::size_t i = 0; i + 4 < kSpotCount; ++i) {
        plan.push_back({kSpots[i], nullptr});
        plan.push_back({kSpots[i + 4], button});
    }
    for (std::size_t i = kSpotCount - 4; i < kSpotCount; ++i) plan.push_back({kSpots[i], nullptr});
    for (std::size_t i = 0; i < kSpotCount; ++i) plan.push_back({kSpots[i], nullptr});
    return plan;
}

// The autoplay test's build: cheap towers first, then upgrades and dearer towers.
std::vector<Step> mixed_plan() {
    return {{"yol (184)", "Normal"}, {"yol (174)", "Normal"}, {"yol (173)", "Range"}, {"yol (178)", "Normal"},
            {"yol (184)", nullptr},  {"yol (176)", "Multi"},  {"yol (181)", "Range"}, {"yol (174)", nullptr},
            {"yol (179)", "Tesla"},  {"yol (173)", nullptr},  {"yol (182)", "Multi"}, {"yol (178)", nullptr},
            {"yol (175)", "Range"},  {"yol (176)", nullptr},  {"yol (184)", nullptr}, {"yol (180)", "Tesla"},
            {"yol (177)", "Multi"},  {"yol (174)", nullptr},  {"yol (181)", nullptr}, {"yol (179)", nullptr},
            {"yol (182)", nullptr},  {"yol (173)", nullptr},  {"yol (175)", nullptr}, {"yol (176)", nullptr},
            {"yol (183)", "Multi"},  {"yol (178)", nullptr},  {"yol (180)", nullptr}, {"yol (177)", nullptr}};
}

std::vector<Step> upgrades_first_plan() {
    std::vector<Step> plan;
    const char* buttons[] = {"Normal", "Range", "Multi", "Tesla"};
    for (std::size_t i = 0; i < kSpotCount; ++i) {
        plan.push_back({kSpots[i], buttons[i % 4]});
        plan.push_back({kSpots[i], nullptr});
        plan.push_back({kSpots[i], nullptr});
    }
    return plan;
}

std::vector<Strategy> strategies() {
    std::vector<Strategy> all;
    for (const Kind& kind : kKinds) all.push_back({std::string(kind.name) + " only", alone_plan(kind.button)});
    all.push_back({"mixed", mixed_plan()});
    all.push_back({"upgrades first", upgrades_first_plan()});
    all.push_back({"mixed with items", mixed_plan(), true});
    all.push_back({"nothing built", {}});
    return all;
}

// Every item lying in the field goes into the first free slot of the towers, in the order they
// were built, as a player who picks up and equips everything would have it.
void equip_dropped_items(Bot& bot) {
    World& world = bot.world();
    Object* towers = world.find_any("AllTowers");
    for (Object* object : world.scene_objects()) {
        if (!object->get<ItemScript>() || object->destroy_pending() || !object->active()) continue;
        const std::string code = object->name().substr(0, object->name().find('('));
        for (std::size_t t = 0; t < towers->child_count(); ++t) {
            TowerManager* slots = towers->child(t)->get<TowerManager>();
            std::string* free_slot = !slots               ? nullptr
                                     : slots->Item0.empty() ? &slots->Item0
                                     : slots->Item1.empty() ? &slots->Item1
                                     : slots->Item2.empty() ? &slots->Item2
                                                            : nullptr;
            if (!free_slot) continue;
            *free_slot = code;
            world.destroy(*object);
            break;
        }
    }
    bot.frames(1);
}

nlohmann::json play_strategy(const Strategy& strategy, int first_pass_waves) {
    Bot bot({});
    std::size_t next = 0;
    nlohmann::json waves = nlohmann::json::array();
    const int total = first_pass_waves == 23 ? 46 : first_pass_waves;
    for (int wave = 1; wave <= total; ++wave) {
        if (strategy.equip_items) equip_dropped_items(bot);
        for (; next < strategy.plan.size(); ++next) {
            const Step& step = strategy.plan[next];
            bool done = step.button ? bot.buy(step.spot, step.button) : bot.upgrade(step.spot);
            if (!done) break;  // too dear for now: wait for more gold
        }
        bot.tap("Canvas/StartBut");
        int frame = 0;
        bool lost = false;
        for (; frame < kLongestWaveSeconds * kFramesPerSecond; ++frame) {
            bot.frames(1);
            if (bot.lost()) {
                lost = true;
                break;
            }
            if (bot.between_waves()) break;
        }
        if (frame == kLongestWaveSeconds * kFramesPerSecond) lost = true;
        waves.push_back({{"wave", wave},
                         {"cleared", !lost},
                         {"home", bot.home()},
                         {"gold", bot.money()},
                         {"seconds", static_cast<double>(frame + 2) / kFramesPerSecond}});
        if (lost) break;
    }
    return {{"waves", waves}, {"plan_steps_done", next}};
}

// ---- running the pieces side by side

// Runs each task in a child process, at most `jobs` at once; returns their JSON results in order.
std::vector<nlohmann::json> run_all(const std::vector<std::function<nlohmann::json()>>& tasks, int jobs) {
    std::vector<nlohmann::json> results(tasks.size());
    struct Running {
        pid_t pid;
        int read_end;
        std::size_t index;
    };
    std::vector<Running> running;
    std::size_t next = 0;
    auto collect = [&](Running job) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(job.read_end, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        ::close(job.read_end);
        int status = 0;
        ::waitpid(job.pid, &status, 0);
        results[job.index] = nlohmann::json::parse(text, nullptr, false);
    };
    while (next < tasks.size() || !running.empty()) {
        while (next < tasks.size() && static_cast<int>(running.size()) < jobs) {
            int ends[2];
            if (::pipe(ends) != 0) throw std::runtime_error("cannot make a pipe");
            pid_t pid = ::fork();
            if (pid < 0) throw std::runtime_error("cannot start a process");
            if (pid == 0) {
                ::close(ends[0]);
                std::string text;
                try {
                    text = tasks[next]().dump();
                } catch (const std::exception& failure) {
                    text = nlohmann::json{{"error", failure.what()}}.dump();
                }
                for (std::size_t done = 0; done < text.size();) {
                    ssize_t n = ::write(ends[1], text.data() + done, text.size() - done);
                    if (n <= 0) break;
                    done += static_cast<std::size_t>(n);
                }
                ::_exit(0);
            }
            ::close(ends[1]);
            running.push_back({pid, ends[0], next++});
        }
        // results are small, so reading the oldest to its end first cannot stall the others
        collect(running.front());
        running.erase(running.begin());
    }
    return results;
}

// ---- the report

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct TowerRow {
    const Kind* kind;
    int level;
    int cost;
    double dps;
    double per_1000() const { return dps * 1000 / cost; }
};

struct Report {
    std::vector<TowerRow> towers;
    // best[wave - 1][kind]: damage per 1000 gold
    std::vector<std::vector<double>> best;
    std::vector<std::vector<double>> best_share;  // share of the wave's health dealt
    std::vector<std::string> strategy_names;
    std::vector<nlohmann::json> strategy_runs;
};

int best_kind(const std::vector<double>& values) {
    return static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
}

std::string bands_of(const Report& report, int kind) {
    std::string out;
    for (std::size_t w = 0; w < report.best.size(); ++w) {
        if (best_kind(report.best[w]) != kind) continue;
        std::size_t end = w;
        while (end + 1 < report.best.size() && best_kind(report.best[end + 1]) == kind) ++end;
        if (!out.empty()) out += ", ";
        out += end == w ? std::to_string(w + 1) : std::to_string(w + 1) + "-" + std::to_string(end + 1);
        w = end;
    }
    return out.empty() ? "none" : out;
}

void write_csv(const fs::path& dir, const Report& report) {
    std::ofstream towers(dir / "towers.csv");
    towers << "kind,level,cost,dps,dps_per_1000_gold,step_dps_factor,step_dps_per_1000_gold\n";
    for (std::size_t i = 0; i < report.towers.size(); ++i) {
        const TowerRow& row = report.towers[i];
        towers << row.kind->name << ',' << row.level << ',' << row.cost << ',' << fixed(row.dps, 2) << ',' << fixed(row.per_1000(), 2);
        if (row.level > 1) {
            const TowerRow& before = report.towers[i - 1];
            double step_cost = row.cost - before.cost;
            towers << ',' << fixed(row.dps / before.dps, 2) << ',' << fixed((row.dps - before.dps) * 1000 / step_cost, 2);
        } else {
            towers << ",,";
        }
        towers << '\n';
    }
    std::ofstream best(dir / "best_buy.csv");
    best << "wave";
    for (const Kind& kind : kKinds) best << ',' << kind.name;
    best << ",best\n";
    for (std::size_t w = 0; w < report.best.size(); ++w) {
        best << w + 1;
        for (double v : report.best[w]) best << ',' << fixed(v, 1);
        best << ',' << kKinds[best_kind(report.best[w])].name << '\n';
    }
    std::ofstream strategies(dir / "strategies.csv");
    strategies << "strategy,waves_cleared,home_health,gold_at_end\n";
    std::ofstream waves(dir / "waves.csv");
    waves << "strategy,wave,cleared,home_health,gold,seconds\n";
    for (std::size_t s = 0; s < report.strategy_runs.size(); ++s) {
        const nlohmann::json& run = report.strategy_runs[s];
        int cleared = 0, home = 0, gold = 0;
        for (const nlohmann::json& wave : run["waves"]) {
            if (wave["cleared"].get<bool>()) cleared = wave["wave"].get<int>();
            home = wave["home"].get<int>();
            gold = wave["gold"].get<int>();
            waves << report.strategy_names[s] << ',' << wave["wave"].get<int>() << ',' << (wave["cleared"].get<bool>() ? 1 : 0)
                  << ',' << home << ',' << gold << ',' << fixed(wave["seconds"].get<double>(), 2) << '\n';
        }
        strategies << report.strategy_names[s] << ',' << cleared << ',' << home << ',' << gold << '\n';
    }
}

void write_markdown(const fs::path& dir, const Report& report, const std::string& plots_note) {
    std::ofstream md(dir / "report.md");
    md << "# Balance report\n\n"
          "Made by `spireguard --balance`: the real battle scene, headless at 60 frames a second, seed "
       << kSeed
       << ". The tuning is `TOWER_TUNING` in tools/make_scenes.py.\n\n"
          "## Towers alone\n\n"
          "One tower against one enemy standing in its range for a minute of game time, without items. "
          "Cost is the price plus the upgrades paid so far. The step columns compare a level with the one below: "
          "what it multiplies the damage per second by, and the damage per second it adds per 1000 gold of the upgrade.\n\n"
          "| kind | level | cost | damage/s | damage/s per 1000 gold | step × damage/s | step damage/s per 1000 gold |\n"
          "|---|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < report.towers.size(); ++i) {
        const TowerRow& row = report.towers[i];
        md << "| " << row.kind->name << " | " << row.level << " | " << row.cost << " | " << fixed(row.dps, 1) << " | "
           << fixed(row.per_1000(), 1) << " | ";
        if (row.level > 1) {
            const TowerRow& before = report.towers[i - 1];
            md << "× " << fixed(row.dps / before.dps, 2) << " | " << fixed((row.dps - before.dps) * 1000 / (row.cost - before.cost), 1);
        } else {
            md << " | ";
        }
        md << " |\n";
    }
    md << "\n## Best buy per wave\n\n"
          "Each wave of the table, alone, against one new tower of each kind on \"" << kSpots[0]
       << "\" (by the last stretch), the home tower unable to fall: the damage the tower deals to the wave per 1000 gold "
          "of its price, and in brackets the share of the wave's health that is.\n\n| wave |";
    for (const Kind& kind : kKinds) md << ' ' << kind.name << " |";
    md << " best buy |\n|---|";
    for (std::size_t k = 0; k < std::size(kKinds); ++k) md << "---|";
    md << "---|\n";
    for (std::size_t w = 0; w < report.best.size(); ++w) {
        md << "| " << w + 1 << " |";
        for (std::size_t k = 0; k < report.best[w].size(); ++k)
            md << ' ' << fixed(report.best[w][k], 0) << " (" << fixed(report.best_share[w][k] * 100, 0) << " %) |";
        md << ' ' << kKinds[best_kind(report.best[w])].name << " |\n";
    }
    md << "\nWaves where each kind is the best buy: ";
    for (std::size_t k = 0; k < std::size(kKinds); ++k)
        md << (k ? "; " : "") << kKinds[k].name << " " << bands_of(report, static_cast<int>(k));
    md << ".\n\n## Strategies\n\n"
          "Fixed players through the first pass of the wave table and on into the second (whose waves grow with every "
          "kind seen again), until the home tower falls. Each kind alone builds it on the spots in order and upgrades as "
          "the gold allows; mixed is the autoplay test's build; upgrades first takes each tower to level 3 before the "
          "next; mixed with items equips every dropped item on the towers.\n\n"
          "| strategy | waves cleared | home tower health | gold at the end |\n|---|---|---|---|\n";
    for (std::size_t s = 0; s < report.strategy_runs.size(); ++s) {
        int cleared = 0, home = 0, gold = 0;
        for (const nlohmann::json& wave : report.strategy_runs[s]["waves"]) {
            if (wave["cleared"].get<bool>()) cleared = wave["wave"].get<int>();
            home = wave["home"].get<int>();
            gold = wave["gold"].get<int>();
        }
        md << "| " << report.strategy_names[s] << " | " << cleared << " | " << home << " | " << gold << " |\n";
    }
    md << "\n### Gold after each wave and time to clear it (s)\n\n| wave |";
    for (const std::string& name : report.strategy_names) md << ' ' << name << " |";
    md << "\n|---|";
    for (std::size_t s = 0; s < report.strategy_names.size(); ++s) md << "---|";
    md << '\n';
    std::size_t longest = 0;
    for (const nlohmann::json& run : report.strategy_runs) longest = std::max(longest, run["waves"].size());
    for (std::size_t w = 0; w < longest; ++w) {
        md << "| " << w + 1 << " |";
        for (const nlohmann::json& run : report.strategy_runs) {
            if (w >= run["waves"].size()) {
                md << " |";
                continue;
            }
            const nlohmann::json& wave = run["waves"][w];
            md << ' ' << wave["gold"].get<int>() << " / " << fixed(wave["seconds"].get<double>(), 1)
               << (wave["cleared"].get<bool>() ? "" : " lost") << " |";
        }
        md << '\n';
    }
    md << "\n## Plots\n\n" << plots_note << "\n";
}

// Runs `argv` with its output caught (both streams); returns its exit status, or -1 when it could
// not be started. No shell: a folder name is passed as it is, whatever it holds.
int run_program(const std::vector<std::string>& argv, std::string& output) {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return -1;
    }
    if (pid == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        const char failed[] = "cannot start python3\n";
        (void)!::write(STDERR_FILENO, failed, sizeof failed - 1);
        ::_exit(127);
    }
    ::close(ends[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Draws the plots with the committed script, if python3 with matplotlib is there.
std::string draw_plots(const fs::path& dir, std::ostream& errors) {
    const fs::path script = fs::path(SPIREGUARD_TOOLS_DIR) / "plot_balance.py";
    std::error_code error;
    if (!fs::is_regular_file(script, error)) {
        errors << "spireguard: --balance: no plots: " << script.string() << " is missing\n";
        return "No plots: tools/plot_balance.py was not found.";
    }
    // Debian's own interpreter, where its python3-matplotlib lives, before whatever else is first on the path
    const std::string python = fs::exists("/usr/bin/python3", error) ? "/usr/bin/python3" : "python3";
    std::string output;
    if (run_program({python, script.string(), dir.string()}, output) == 0)
        return "![damage per second per 1000 gold](damage_per_gold.png)\n\n![best buy per wave](best_buy.png)\n\n"
               "![waves survived](waves_survived.png)";
    std::string last_line = output;
    while (!last_line.empty() && last_line.back() == '\n') last_line.pop_back();
    last_line = last_line.substr(last_line.rfind('\n') + 1);
    errors << "spireguard: --balance: no plots (tools/plot_balance.py needs python3-matplotlib: " << last_line << ")\n";
    return "No plots: tools/plot_balance.py could not draw them (it needs python3-matplotlib).";
}

}  // namespace

int run_balance(const RunOptions& options, std::ostream& out, std::ostream& errors) {
    const fs::path dir = options.balance_out;
    std::error_code error;
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir, error)) {
        errors << "spireguard: --out: cannot make the folder \"" << dir.string() << "\"\n";
        return 2;
    }
    const int waves = options.balance_waves;
    g_assets = options.assets;
    std::vector<std::function<nlohmann::json()>> tasks;
    for (const Kind& kind : kKinds)
        for (int level = 1; level <= 3; ++level) tasks.push_back([&kind, level] { return tower_bench(kind, level); });
    for (int wave = 1; wave <= waves; ++wave)
        for (const Kind& kind : kKinds) tasks.push_back([wave, &kind] { return best_buy_trial(wave, kind); });
    const std::vector<Strategy> all = strategies();
    for (const Strategy& strategy : all) tasks.push_back([&strategy, waves] { return play_strategy(strategy, waves); });

    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    const std::vector<nlohmann::json> results = run_all(tasks, static_cast<int>(std::clamp(cores, 1L, 8L)));
    for (const nlohmann::json& result : results)
        if (!result.is_object() || result.contains("error")) {
            errors << "spireguard: --balance: a run failed: "
                   << (result.is_object() && result.contains("error") ? result["error"].get<std::string>() : "no result") << '\n';
            return 2;
        }

    Report report;
    std::size_t at = 0;
    for (const Kind& kind : kKinds)
        for (int level = 1; level <= 3; ++level, ++at)
            report.towers.push_back({&kind, level, results[at]["cost"].get<int>(), results[at]["dps"].get<double>()});
    for (int wave = 1; wave <= waves; ++wave) {
        std::vector<double> per_gold, share;
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            const nlohmann::json& trial = results[at++];
            double damage = trial["damage"].get<double>();
            per_gold.push_back(damage * 1000 / std::max(1, trial["price"].get<int>()));
            share.push_back(damage / std::max(1.0, trial["wave_health"].get<double>()));
        }
        report.best.push_back(per_gold);
        report.best_share.push_back(share);
    }
    for (const Strategy& strategy : all) {
        report.strategy_names.push_back(strategy.name);
        report.strategy_runs.push_back(results[at++]);
    }
    write_csv(dir, report);
    const std::string plots = draw_plots(dir, errors);
    write_markdown(dir, report, plots);
    out << "balance report written to " << (dir / "report.md").string() << '\n';
    return 0;
}

}  // namespace sg
