// Speed of the headless battle engine: whole fights of a bot against "europe1-1" per second, and how much the
// turn flow costs over the hits' own arithmetic.
#include "battle/BattleBot.h"
#include "battle/FightCreatures.h"
#include "battle/HeadlessFight.h"
#include "battle/NullBattleView.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

namespace {

struct Creatures {
  Creatures() : random(1), creatures(random) {}
  BattleSetup setup() {
    return creatures.fightAgainst(*creatures.playable("cat"), *creatures.roster.returnCreatureById("europe1-1"));
  }
  engine::Random random;
  FightCreatures creatures;
};

// One hit as it came, with the state it found.
struct LoggedHit {
  Side who;
  ActionType* action;
  bool playAnimation;
  std::int32_t playerLife;
  std::int32_t enemyLife;
  BuffList playerBuffs;
  BuffList enemyBuffs;
};

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int playFight(Creatures& creatures, std::uint64_t seed, std::vector<LoggedHit>* log) {
  engine::Random logic(seed);
  engine::Random botRandom(seed + 1);
  NullBattleView view;
  HeadlessHost host;
  HeadlessFight fight(creatures.setup(), logic, view, host);
  if (log) {
    BattleEngine& engine = fight.engine();
    engine.beforeHit = [log, &engine](Side who, ActionType& action, bool playAnimation) {
      log->push_back(
          {who, &action, playAnimation, engine.playerLife, engine.enemyLife, engine.playerBuffs, engine.enemyBuffs});
    };
  }
  BattleBot bot(botRandom);
  fight.start();
  fight.run(bot);
  return fight.engine().result();
}

void BM_CupFightToEnd(benchmark::State& state) {
  Creatures creatures;
  std::uint64_t seed = 0;
  int wins = 0;
  for (auto _ : state)
    wins += playFight(creatures, ++seed, nullptr);
  state.SetItemsProcessed(state.iterations());
  state.counters["fights/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["won"] = static_cast<double>(wins) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CupFightToEnd);
// The first thousand of those fights, for a profiler: two builds compare instruction for instruction.
BENCHMARK(BM_CupFightToEnd)->Name("BM_CupFightToEnd/first1000")->Iterations(1000);

// The same fights twice: whole, then only their hits replayed from the log on a fresh engine.
void BM_FightOverItsArithmetic(benchmark::State& state) {
  Creatures creatures;
  double whole = 0;
  double arithmetic = 0;
  std::uint64_t seed = 0;
  for (auto _ : state) {
    ++seed;
    std::vector<LoggedHit> log;
    playFight(creatures, seed, &log);
    const double start = cpuSeconds();
    playFight(creatures, seed, nullptr);
    whole += cpuSeconds() - start;

    engine::MainLoop loop;
    engine::ClockScope scope(loop);
    engine::Random logic(seed);
    engine::Random cosmetic(seed);
    NullBattleView view;
    HeadlessHost host;
    BattleEngine engine(creatures.setup(), BattleContext{host.vars, host.items}, scope, view, host, logic, cosmetic);
    const double replayStart = cpuSeconds();
    for (LoggedHit& hit : log) {
      engine.playerLife = hit.playerLife;
      engine.enemyLife = hit.enemyLife;
      engine.playerBuffs = hit.playerBuffs;
      engine.enemyBuffs = hit.enemyBuffs;
      engine.doAction(hit.who, 0, hit.action, hit.playAnimation);
    }
    arithmetic += cpuSeconds() - replayStart;
  }
  state.counters["ratio"] = whole / arithmetic;
}
BENCHMARK(BM_FightOverItsArithmetic);

} // namespace

BENCHMARK_MAIN();
