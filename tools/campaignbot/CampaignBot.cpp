/*
 * Plays the game's campaign by tapping its display objects and reading its model to decide what to
 * tap. run boots the game and then loops through lab, map and fight until the stop cup is won, no
 * cup is left or a step fails. Failed taps and waits throw Stuck, which run turns into its
 * outcome. lastTicket_, lostLast_, lossesInARow_ and ladderDue_ carry the result of one step to
 * the next. game_ is empty until boot, so the steps need that call first.
 */
#include "CampaignBot.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Event.h"
#include "game/Game.h"
#include "model/FightEntry.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/CupLevel.h"
#include "model/creatures/GeneActions.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/BattleScene.h"
#include "scenes/IntroScene.h"
#include "scenes/MapScene.h"
#include "texts/Text.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace {

// Energy comes back a point a minute; waiting for it the game runs in steps of this many seconds.
constexpr double kEnergyStep = 10;
// The battle items of the shop's battle page, cell by cell.
const char* const kBattleCells[] = {"def_buff", "heal", "cure", "curse", "bers_buff", "random_skills"};
// The lab page's cells that a player buys to fight better: the skill slot, then the battle items it owns.
constexpr int kSlotCell = 1;
// The lab's gene tabs and their containers, by category.
struct GeneTab {
  // type is compared with the gene's own type; tab and container are names below genes_mc, used to
  // build the paths that are tapped.
  const char* type;
  const char* tab;
  const char* container;
};
const GeneTab kGeneTabs[] = {{"attack", "btn_attack", "attack_sp"},
                             {"defence", "btn_shield", "defence_sp"},
                             {"support", "btn_heal", "support_sp"},
                             {"special", "btn_special", "special_sp"}};
// The ladder is fought at most this many times a visit, so that a cup's end does not become a grind.
constexpr int kLadderFightsAVisit = 5;

// An unknown type throws std::invalid_argument, which passes through run, since that catches only
// Stuck.
const GeneTab& tabOf(const std::string& type) {
  for (const GeneTab& tab : kGeneTabs)
    if (type == tab.type)
      return tab;
  throw std::invalid_argument("no gene tab " + type);
}

// Adds up the entries of the cost list: 2, 0 and 3 make 5, and an empty list costs 0.
int gemCost(const Gene& gene) {
  return std::accumulate(gene.gene.cost.begin(), gene.gene.cost.end(), 0);
}

} // namespace

// botRandom_ takes its seed from options_, and battleBot_ is built from botRandom_, so the class
// must declare them in this order.
CampaignBot::CampaignBot(Options options)
    : options_(std::move(options)), botRandom_(options_.seed), battleBot_(botRandom_) {}

CampaignBot::~CampaignBot() = default;

Game& CampaignBot::game() const {
  return game_->game();
}

// Looks the creature up on each call, so it follows a change of the selected character. A missing
// creature and one of another type both end as Stuck.
PlayableCreature& CampaignBot::player() const {
  auto* creature = dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(game().selectedChar));
  if (!creature)
    throw Stuck{"the creature", "no playable creature " + game().selectedChar};
  return *creature;
}

bool CampaignBot::at(const char* scene) const {
  return game().currentShowingScene == scene;
}

// Time over all runs of the game: pastSeconds_ holds the earlier ones and the loop counts the
// present one. With 600 s before a restart and 30 s since, this gives 630.
double CampaignBot::virtualSeconds() const {
  return pastSeconds_ + static_cast<double>(game_->driver.loop().elapsedUs()) / 1e6;
}

