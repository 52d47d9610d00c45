// The save record and the energy clock inside the real game, booted headless on the generated assets.
#include "GameTesting.h"
#include "SaveTesting.h"
#include "model/creatures/CreaturesManager.h"
#include "engine/display/TextField.h"
#include "engine/testing/Driver.h"
#include "game/Game.h"
#include "game/Main.h"
#include "ui/Ui.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Json = nlohmann::json;

// One run of the game up to its title screen, on a storage that starts with `entries`.
struct GameRun {
  // The driver is declared before the game and so is built first and destroyed last: Main is
  // constructed from the driver's services and must not outlive them.
  engine::Driver driver;
  std::unique_ptr<Main> main;

  // `duringStartUp` acts after the first frame, before the overlay interface has loaded.
  explicit GameRun(const engine::MemoryStorage::Entries& entries = {},
                   const std::function<void(engine::Driver&)>& duringStartUp = {}) {
    // The entries go in before Main exists, because the game reads its record while starting. They
    // are set without a flush, so the flush count that the tests read covers the game's own saves
    // alone.
    for (const auto& [entry, text] : entries)
      storage().set(SaveRecord::slot, entry, text);
    // The environment variable must be set, since std::getenv gives null otherwise and a path
    // cannot be built from null. The game receives the parent of the folder it names.
    main =
        std::make_unique<Main>(driver.services(), std::filesystem::path(std::getenv("KORVAXA_ASSETS")).parent_path());
    // The extra frame is run only for a callback, which then acts on a game that has started but
    // has not read its record yet. Both the storage failures and the early leave depend on that
    // moment.
    if (duringStartUp) {
      driver.frame();
      duringStartUp(driver);
    }
    runUntilTitle(driver);
  }
  ~GameRun() { main.reset(); }

  engine::MemoryStorage& storage() { return driver.platform().storage(); }
  // Reads what the last successful flush left, not what has merely been set, so a test sees the
  // slot as the next start would find it.
  engine::MemoryStorage::Entries slot() { return storage().flushed(SaveRecord::slot); }
  Game& game() { return *Game::inst; }
  PlayableCreature& creature(const char* name) {
    // The cast is to a reference, so a name whose instance is no PlayableCreature throws
    // std::bad_cast instead of handing out null.
    return dynamic_cast<PlayableCreature&>(*CreaturesManager::inst->getInst(name));
  }
  // Returns the first registry row of that name by reference, so a test can change the game's own
  // row through it. An unknown name throws, with the name as the message.
  CreatureEntry& row(const char* name) {
    for (CreatureEntry& entry : CreaturesManager::inst->creaturesList)
      if (entry.name == name)
        return entry;
    throw std::runtime_error(name);
  }
};

// Passes a fixture through a scratch storage, which gives the entries in their stored, encoded
// form. Tests can then compare them text for text with what the game leaves in its slot.
engine::MemoryStorage::Entries fixtureEntries(const char* name) {
  engine::MemoryStorage storage;
  storeEntries(storage, fixture(name));
  storage.flush(SaveRecord::slot);
  return storage.flushed(SaveRecord::slot);
}

