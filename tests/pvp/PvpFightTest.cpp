#include "online/PvpFight.h"

#include "battle/BattleBot.h"
#include "battle/BattleEngine.h"
#include "battle/FightCreatures.h"
#include "battle/HeadlessHost.h"
#include "battle/NullBattleView.h"
#include "engine/anim/ClockScope.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"
#include "online/PvpChatMessage.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The clock texts and enemy bars a side was asked to show.
class ClockView : public NullBattleView {
public:
  void showTurnClock(const std::string& text, std::uint32_t color) override { clock.push_back({text, color}); }
  void setupHpBar(Side, std::int32_t life) override { enemyBars.push_back(life); }

  struct Shown {
    std::string text;
    std::uint32_t color;
  };
  std::vector<Shown> clock;
  std::vector<std::int32_t> enemyBars;
};

// The fight's services with its PvP calls handed to the side's PvpFight.
class LinkedHost : public HeadlessHost {
public:
  void startAppWarpGame() override { pvp->startAppWarpGame(); }
  void gameExited() override { pvp->gameExited(); }
  void enableTimer(bool enable) override { pvp->enableTimer(enable); }
  void resync() override { pvp->resync(); }
  void sendAction(const ActionType& action) override { pvp->sendAction(action); }
  void sendStun() override { pvp->sendStun(); }
  void sendWin() override { pvp->sendWin(); }
  PvpFight* pvp = nullptr;
};

struct Room;

// What one device's match does with the fight's calls: it hands them to the room, which answers a moment later
// as the room service does.
class RoomLink : public PvpLink {
public:
  RoomLink(Room& room, int seat) : room_(room), seat_(seat) {}
  void startAppWarpGame() override;
  void sendTurn(const PvpTurn& turn) override;
  void resync() override;
  void gameExited() override { exited = true; }

  std::vector<PvpTurn::Kind> sent;
  bool exited = false;

private:
  Room& room_;
  int seat_;
};

// One device: its creatures (its own and the peer's kind), its fight and its side of the match.
struct Device {
  Device(engine::MainLoop& loop, std::uint64_t seed) : creatureRandom(seed), creatures(creatureRandom), scope(loop) {}

  engine::Random creatureRandom;
  FightCreatures creatures;
  engine::ClockScope scope;
  engine::Random logic{1};
  engine::Random cosmetic{2};
  ClockView view;
  LinkedHost host;
  std::unique_ptr<BattleEngine> fight;
  std::unique_ptr<RoomLink> link;
  std::unique_ptr<PvpFight> pvp;
  // (player life, enemy life) at every turn start, as this device sees them.
  std::vector<std::array<std::int32_t, 2>> turnStarts;
};

// Two devices over a room that delivers every move to both, the mover named first, the way the room service
// passes turns; chat messages (the life sync) go to the other side only.
struct Room {
  engine::MainLoop loop;
  std::array<std::unique_ptr<Device>, 2> devices;
  int ready = 0;
  int firstTurn = 0;
  bool ended = false;

  Device& at(int seat) { return *devices[seat]; }

  void loaded() {
    if (++ready == 2)
      loop.post([this] {
        at(firstTurn).pvp->multiplayer_startOurTurn();
        at(1 - firstTurn).pvp->multiplayer_startEnemyTurn();
      });
  }
  void move(int sender, const PvpTurn& turn) {
    const std::string text = peerText(turn.message());
    loop.post([this, sender, text] {
      Device& receiver = at(1 - sender);
      if (const std::optional<PvpTurn> received = PvpTurn::read(text))
        receiver.pvp->getMultiplayerAction(*received);
      receiver.pvp->multiplayer_startOurTurn();
      at(sender).pvp->hideAllUi();
      at(sender).pvp->multiplayer_startEnemyTurn();
    });
  }
  void sync(int sender) {
    const std::int32_t life = at(sender).pvp->playerLife();
    loop.post([this, sender, life] {
      at(1 - sender).pvp->setEnemyLife(life);
      const std::int32_t answer = at(1 - sender).pvp->playerLife();
      loop.post([this, sender, answer] { at(sender).pvp->setEnemyLife(answer); });
    });
  }
};

// Time passes frame by frame, as it does for the game: each frame fires a due timer once.
void run(Room& room, double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += 0.05)
    room.loop.advance(0.05);
}

void RoomLink::startAppWarpGame() {
  room_.loaded();
}
void RoomLink::sendTurn(const PvpTurn& turn) {
  sent.push_back(turn.kind);
  room_.move(seat_, turn);
}
void RoomLink::resync() {
  room_.sync(seat_);
}

// Stats that travel in whole percent without a change, so both devices resolve every hit alike.
void exactStats(PlayableCreature& creature) {
  creature.calculateStats();
  creature.crit = 0.05;
  creature.defence = 0.9;
  creature.evasion = 0.1;
}