void CampaignBot::boot(const engine::MemoryStorage::Entries& slot) {
  engine::DriverOptions driverOptions;
  // Each seed starts its local clock a second apart, so that the fights (seeded by the clock) differ; a later
  // run of the game goes on from the time the last one ended.
  driverOptions.epochStartMs += static_cast<double>(options_.seed) * 1000;
  // Everything needed from the old run is taken before the reset destroys its driver: the unread
  // trace lines, the total time and the local clock. The trace index goes back to 0 because the
  // new driver starts its own trace.
  if (game_) {
    checkTrace();
    tracedLines_ = 0;
    pastSeconds_ = virtualSeconds();
    driverOptions.epochStartMs = game_->driver.loop().timeMs();
    game_.reset();
  }
  game_ = std::make_unique<HeadlessGame>(driverOptions);
  game_->boot(slot);
}

void CampaignBot::restart() {
  // The record is taken after the exit and one further frame, and before boot replaces the game,
  // so it can be compared with what the next run loads.
  const nlohmann::json saved = [&] {
    game_->driver.platform().exit();
    game_->driver.frame();
    return game_->record();
  }();
  checkTrace();
  boot(game_->savedSlot());
  // What the new run loaded is what the old one saved: a save of the new run writes it back.
  game().writeSO();
  const nlohmann::json loaded = game_->record();
  // A part absent from both records counts as equal, since both sides then give null; a part
  // absent from only one of them is reported, unless the other holds null.
  for (const char* part : {"availableCreatures", "shopItems"})
    if (saved.value(part, nlohmann::json()) != loaded.value(part, nlohmann::json()))
      throw Stuck{"the boot after the exit save", std::string("the record's ") + part + " did not load as saved"};
  for (const char* part : {"money", "gems", "energyMax", "tutorial", "challenges"})
    if (saved.at("gameVars").value(part, nlohmann::json()) != loaded.at("gameVars").value(part, nlohmann::json()))
      throw Stuck{"the boot after the exit save", std::string("the record's gameVars.") + part + " did not load"};
}

// Overlays are cleared first so that they do not stand in the way of the tap, and the frame
// afterwards lets the game act on it before the caller looks at the result. A runtime_error from
// the driver becomes Stuck, so that run can report the scene.
void CampaignBot::tap(const std::string& path) {
  game_->clearOverlays();
  try {
    game_->driver.tap(path);
  } catch (const std::runtime_error& error) {
    throw Stuck{game().currentShowingScene, "cannot tap " + path + ": " + error.what()};
  }
  game_->driver.frame();
}

// Serves objects already found in the display tree; `what` only names the object in a failure
// message.
void CampaignBot::tap(const engine::DisplayObject& object, const std::string& what) {
  game_->clearOverlays();
  try {
    game_->driver.tap(object);
  } catch (const std::runtime_error& error) {
    throw Stuck{game().currentShowingScene, "cannot tap " + what + ": " + error.what()};
  }
  game_->driver.frame();
}

// Runs the game in steps of options_.step until `done` holds. Running out of time ends the whole
// campaign, so the limits are set well apart from the expected delay.
void CampaignBot::waitFor(const std::function<bool()>& done, double seconds, const std::string& what) {
  if (!game_->runUntil(done, seconds, options_.step))
    throw Stuck{game().currentShowingScene, what + " did not come within " + std::to_string(seconds) + " s"};
}

void CampaignBot::wait(double seconds) {
  // The last frame is cut to the time left: 1 s in steps of 0.4 runs 0.4, 0.4 and 0.2. The
  // tolerance keeps rounding in the sum from adding one more tiny frame.
  for (double waited = 0; waited < seconds - 1e-9; waited += options_.step)
    game_->driver.frame(std::min(options_.step, seconds - waited));
}

void CampaignBot::logLine(nlohmann::json line) {
  // Each line is flushed at once, so the log is readable up to the last event even if the process
  // ends abruptly.
  if (options_.log)
    *options_.log << line.dump() << '\n' << std::flush;
}

void CampaignBot::logFight(const std::string& ticket, bool won, int turns, double seconds) {
  const GameVars& vars = game().gameVars;
  logLine({{"ticket", ticket},
           {"outcome", won ? "win" : "loss"},
           {"turns", turns},
           {"items", itemsUsed_},
           {"seconds", seconds},
           {"virtualSeconds", virtualSeconds()},
           {"coins", vars.money},
           {"gems", vars.gems},
           {"level", player().level}});
}