// Two games run one after the other: the first changes fields and saves, the second starts on
// nothing but the saved entries. A value that reaches the second game must therefore have gone
// through the record.
TEST(GameSave, EverySavedFieldSurvivesAFreshGame) {
  engine::MemoryStorage::Entries saved;
  GameVars vars;
  {
    // The inner block destroys the first game before the second is built, because Game::inst and
    // CreaturesManager::inst each point at one game at a time. Only the copies in `saved` and
    // `vars` leave the block.
    GameRun first;
    ASSERT_EQ(first.storage().flushCount(SaveRecord::slot), 1) << "a first start saves at once";
    Game& game = first.game();
    PlayableCreature& rat = first.creature("rat");
    // The three gene members are set on three different genes, so a record that mixed up two of
    // them would fail the checks on the second game.
    rat.skills[60].enabled = true;
    rat.skills[61].justAdded = true;
    rat.skills[62].upgrade = 3;
    rat.worldCup.tournament[2].levels[3].locked = false;
    rat.worldCup.tournament[2].levels[3].enemies[4].completed = true;
    rat.look[6].frame = 4;
    rat.creatureName = "Bristly Tail";
    rat.level = 12;
    rat.exp = 345;
    rat.skillSlots = 5;
    first.row("rat").available = true;
    game._ui->_items.at("curse").num = 6;
    game._ui->_items.at("slot").level = 2;
    game._ui->_items.at("energy").level = 1;
    game._ui->_items.at("stimpack").duration = 4;
    game._ui->_items.at("battery").num = 3;
    game.selectedChar = "rat";
    game.gameVars.money = 777;
    game.gameVars.tutorial.map_2 = 3;
    // The first letter takes two bytes in UTF-8, so the nickname also checks that text outside
    // ASCII comes through the encoding unchanged.
    game.gameVars.multiplayer.nickname = "Ștefan";
    // The position and the mod's base creature must name things the game has. The load puts the
    // default back for an unknown name, and the comparison at the end would then fail.
    game.gameVars.challenges.rankup.position = "asia3";
    game.gameVars.challenges.mod->baseCreature = "turtle";
    game.writeSO();
    // Copied after the save, because a full save also moves lastLocalTime.
    vars = game.gameVars;
    saved = first.slot();
  }
  GameRun second(saved);
  Game& game = second.game();
  PlayableCreature& rat = second.creature("rat");
  EXPECT_TRUE(rat.skills[60].enabled);
  EXPECT_TRUE(rat.skills[61].justAdded);
  EXPECT_EQ(rat.skills[62].upgrade, 3);
  EXPECT_FALSE(rat.worldCup.tournament[2].levels[3].locked);
  EXPECT_TRUE(rat.worldCup.tournament[2].levels[3].enemies[4].completed);
  EXPECT_EQ(rat.look[6].frame, 4);
  EXPECT_EQ(rat.creatureName, "Bristly Tail");
  EXPECT_EQ(rat.level, 12);
  EXPECT_EQ(rat.exp, 345);
  EXPECT_EQ(rat.skillSlots, 5);
  EXPECT_EQ(second.row("rat").available, true);
  // The counterpart to the rat: only the rat's row was made available, so a load that opened every
  // creature would fail here.
  EXPECT_EQ(second.row("turtle").available, false);
  EXPECT_EQ(game._ui->_items.at("curse").num, 6);
  EXPECT_EQ(game._ui->_items.at("slot").level, 2);
  EXPECT_EQ(game._ui->_items.at("energy").level, 1);
  EXPECT_EQ(game._ui->_items.at("stimpack").duration, 4);
  EXPECT_EQ(game._ui->_items.at("battery").num, 3);
  EXPECT_EQ(game.selectedChar, "rat");
  // The time is taken over from the second game, which keeps the moving clock out of the
  // comparison. The other members are still compared as one whole struct.
  vars.lastLocalTime = game.gameVars.lastLocalTime;
  EXPECT_EQ(game.gameVars, vars);
  EXPECT_EQ(second.storage().flushCount(SaveRecord::slot), 0) << "a readable record is not saved again";
}