// A fight of a cat (seat 0) against a dog (seat 1); each device sees the other's creature as the peer's
// profile gives it.
void makeFight(Room& room, bool paused = false, bool peerLeft = false) {
  const char* kinds[] = {"cat", "dog"};
  for (int seat = 0; seat < 2; ++seat) {
    room.devices[seat] = std::make_unique<Device>(room.loop, 11 + seat);
  }
  for (int seat = 0; seat < 2; ++seat) {
    Device& device = room.at(seat);
    PlayableCreature& own = *device.creatures.playable(kinds[seat]);
    own.level = 6;
    own.calculateStats();
    PlayableCreature& peer = *device.creatures.playable(kinds[1 - seat]);
    PlayableCreature& peerOwn = *room.at(1 - seat).creatures.playable(kinds[1 - seat]);
    peerOwn.level = 6;
    exactStats(peerOwn);
    const std::optional<PvpProfile> profile = PvpProfile::read(PvpProfile::of(peerOwn, "default", 0, false).message());
    ASSERT_TRUE(profile);
    peer.setupStats(profile->stats, profile->level);
    BattleSetup setup = pvpFightAgainst(own, peer, false);
    exactStats(own);
    setup.player = fighterOf(own);
    device.fight =
        std::make_unique<BattleEngine>(setup, BattleContext{device.host.vars, device.host.items}, device.scope,
                                       device.view, device.host, device.logic, device.cosmetic);
    device.link = std::make_unique<RoomLink>(room, seat);
    device.pvp = std::make_unique<PvpFight>(*device.fight, device.scope, device.view, *device.link, paused, peerLeft);
    device.host.pvp = device.pvp.get();
    device.fight->onTurnStart = [&device](Side) {
      device.turnStarts.push_back({device.fight->playerLife, device.fight->enemyLife});
    };
  }
}

// Plays until both fights show their results: each device taps the dearest skill it can pay in its open turns.
bool playOut(Room& room, double limit = 600) {
  engine::Random botRandom(5);
  BattleBot bot(botRandom, {0, 0});
  for (double t = 0; t < limit; t += 0.05) {
    room.loop.advance(0.05);
    bool over = true;
    for (int seat = 0; seat < 2; ++seat) {
      BattleEngine& fight = *room.at(seat).fight;
      over = over && fight.showingWinLoseScreen;
      if (fight.handlersAttached() && !fight.showingWinLoseScreen) {
        const int slot = bot.chooseMove(fight).slot;
        fight.pressSkill(slot);
        fight.releaseSkill(slot);
      }
    }
    if (over)
      return true;
  }
  return false;
}

TEST(PvpFight, TwoDevicesAgreeOnTheLivesAtEveryTurnStartAndOneWins) {
  Room room;
  makeFight(room);
  for (int seat = 0; seat < 2; ++seat)
    room.at(seat).fight->setupUI();
  ASSERT_TRUE(playOut(room));
  run(room, 2);
  Device& cat = room.at(0);
  Device& dog = room.at(1);
  EXPECT_NE(cat.fight->result(), dog.fight->result());
  ASSERT_GT(cat.turnStarts.size(), 4u);
  // Each device counts the turn starts of both sides; the last one may end the fight on one device only.
  const std::size_t turns = std::min(cat.turnStarts.size(), dog.turnStarts.size());
  for (std::size_t i = 0; i < turns; ++i) {
    EXPECT_EQ(cat.turnStarts[i][0], dog.turnStarts[i][1]) << "turn start " << i;
    EXPECT_EQ(cat.turnStarts[i][1], dog.turnStarts[i][0]) << "turn start " << i;
  }
  EXPECT_TRUE(cat.link->exited);
  EXPECT_TRUE(dog.link->exited);
  // The loser's device said so.
  Device& loser = cat.fight->result() == 0 ? cat : dog;
  EXPECT_EQ(loser.link->sent.back(), PvpTurn::Kind::Win);
  EXPECT_EQ(loser.fight->playerLife, 0);
}

// Our turn's clock, driven second by second.
struct ClockCase {
  int seconds;
  std::string text;
  std::uint32_t color;
};