CampaignBot::Outcome CampaignBot::run() {
  try {
    boot(options_.start);
    tap("play_bt");
    waitFor([&] { return !at("mainMenu"); }, 5, "the title's next scene");
    waitFor([&] { return at("scenes::IntroScene") || game_->labReady(); }, 10, "the intro or the lab");
    if (at("scenes::IntroScene")) {
      playTheIntro();
      // The intro's button leads straight into a fight, so this one is played without passing the
      // map.
      fight();
    }
    for (;;) {
      // A fight can end in the lab or on the map; the lab is visited only in the first case.
      if (game_->labReady()) {
        lab();
        tap("lab_mc/btn_play");
        waitFor([&] { return game_->mapReady(); }, 10, "the map");
      }
      // map both chooses and enters the next fight. It returns false only when no cup is left that
      // is unlocked and not completed.
      if (!map())
        break;
      fight();
      // The cup is the part of the ticket before the first dash, so "abc-3" gives "abc". A ticket
      // without a dash is taken whole.
      const std::string cup = lastTicket_.substr(0, lastTicket_.find('-'));
      const auto found = player().worldCup.getTournamentById(cup);
      const CupLevel* finished = std::holds_alternative<CupLevel*>(found) ? std::get<CupLevel*>(found) : nullptr;
      // Goes on only after a won fight against the last enemy of a completed cup. The null test
      // must stay first, because tickets such as "tutorial" need not name a cup.
      if (!finished || !finished->completed || lastTicket_ != finished->enemies.back().id || lostLast_)
        continue;
      // The final of a cup: its chests led to the lab. The cup's end is saved and loaded once.
      waitFor([&] { return game_->labReady(); }, 10, "the lab after the final");
      lab();
      logLine({{"cupEnd", cup},
               {"virtualSeconds", virtualSeconds()},
               {"coins", game().gameVars.money},
               {"gems", game().gameVars.gems},
               {"level", player().level},
               {"fights", fights_},
               {"losses", losses_}});
      restart();
      // The ladder is climbed once per finished cup, at the next visit to the map. A stop at this
      // cup returns before that.
      ladderDue_ = true;
      if (cup == options_.stopAt)
        return {true, cup, "the stop point"};
      tap("play_bt");
      waitFor([&] { return game_->labReady(); }, 10, "the lab after the title");
    }
    return {true, "the end", "every cup of every continent won"};
  } catch (const Stuck& stuck) {
    return {false, stuck.where, stuck.why};
  }
}

nlohmann::json CampaignBot::finalRecord() {
  // Before the first boot there is no game to ask, so the record is null.
  return game_ ? game_->record() : nlohmann::json();
}

engine::MemoryStorage::Entries CampaignBot::finalSlot() {
  return game_ ? game_->savedSlot() : engine::MemoryStorage::Entries();
}

void CampaignBot::checkTrace() {
  if (!game_)
    return;
  const auto& lines = game_->driver.traceLines();
  // Goes on where the last call stopped, so no line is counted twice even though restart and boot
  // both call this. The text "rror" matches "Error" and "error" alike.
  for (; tracedLines_ < lines.size(); ++tracedLines_) {
    const std::string& line = lines[tracedLines_];
    if (line.find("Uncaught") != std::string::npos || line.find("rror") != std::string::npos) {
      ++traceErrors_;
      logLine({{"trace", line}, {"virtualSeconds", virtualSeconds()}});
    }
  }
}