// Looks for the fragment inside each trace line, so callers can leave out the changing parts of a
// message. Tests use it both to demand a message and to rule one out.
bool traced(engine::Driver& driver, const std::string& fragment) {
  const auto& lines = driver.traceLines();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

std::string dialogText(GameRun& run) {
  return dynamic_cast<engine::TextField&>(*run.driver.find("yes_no_mc/txt")).text();
}

// The dialog is shown above everything the title screen laid on the root.
bool dialogOnTop(Game& game) {
  // Compares the root's last child with the dialog, so the check holds only while the dialog is a
  // direct child of the game and nothing has been added after it.
  return game.getChildAt(game.numChildren() - 1) == game._ui->_yes_no_mc;
}

TEST(GameSave, AnUnreadableRecordIsShownKeptAndBackedUpBeforeItIsReplaced) {
  // The failure sits in the second stored creature. The dog before it gets its level 7, the rat
  // keeps level 1, and the later steps, the language among them, are never reached.
  const auto entries = fixtureEntries("gene-list-longer-than-table");
  GameRun run(entries);
  Game& game = run.game();
  EXPECT_EQ(game.currentShowingScene, "mainMenu");
  EXPECT_EQ(game._ui->_yesFunction, "error");
  EXPECT_TRUE(dialogOnTop(game)) << "the title screen does not cover the dialog";
  EXPECT_EQ(run.creature("dog").level, 7) << "the creature before the failure is restored";
  EXPECT_EQ(run.creature("rat").level, 1);
  EXPECT_EQ(game.gameVars.language, "eng") << "the load stopped before the language";
  EXPECT_TRUE(traced(run.driver, "save record: availableCreatures[1].skills holds"));
  // The prefix must appear once: an error that is caught and reported again on its way up must not
  // collect a second one.
  EXPECT_FALSE(traced(run.driver, "save record: save record:"));
  // Ten is far below the maximum, so a running clock would have room to add a point. It gives one
  // a minute, and 61 seconds would make this 11.
  game.gameVars.energy = 10;
  run.driver.advance(61);
  EXPECT_EQ(game.gameVars.energy, 10) << "no energy timer";

  // Until the player has answered, no save replaces the record: neither one asked for nor leaving the game.
  game.writeSO();
  // Leaving the game asks for a save of its own, so this covers the second way a save can start
  // while the dialog still waits for its answer.
  run.driver.platform().deactivate();
  run.driver.platform().activate();
  EXPECT_EQ(run.storage().flushCount(SaveRecord::slot), 0) << "nothing written";
  EXPECT_TRUE(traced(run.driver, "= save held"));

  run.driver.tap("yes_no_mc/ok");
  run.driver.frame();
  EXPECT_EQ(game._ui->_yes_no_mc->parent(), nullptr) << "OK closes the dialog";
  // The first save after the answer is the one that replaces the record. It moves the old main and
  // stamp entries to the backup entries as they were, which the comparison of the encoded texts
  // shows.
  game.writeSO();
  const auto slot = run.slot();
  EXPECT_EQ(slot.at(SaveRecord::mainBackupEntry), entries.at(SaveRecord::mainEntry));
  EXPECT_EQ(slot.at(SaveRecord::stampBackupEntry), entries.at(SaveRecord::stampEntry));
  EXPECT_NE(slot.at(SaveRecord::mainEntry), entries.at(SaveRecord::mainEntry));
}

TEST(GameSave, ASlotFileThatCannotBeReadIsShownAsAnUnreadableRecord) {
  GameRun run(fixtureEntries("complete"), [](engine::Driver& driver) {
    // The slot is broken after the first frame, when the game exists but has not loaded yet. The
    // failure therefore comes from the storage and not from decoding the record.
    driver.platform().storage().makeUnreadable(SaveRecord::slot, "not a JSON object");
  });
  Game& game = run.game();
  EXPECT_EQ(game._ui->_yesFunction, "error");
  EXPECT_EQ(dialogText(run), "The saved game could not be read.");
  EXPECT_TRUE(dialogOnTop(game));
  EXPECT_TRUE(traced(run.driver, "cannot be read: not a JSON object"));
  run.driver.platform().deactivate();
  EXPECT_EQ(run.storage().flushCount(SaveRecord::slot), 0) << "nothing written before the player has seen it";

  run.driver.tap("yes_no_mc/ok");
  run.driver.frame();
  EXPECT_EQ(game._ui->_yes_no_mc->parent(), nullptr);
  game.writeSO();
  // Exactly one flush: the save that leaving the game asked for was dropped while the dialog
  // stood, not queued up to follow the answer.
  EXPECT_EQ(run.storage().flushCount(SaveRecord::slot), 1) << "the game goes on and saves";
}

TEST(GameSave, AStoredShopItemsLackingAMemberStillLoads) {
  // The battery is absent from this record. The checks on the stimpack, the money, the language
  // and the rat show that the gap costs neither the other items nor the other parts of the load.
  GameRun run(fixtureEntries("shop-item-missing"));
  Game& game = run.game();
  EXPECT_EQ(game._ui->_yes_no_mc->parent(), nullptr) << "no dialog";
  EXPECT_EQ(game._ui->_items.at("battery").num, 0) << "the member the record lacks";
  EXPECT_EQ(game._ui->_items.at("stimpack").duration, 3);
  EXPECT_EQ(game.gameVars.money, 999);
  EXPECT_EQ(game.gameVars.language, "rom");
  EXPECT_EQ(run.creature("rat").level, 2);
}

TEST(GameSave, EveryStoredShopItemNamesAnItemOfTheTable) {
  GameRun run;
  // Together with the size check below, this ties the two tables in both directions. Every saved
  // name must be an item, and an item added to the game without a saved member makes the sizes
  // differ.
  for (const ShopItemMember& member : SaveRecord::shopItemMembers)
    EXPECT_TRUE(run.game()._ui->_items.contains(member.name)) << member.name;
  EXPECT_EQ(std::size(SaveRecord::shopItemMembers), run.game()._ui->_items.size());
}

TEST(GameSave, ASaveThatCannotBeWrittenIsToldOncePerRunAndTheGameGoesOn) {
  GameRun run(fixtureEntries("complete"));
  Game& game = run.game();
  // Refused only after the start, so the record loads normally and the next save is the first to
  // fail.
  run.storage().refuseFlushes("Read-only file system");
  game.writeSO();
  EXPECT_TRUE(traced(run.driver, "= so not saved: Storage: cannot write slot"));
  EXPECT_TRUE(traced(run.driver, "Read-only file system"));
  ASSERT_NE(game._ui->_yes_no_mc->parent(), nullptr);
  EXPECT_EQ(game._ui->_yesFunction, "error");
  EXPECT_EQ(dialogText(run), "Progress could not be saved. Check the free space and the game's data folder.");
  EXPECT_TRUE(dialogOnTop(game));
  run.driver.tap("yes_no_mc/ok");
  run.driver.frame();
  EXPECT_EQ(game._ui->_yes_no_mc->parent(), nullptr);

  game.writeSO();
  // Both ways of calling the save are tried, with and without arguments, because either of them
  // could bring the dialog back.
  game.writeSO(true, 20);
  EXPECT_EQ(game._ui->_yes_no_mc->parent(), nullptr) << "once per run";
  run.driver.tap("play_bt");
  run.driver.advance(1);
  EXPECT_NE(game.currentShowingScene, "mainMenu") << "the game goes on";
}

TEST(GameSave, TheFailedSaveDialogStaysAboveTheTitleScreen) {
  // With no entries this is a first start, which saves at once. The refusal is in place before
  // that save, so the dialog comes up during the start and the title screen is laid on the root
  // with it already there.
  GameRun run({}, [](engine::Driver& driver) { driver.platform().storage().refuseFlushes("No space left on device"); });
  Game& game = run.game();
  EXPECT_TRUE(traced(run.driver, "= so not saved"));
  EXPECT_TRUE(dialogOnTop(game));
  run.driver.tap("yes_no_mc/ok");
  EXPECT_EQ(game._ui->_yes_no_mc->parent(), nullptr);
}

TEST(GameSave, AMigratedRecordIsSavedAtOnceWithoutCreditingTheTimeAway) {
  GameRun run(fixtureEntries("before-challenge-mode"));
  Game& game = run.game();
  // A full save moves the time to now, and after a migration it happens before the clock starts.
  // The energy therefore stays at 60, while the "complete" record, which loads without a save, is
  // filled up to its maximum.
  EXPECT_EQ(game.gameVars.energy, 60) << "the stamp of the fixture lies decades back";
  EXPECT_GE(run.storage().flushCount(SaveRecord::slot), 1);
  const Json saved = decodedEntry(run.storage(), SaveRecord::mainEntry);
  EXPECT_EQ(saved["gameVars"]["challenges"]["rankup"]["position"], "samerica");
  // The older record has no mod challenge, so this is the default state the migration put in, now
  // written out with the rest.
  EXPECT_EQ(saved["gameVars"]["challenges"]["mod"]["winArr"], Json::array({0, -1, -1, -1, -1}));
  EXPECT_EQ(game.gameVars.language, "rom");
}

TEST(GameSave, TheEnergyClockRunsFromTheEndOfTheLoad) {
  GameRun run(fixtureEntries("complete"));
  Game& game = run.game();
  // The record's stamp lies decades back: the energy went to its maximum when the clock started.
  EXPECT_EQ(game.gameVars.energy, game.gameVars.energyMax);
  // Set below the maximum so that a point can be added, then saved, which restarts the count
  // toward that point. The flush count is read after this save so that it is not counted below.
  game.gameVars.energy = 50;
  game.writeSO();
  const int saves = run.storage().flushCount(SaveRecord::slot);
  // Half a second past the minute leaves room for the tick that adds the point, and is far too
  // short for a second one.
  run.driver.advance(60.5);
  EXPECT_EQ(game.gameVars.energy, 51);
  // Stamp saves at 20 and 40 s (and at 0 when the first tick comes within half a second), then the full save.
  EXPECT_GE(run.storage().flushCount(SaveRecord::slot), saves + 3);
  // A stamp save leaves the main entry alone, so finding 51 there proves that the point was
  // followed by a full save.
  EXPECT_EQ(decodedEntry(run.storage(), SaveRecord::mainEntry)["gameVars"]["energy"], 51);
}

TEST(GameSave, LeavingTheGameSavesWithoutCostingTheSecondsTowardTheNextPoint) {
  GameRun run(fixtureEntries("complete"));
  Game& game = run.game();
  game.gameVars.energy = 50;
  game.writeSO();
  // 50 seconds before leaving and 15 after make 65, enough for one point. Had leaving restarted
  // the count, only 15 seconds would have gone by and the energy would still be 50.
  run.driver.advance(50);
  run.driver.platform().deactivate();
  EXPECT_EQ(decodedEntry(run.storage(), SaveRecord::mainEntry)["gameVars"]["energy"], 50);
  run.driver.platform().activate();
  run.driver.advance(15);
  EXPECT_EQ(game.gameVars.energy, 51);
}

TEST(GameSave, LeavingTheGameBeforeTheRecordIsReadKeepsTheRecord) {
  // Starts at -1, a count no storage gives, so a callback that never ran would fail the check for
  // 0.
  int flushesWhileStarting = -1;
  GameRun run(fixtureEntries("complete"), [&](engine::Driver& driver) {
    // At this moment the game still holds its defaults. A save now would put them over the stored
    // record, so the request has to be skipped.
    driver.platform().deactivate();
    flushesWhileStarting = driver.platform().storage().flushCount(SaveRecord::slot);
    const auto& lines = driver.traceLines();
    // The whole line must match here, not a fragment, so the reason for skipping is checked too.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "= save skipped: the record has not been read yet"), lines.end());
    driver.platform().activate();
  });
  EXPECT_EQ(flushesWhileStarting, 0);
  // The record was still there for the load that followed: the dog's level and the money are the
  // stored ones, not defaults.
  EXPECT_EQ(run.creature("dog").level, 7);
  EXPECT_EQ(run.game().gameVars.money, 999);
}

// One saved name or index that points at nothing the game has, as a damaged device or an older version leaves.
struct Damage {
  const char* rule;
  // Edits the decoded main entry in place, before it is encoded and stored. The result is still a
  // well-formed record, wrong in one value.
  std::function<void(Json& record)> damage;
  const char* traced;
};

Json& ladder(Json& record) {
  return record["gameVars"]["challenges"]["rankup"];
}

Json& mod(Json& record) {
  return record["gameVars"]["challenges"]["mod"];
}

// The record's selected creature is the cat.
Json& cat(Json& record) {
  return record["availableCreatures"][1];
}

// Each row damages one value of the "complete" record and gives the trace the load must leave. The
// values have the right type and are wrong only in range: gene 500 against the rat's 73 rows, or
// 40 skill slots against at most six.
const Damage damages[] = {
    {"a ladder enemy that names no fight", [](Json& r) { ladder(r)["enemyLookId"] = "nope"; },
     "gameVars.challenges.rankup.enemyLookId is out of range"},
    {"a ladder position that names no place", [](Json& r) { ladder(r)["position"] = "atlantis"; },
     "gameVars.challenges.rankup.position is out of range"},
    {"a mod base that names no animal", [](Json& r) { mod(r)["baseCreature"] = "wolf"; },
     "gameVars.challenges.mod.baseCreature is out of range"},
    {"a mod gene past the base animal's table", [](Json& r) { mod(r)["skills"][3] = 500; },
     "gameVars.challenges.mod.skills is out of range"},
    {"a mod look frame that no gene gives", [](Json& r) { mod(r)["look"][6]["frame"] = 40; },
     "gameVars.challenges.mod.look is out of range"},
    {"a look frame that no gene gives", [](Json& r) { cat(r)["look"][6]["frame"] = 40; },
     "availableCreatures[1].look is out of range"},
    {"skill slots past six", [](Json& r) { cat(r)["skillSlots"] = 40; },
     "availableCreatures[1].skillSlots is out of range"},
};

// The scene is shown and the loading overlay gone.
bool shown(Game& game, const char* scene) {
  // The name alone is not enough, as the scene object and the removal of the loading overlay can
  // come later. A tap sent before that could miss the scene.
  return game.currentShowingScene == scene && game.mCurrentScene && !game.getChildByName("loading");
}

// Each damage gets a fresh game that walks through the map, the ladder's fight, the lab and, where
// it is offered, the mod fight. These are the screens that use the damaged names and indexes.
TEST(GameSave, ADamagedNameOrIndexKeepsItsDefaultAndEveryScreenStillComes) {
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.rule);
    Json entries = fixture("complete");
    d.damage(entries[SaveRecord::mainEntry]);
    // No daily bonus over the map: the last one lies ahead of the clock.
    entries[SaveRecord::mainEntry]["gameVars"]["lastBonusDayTime"] = 4e12;
    engine::MemoryStorage damaged;
    storeEntries(damaged, entries);
    damaged.flush(SaveRecord::slot);
    GameRun run(damaged.flushed(SaveRecord::slot));
    Game& game = run.game();
    EXPECT_TRUE(traced(run.driver, d.traced));
    EXPECT_EQ(game._ui->_yes_no_mc->parent(), nullptr) << "the record reads";

    // The map opens in the record's challenge mode, on the ladder's dot.
    game.showScene("scenes::MapScene");
    // An ASSERT that fails ends the whole test and not just this round, so the damages after it in
    // the table are not tried.
    ASSERT_TRUE(framesUntil(
        run.driver, [&] { return shown(game, "scenes::MapScene"); }, "the map"));
    run.driver.advance(1);
    run.driver.tap("challengeDot");
    ASSERT_TRUE(framesUntil(
        run.driver, [&] { return shown(game, "scenes::BattleScene"); }, "the ladder's fight"));
    run.driver.advance(1);

    // closeScene is given the bare scene name, while showScene and the check for the shown scene
    // use the one with the namespace in front.
    game.closeScene("WindowsScene");
    ASSERT_TRUE(framesUntil(
        run.driver, [&] { return shown(game, "scenes::WindowsScene"); }, "the lab"));
    run.driver.advance(1);

    // The mod lab offers a fight only to a mod creature with its genes.
    const ModChallengeState& modState = *game.gameVars.challenges.mod;
    // With the base "wolf" both the base and the genes are dropped, and with gene 500 the genes,
    // so those rounds stop here. A bad look frame costs only the look, so that round still plays
    // the fight.
    if (!modState.baseCreature.empty() && modState.skills) {
      FightTicket ticket;
      ticket.challenge = "mod";
      ticket.tournament = "mod";
      // The ticket holds its own copy of the enemy. The lookup is dereferenced unchecked, so the
      // id must be one the game has.
      ticket.enemy = *CreaturesManager::inst->enemyCreatures.returnCreatureById("asia1-2");
      game.selectedTournament = ticket;
      game.closeScene("BattleScene");
      ASSERT_TRUE(framesUntil(
          run.driver, [&] { return shown(game, "scenes::BattleScene"); }, "the mod fight"));
      run.driver.advance(1);
    }
    // A screen can come up even though something failed behind it, so the trace is searched as
    // well.
    EXPECT_FALSE(traced(run.driver, "Uncaught"));
    EXPECT_FALSE(traced(run.driver, "cannot load"));
  }
}