TEST(PvpFight, TheTurnClockCountsDownTurnsRedAtFiveAndSendsTheTimeUpAtZero) {
  Room room;
  makeFight(room);
  Device& device = room.at(0);
  device.fight->setupUI();
  room.at(1).fight->setupUI();
  for (int i = 0; i < 400 && !device.fight->handlersAttached(); ++i)
    run(room, 0.05);
  ASSERT_TRUE(device.fight->handlersAttached());
  ASSERT_FALSE(device.view.clock.empty());
  EXPECT_EQ(device.view.clock.back().text, "15");
  EXPECT_EQ(device.view.clock.back().color, 0x000000u);
  const ClockCase cases[] = {
      {1, "14", 0x000000}, {6, "09", 0x000000}, {10, "05", 0xFF0000}, {13, "02", 0xFF0000}, {14, "01", 0xFF0000},
  };
  double elapsed = 0;
  for (const ClockCase& c : cases) {
    run(room, c.seconds - elapsed);
    elapsed = c.seconds;
    EXPECT_EQ(device.view.clock.back().text, c.text) << c.seconds;
    EXPECT_EQ(device.view.clock.back().color, c.color) << c.seconds;
  }
  EXPECT_TRUE(device.link->sent.empty());
  run(room, 1);
  EXPECT_EQ(device.view.clock.back().text, "");
  ASSERT_EQ(device.link->sent.size(), 1u);
  EXPECT_EQ(device.link->sent[0], PvpTurn::Kind::TimeUp);
  // A tap after the time-up sends nothing more.
  EXPECT_FALSE(device.fight->handlersAttached());
  device.fight->pressSkill(0);
  device.fight->releaseSkill(0);
  run(room, 5);
  EXPECT_EQ(device.link->sent.size(), 1u);
}

TEST(PvpFight, APausedConnectionFreezesTheClockUntilItResumes) {
  Room room;
  makeFight(room, true);
  Device& device = room.at(0);
  device.fight->setupUI();
  room.at(1).fight->setupUI();
  for (int i = 0; i < 400 && !device.fight->handlersAttached(); ++i)
    run(room, 0.05);
  ASSERT_TRUE(device.fight->handlersAttached());
  run(room, 20);
  EXPECT_EQ(device.view.clock.back().text, "15");
  EXPECT_TRUE(device.link->sent.empty());
  device.pvp->setGamePaused(false);
  run(room, 1);
  EXPECT_EQ(device.view.clock.back().text, "14");
}

TEST(PvpFight, AReplayedActionHitsAtOnceThenEveryThirdOfASecondWithTheSendersDraws) {
  Room room;
  makeFight(room);
  Device& device = room.at(0);
  device.fight->setupUI();
  device.fight->canShowWinLoseScreen = true;
  ActionType action = device.creatures.playable("dog")->action_types[0];
  action.hitNumber = 4;
  action.randoms = ActionRandoms{{0.9, 0.9, 0.9, 0.9, 0, 0}, {0.99, 0.99, 0.99, 0.99, 0, 0}, {0, 0.5, 0.5, 0.5, 0, 0}};
  std::vector<double> hits;
  device.fight->beforeHit = [&](Side who, ActionType&, bool) {
    if (who == Side::enemy)
      hits.push_back(static_cast<double>(room.loop.elapsedUs()) / 1e6);
  };
  const double start = static_cast<double>(room.loop.elapsedUs()) / 1e6;
  device.pvp->getMultiplayerAction(PvpTurn::played(action));
  while (const std::optional<double> next = device.scope.juggler().nextCallIn()) {
    if (static_cast<double>(room.loop.elapsedUs()) / 1e6 + *next > start + 2)
      break;
    room.loop.advance(*next);
  }
  ASSERT_EQ(hits.size(), 4u);
  const double expected[] = {0, 0.35, 0.7, 1.05};
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_NEAR(hits[k] - start, expected[k], 1e-9) << k;
}

TEST(PvpFight, AWinFormEndsOurTurnWithTheWinAndStopsTheClock) {
  Room room;
  makeFight(room);
  Device& device = room.at(0);
  device.fight->setupUI();
  room.at(1).fight->setupUI();
  for (int i = 0; i < 400 && !device.fight->handlersAttached(); ++i)
    run(room, 0.05);
  ASSERT_TRUE(device.fight->handlersAttached());
  device.pvp->getMultiplayerAction(PvpTurn::win());
  run(room, 1);
  EXPECT_EQ(device.fight->result(), 1);
  EXPECT_EQ(device.view.clock.back().text, "");
  EXPECT_TRUE(device.link->exited);
  run(room, 20);
  EXPECT_TRUE(device.link->sent.empty());
}

TEST(PvpFight, APeerThatLeftWhileTheBattleLoadedIsOurWinAndTheRoomGameIsNotAskedFor) {
  Room room;
  makeFight(room, false, true);
  Device& device = room.at(0);
  device.fight->setupUI();
  run(room, 30);
  EXPECT_EQ(device.fight->result(), 1);
  EXPECT_EQ(room.ready, 0);
}

TEST(PvpFight, TheEnemyLifeOfASyncStaysWithinTheEnemysLife) {
  Room room;
  makeFight(room);
  Device& device = room.at(0);
  const std::int32_t max = device.fight->fighter(Side::enemy).life;
  device.pvp->setEnemyLife(max + 1000);
  EXPECT_EQ(device.fight->enemyLife, max);
  device.pvp->setEnemyLife(7);
  EXPECT_EQ(device.fight->enemyLife, 7);
  EXPECT_EQ(device.view.enemyBars, (std::vector<std::int32_t>{max, 7}));
}

} // namespace