void CampaignBot::playTheIntro() {
  auto* intro = dynamic_cast<scenes::IntroScene*>(game().mCurrentScene.get());
  waitFor([&] { return intro->intro_mc != nullptr; }, 10, "the intro's comic");
  // The button is searched for again at each poll because it may not exist yet, and it is tapped
  // only once it listens for touches.
  const auto button = [&] { return engine::Driver::findBelow(*intro->intro_mc, "part_5/btn"); };
  waitFor([&] { return button() && button()->hasEventListener(engine::Event::TOUCH); }, 20, "TO BATTLE");
  tap("part_5/btn");
}

void CampaignBot::fight() {
  // Asks for the current scene at each poll: until the battle has replaced the previous scene the
  // cast gives null, and the tests below stop there.
  const auto battle = [&] { return dynamic_cast<scenes::BattleScene*>(game().mCurrentScene.get()); };
  waitFor([&] { return battle() && battle()->engine() && battle()->engine()->gameStarted; }, 20, "the fight's start");
  const FightTicket& ticket = *game().selectedTournament;
  // The first match names the fight: the tutorial, a rank-up with its rank (rank 3 gives
  // "rankup3"), the enemy's id, or else the tournament. run later compares this text with the id
  // of a cup's last enemy.
  lastTicket_ = ticket.tutorial                ? "tutorial"
                : ticket.challenge == "rankup" ? "rankup" + std::to_string(game().gameVars.challenges.rankup.rank)
                : ticket.enemy                 ? ticket.enemy->id
                                               : ticket.tournament;
  BattleEngine& engine = *battle()->engine();
  const double start = virtualSeconds();
  itemsUsed_ = 0;
  // The turns are played inside the wait's condition. Each poll plays one if the fight is
  // undecided and the handlers are attached, and then tests the result again. Below 0 the fight is
  // still open, 1 is a win and any other value counts as a loss.
  waitFor(
      [&] {
        if (engine.result() < 0 && engine.handlersAttached())
          playTheTurn(engine);
        return engine.result() >= 0;
      },
      1800, "the end of fight " + lastTicket_);
  // The result and the turn count are copied now because collectTheResults leaves the battle
  // scene, through which the engine was reached.
  const bool won = engine.result() == 1;
  const int turns = engine.turnNumber;
  ++fights_;
  losses_ += !won;
  lostLast_ = !won;
  lossesInARow_ = won ? 0 : lossesInARow_ + 1;
  const double seconds = virtualSeconds() - start;
  // This comes before the log line, so the coins and gems logged include the reward. The limit on
  // losses is tested last, so the fight that reaches it is logged too.
  collectTheResults();
  logFight(lastTicket_, won, turns, seconds);
  if (lossesInARow_ >= kMaxLossesInARow)
    throw Stuck{lastTicket_,
                "lost " + std::to_string(lossesInARow_) + " times in a row at level " + std::to_string(player().level)};
}

void CampaignBot::playTheTurn(BattleEngine& engine) {
  const ShopItems& items = game()._ui->_items;
  // The bot may choose only among items that are in stock and not cooling down; an empty answer
  // means no item this turn.
  const std::string item = battleBot_.chooseItem(engine, [&items](const std::string& id) {
    const ShopItem& owned = items.at(id);
    return owned.num > 0 && owned.cooldown == 0;
  });
  if (!item.empty()) {
    useItem(item);
    // An item can decide the fight or detach the handlers. The move is then left to a later poll
    // of the wait in fight.
    if (engine.result() >= 0 || !engine.handlersAttached())
      return;
  }
  // A move with neither a refresh nor a slot of 0 or more taps nothing, and the next poll asks
  // again.
  const BattleBot::Move move = battleBot_.chooseMove(engine);
  if (move.refresh)
    tap("battle/ui/refresh_btn");
  else if (move.slot >= 0)
    tap("battle/ui/skill" + std::to_string(move.slot));
}