TEST(GameSave, UnreadableRecordsInARowKeepTheGoodBackupBesideThem) {
  const auto good = fixtureEntries("complete");
  auto entries = good;
  // The readable record is placed in the backup by hand, as if an earlier failed load had left it
  // there. Both damaged starts must then leave it alone.
  entries[SaveRecord::mainBackupEntry] = good.at(SaveRecord::mainEntry);
  entries[SaveRecord::stampBackupEntry] = good.at(SaveRecord::stampEntry);
  for (const char* damaged : {"not-base64", "base64-with-space"}) {
    SCOPED_TRACE(damaged);
    const auto bad = fixtureEntries(damaged).at(SaveRecord::mainEntry);
    // Only the main entry is replaced. The other entries come from the slot the previous round
    // saved, so the second damage meets what the first one left behind.
    entries[SaveRecord::mainEntry] = bad;
    GameRun run(entries);
    EXPECT_EQ(run.game()._ui->_yesFunction, "error");
    run.driver.tap("yes_no_mc/ok");
    run.driver.frame();
    run.game().writeSO();
    entries = run.slot();
    EXPECT_EQ(entries.at(SaveRecord::mainBackupEntry), good.at(SaveRecord::mainEntry));
    EXPECT_EQ(entries.at(SaveRecord::stampBackupEntry), good.at(SaveRecord::stampEntry));
    // There is one place for an unreadable record and it holds the newest: in the second round the
    // new bad text has replaced the first one.
    EXPECT_EQ(entries.at(SaveRecord::mainUnreadableEntry), bad);
    EXPECT_NE(entries.at(SaveRecord::mainEntry), bad);
  }
}

} // namespace