void CampaignBot::useItem(const std::string& item) {
  tap("battle/ui/shop_btn");
  waitFor([&] { return game_->shown("shop_mc"); }, 2, "the battle's shop");
  tap("shop_mc/mc/battle_btn");
  // The index in the table is also the number of the cell: "cure" has index 2 and taps it2. The
  // table must therefore keep the order of the shop page and hold each item the bot can choose.
  const auto cell = std::find(std::begin(kBattleCells), std::end(kBattleCells), item) - std::begin(kBattleCells);
  tap("shop_mc/mc/it" + std::to_string(cell));
  wait(0.2);
  // If the item offers no use button, the shop is closed again so that the fight can go on, and
  // nothing is counted.
  if (game_->shown("shop_mc/mc/itemInfo/use_btn")) {
    tap("shop_mc/mc/itemInfo/use_btn");
    ++itemsUsed_;
  } else
    tap("shop_mc/shopBackBtn");
}

void CampaignBot::collectTheResults() {
  const char* const leaving[] = {"battle/winlose/tomap_mc", "battle/winlose/tolab_mc", "battle/tolab_mc"};
  const auto leavingShown = [&] {
    return std::any_of(std::begin(leaving), std::end(leaving), [&](const char* path) { return game_->shown(path); });
  };
  waitFor([&] { return leavingShown() || game_->shown("battle/winlose/getreward_mc"); }, 20, "the results' buttons");
  if (game_->shown("battle/winlose/getreward_mc")) {
    tap("battle/winlose/getreward_mc");
    wait(1);
    auto* battle = dynamic_cast<scenes::BattleScene*>(game().mCurrentScene.get());
    const std::vector<Chest>& chests = battle->rewardChests()->chests();
    // The free chest: a gene if the row deals one, since genes are what the lab cannot buy.
    const auto gene = std::find_if(chests.begin(), chests.end(), [](const Chest& c) { return c.reward == "gene"; });
    // Without a gene the first chest is taken, so the row must not be empty.
    const Chest& chosen = gene != chests.end() ? *gene : chests.front();
    tap("battle/reward_mc" + std::to_string(chosen.no) + "/btn");
    wait(1.5);
  }
  waitFor(leavingShown, 10, "the results' leaving button");
  for (const char* path : leaving)
    if (game_->shown(path)) {
      // The expected place is read from the button's path: one with "tolab" must end in the lab,
      // and the other at the map.
      const bool toLab = std::string(path).find("tolab") != std::string::npos;
      tap(path);
      waitFor([&] { return toLab ? game_->labReady() : game_->mapReady(); }, 10, toLab ? "the lab" : "the map");
      return;
    }
}

void CampaignBot::lab() {
  wait(1);
  // Stops at the first call that finds nothing to do; the bound of 40 ends the visit even if steps
  // keep being offered.
  for (int action = 0; action < 40 && mutateOrUpgradeOnce(); ++action) {
  }
  if (lostLast_)
    shopAfterALoss();
  // The mutation station's animation ends before the lab is left.
  wait(4);
}

bool CampaignBot::mutateOrUpgradeOnce() {
  PlayableCreature& creature = player();
  const GeneActions rules(creature, game().gameVars, *game()._txt, [] {});
  // The dearest affordable step of the fighting creature's genes: a free gene first, then mutations and upgrades
  // by their price in gems.
  const Gene* best = nullptr;
  // -1 stands for a gene with no step on offer, so only a cost of 0 or more can win. Between equal
  // costs the earlier gene stays.
  int bestCost = -1;
  for (const Gene& gene : creature.skills) {
    int cost = -1;
    // A gene just added ranks above the others through 1 << 20, about a million, and is not tested
    // for affordability.
    if (!gene.enabled && gene.justAdded)
      cost = 1 << 20;
    else if (!gene.enabled && !rules.isLocked(gene) && rules.isAffordable(gene))
      cost = gemCost(gene);
    else if (rules.upgradeOffered(gene) && rules.isAffordable(gene))
      cost = gemCost(gene);
    if (cost > bestCost) {
      best = &gene;
      bestCost = cost;
    }
  }
  if (!best)
    return false;
  const GeneTab& tab = tabOf(best->type);
  const std::string icon = std::string("genes_mc/") + tab.container + "/" + best->gene.icon;
  tap("lab_mc/btn_genes");
  waitFor([&] { return game_->shown("genes_mc"); }, 2, "the genes window");
  // The tab is tapped only when the icon is hidden, as the window may already show the right one.
  if (!game_->shown(icon)) {
    tap(std::string("genes_mc/") + tab.tab);
    wait(0.2);
  }
  const char* button = best->enabled ? "genes_mc/btn_upgrade" : "genes_mc/btn_submit";
  if (game_->shown(icon)) {
    tap(icon);
    wait(1.2);
  }
  if (!game_->shown(button)) {
    // The lab tutorial holds this gene back; the player leaves the window and tries again on another visit.
    tap("genes_mc/btn_back");
    wait(0.5);
    // Returning false also ends the loop in lab, which would otherwise choose the same gene again.
    return false;
  }
  tap(button);
  wait(1.5);
  return true;
}

void CampaignBot::shopAfterALoss() {
  tap("lab_mc/btn_shop");
  waitFor([&] { return game_->shown("shop_mc"); }, 2, "the lab's shop");
  tap("shop_mc/mc/lab_btn");
  const ShopItems& items = game()._ui->_items;
  const int money = game().gameVars.money;
  // A skill slot when it is affordable; otherwise the dearest battle item the coins pay.
  const ShopItem& slot = items.at("slot");
  std::string page = "shop_mc/mc/lab_btn";
  int cell = -1;
  // The slot comes first whatever the battle items cost, as long as it is below its highest level.
  if (slot.level < slot.maxlevel && slot.cost <= money) {
    cell = kSlotCell;
  } else {
    double dearest = 0;
    for (int i = 0; i < static_cast<int>(std::size(kBattleCells)); ++i) {
      const ShopItem& item = items.at(kBattleCells[i]);
      // Keeps the highest price within the coins: with 50 coins and prices of 20, 45 and 60 it
      // settles on 45. Between equal prices the earlier cell stays.
      if (item.cost != -1 && item.cost <= money && item.cost > dearest) {
        dearest = item.cost;
        cell = i;
        page = "shop_mc/mc/battle_btn";
      }
    }
  }
  if (cell >= 0) {
    tap(page);
    tap("shop_mc/mc/it" + std::to_string(cell));
    wait(0.2);
    if (game_->shown("shop_mc/mc/itemInfo/buy_btn"))
      tap("shop_mc/mc/itemInfo/buy_btn");
  }
  // The back button is tapped only while the shop is shown, because tapping a hidden one would end
  // the run as Stuck.
  if (game_->shown("shop_mc"))
    tap("shop_mc/shopBackBtn");
  // One loss brings one visit to the shop. Code that needs the outcome of the last fight must read
  // the flag before the lab is visited.
  lostLast_ = false;
}

void CampaignBot::waitForEnergy() {
  // Uses the coarse kEnergyStep instead of options_.step: 5 missing points at one a minute take
  // 300 s, or 30 steps.
  if (!game_->runUntil([&] { return game().gameVars.energy >= FightEntry::energyCost; }, 24 * 3600, kEnergyStep))
    throw Stuck{game().currentShowingScene, "no energy for a fight after a day"};
}

// Checks the live scene on each call, so a caller gets either a map or Stuck, never a null.
scenes::MapScene& CampaignBot::mapScene() const {
  auto* scene = dynamic_cast<scenes::MapScene*>(game().mCurrentScene.get());
  if (!scene)
    throw Stuck{game().currentShowingScene, "the map was expected"};
  return *scene;
}

void CampaignBot::tapMapButton(const char* name) {
  // The button is fetched as an object from the map's own ui_mc, and a missing one is reported by
  // name.
  const engine::DisplayObject* button = mapScene().ui_mc->getChildByName(name);
  if (!button)
    throw Stuck{"the map", std::string("no button ") + name};
  tap(*button, name);
}

void CampaignBot::backToTheMap() {
  // A fight may lead to the lab first; its genes and shopping are then dealt with before returning
  // to the map.
  if (game_->labReady()) {
    lab();
    tap("lab_mc/btn_play");
  }
  waitFor([&] { return game_->mapReady(); }, 10, "the map");
  wait(3);
  game_->clearOverlays();
}

bool CampaignBot::map() {
  wait(3);
  game_->clearOverlays();
  if (ladderDue_) {
    ladderDue_ = false;
    climbTheLadder();
  }
  // This must follow the ladder, which can leave the map in challenge mode, while the cups are
  // chosen in the other one.
  if (mapScene().mapMode == "challenge") {
    tapMapButton("btn_world_cup");
    wait(1.5);
  }
  // The next cup: the first open one not yet won, continent by continent.
  const CupLevel* next = nullptr;
  std::string continent;
  // Takes the first match in list order. The inner break leaves only the current continent's cups,
  // so `next` is tested again to leave the outer loop.
  for (const CupTournament& tournament : player().worldCup.tournament) {
    for (const CupLevel& cup : tournament.levels)
      if (!cup.locked && !cup.completed) {
        next = &cup;
        continent = tournament.id;
        break;
      }
    if (next)
      break;
  }
  if (!next)
    return false;
  if (!mapScene().isCupPanelOpen())
    openCup(*next, continent);
  // The position of the first fight not completed is also its row: with fights 0 and 1 won it is
  // torn_it2. This relies on an uncompleted cup having such a fight.
  const auto fight =
      std::find_if(next->enemies.begin(), next->enemies.end(), [](const CupFight& f) { return !f.completed; });
  const std::string row = "torn_mc/torn_it" + std::to_string(fight - next->enemies.begin());
  waitFor([&] { return game_->shown(row + "/fight"); }, 5, "the fight " + fight->id + " in the cup panel");
  // The energy must be there before the row is tapped, since the tap is what starts the fight.
  waitForEnergy();
  tap(row);
  return true;
}

void CampaignBot::openCup(const CupLevel& cup, const std::string& continent) {
  scenes::MapScene& scene = mapScene();
  // Another continent is reached through the view of the whole world, so the bot first goes back
  // there if needed. On the right continent already, it goes straight to the cup.
  if (scene.currentShowing != continent) {
    if (scene.currentShowing != "allContinents") {
      tapMapButton("btn_back");
      waitFor([&] { return scene.currentShowing == "allContinents"; }, 3, "the whole world");
      wait(0.5);
    }
    tap(continent);
    waitFor([&] { return scene.currentShowing == continent; }, 3, "the continent " + continent);
    wait(0.8);
  }
  tap(cup.id);
  waitFor([&] { return scene.isCupPanelOpen(); }, 3, "the cup panel of " + cup.id);
  wait(0.8);
}

void CampaignBot::climbTheLadder() {
  // The challenges open with their tutorial at level 6: the button's lock goes.
  const auto* challenges =
      dynamic_cast<const engine::DisplayObjectContainer*>(mapScene().ui_mc->getChildByName("btn_challenges"));
  // A missing button or one still carrying its lock means the ladder is not open yet; that is no
  // failure, and the campaign goes on with the cups.
  if (!challenges || challenges->getChildByName("lock_mc"))
    return;
  for (int fought = 0; fought < kLadderFightsAVisit; ++fought) {
    // The return from a fight may leave the map in either mode, so the challenges are opened only
    // when they are not showing.
    if (mapScene().mapMode != "challenge") {
      tapMapButton("btn_challenges");
      wait(1.5);
      game_->clearOverlays();
    }
    waitForEnergy();
    tap("challengeDot");
    fight();
    // Copied before backToTheMap, where a visit to the lab after a loss clears lostLast_.
    const bool won = !lostLast_;
    backToTheMap();
    if (!won)
      break;
  }
}
