/*
 * Loads a fight from its ticket and ties its parts together. The constructor chooses the arena and
 * both sides, then starts a chain in which each completed load begins the next: arena picture,
 * player library, enemy library, interface. The chain ends in setupUI, which moves the gathered
 * setup into the engine and attaches the view, the results and, in PvP, the link. Completions hold
 * a weak pointer to a flag that dispose drops, so a late load frees its own result instead of
 * touching the scene. Calls forwarded to the engine do nothing until it exists.
 */
#include "scenes/BattleScene.h"

#include "battle/Arena.h"
#include "battle/PvpEntryCharge.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/Utf8.h"
#include "model/creatures/ContinentEnemyCreature.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "online/PvpMatch.h"
#include "particles/ParticleManager.h"
#include "ui/Ui.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/executor/Future.h"

#include <stdexcept>

namespace scenes {

namespace {

// clang-format off
// Fixed fires of two arenas, on top of their background system.
struct ArenaFire {
  // Compared with Arena::number in doSetup: arena 8 gets three fires, arena 9 gets two, and other
  // arenas get none from this table.
  int arena;
  const char* id;
  double x;
  double y;
};

const ArenaFire arenaFires[] = {
    {8, "small_fire1", 353, 100},
    {8, "small_fire2", 395, 177},
    {8, "small_fire3", 466, 95},
    {9, "small_fire1", 330, 134},
    {9, "small_fire2", 465, 134},
};

// clang-format on

PlayableCreature* playableNamed(const std::string& name) {
  // The cast gives null for a creature of another class; doSetup checks for that and ends the
  // loading with a failure instead of using the pointer.
  return dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(name));
}

ContinentEnemyCreature* carrierNamed(const std::string& name) {
  return dynamic_cast<ContinentEnemyCreature*>(CreaturesManager::inst->getInst(name));
}

} // namespace

// ---- Set-up and the loading chain ------------------------------------------------------------------------

BattleScene::BattleScene()
    : _random(static_cast<std::uint64_t>(engine::MainLoop::current().timeMs())),
      _cosmetic(static_cast<std::uint64_t>(engine::MainLoop::current().timeMs()) ^ 0x636f736d65746963ULL) {
  setName("battle");
  Game& game = *Game::inst;
  if (!game.selectedTournament) {
    // A throwing constructor leaves no scene whose dispose could run, so the interface archive
    // that dispose would remove is removed here.
    Main::removeAsset(*Game::assets, "menu_ingame");
    throw std::runtime_error("no fight ticket");
  }
  _ticket = *game.selectedTournament;
  PvpMatch& match = game.pvpMatch();
  if (_ticket.pvp) {
    // The peer left during the switch: nothing is charged or loaded, and the error leads back to the map.
    if (!match.live() || !match.multiplayerCreature) {
      // Posted to the main loop so that the dialog is not raised from inside the constructor. The
      // early return leaves the creatures, engine and results null, which the accessors and
      // dispose allow for.
      engine::MainLoop::current().post(_clock.guard([] {
        Game::inst->showLoading(1);
        Game::inst->pvpMatch().gameExited();
        Game::inst->_ui->showYesNo(true, "Connection error!", "connection_error", true);
      }));
      return;
    }
    _opponentProfile = match.multiplayerCreature;
  }
  const Arena& arena = chooseArena(_ticket.tutorial, _ticket.pvp, match.selectedArena,
                                   _opponentProfile ? _opponentProfile->arena : 0, _ticket.tournament, _random);
  // A friendly fight costs nothing and leaves savedStreak at 0. Otherwise the charge is saved
  // before any loading starts, and the streak it returns is kept for BattleResults, which setupUI
  // creates much later.
  if (_ticket.pvp && !_ticket.friendly) {
    MultiplayerStats& stats = game.gameVars.multiplayer;
    savedStreak = chargePvpEntry(game.gameVars.energy, stats.points, stats.loses, stats.streak);
    game.writeSO();
  }
  // A mod challenge is fought with the creature the mod is based on, whichever creature the player
  // has selected.
  std::string player = game.selectedChar;
  if (_ticket.challenge == "mod" && game.gameVars.challenges.mod)
    player = game.gameVars.challenges.mod->baseCreature;
  // The tutorial comes before the ticket's enemy, and PvP overrides both. In PvP the id is a mere
  // label: doSetup takes the opponent from the peer's profile and returns before it looks in the
  // roster.
  std::string enemy = _ticket.tutorial ? "tutorial" : (_ticket.enemy ? _ticket.enemy->id : "");
  if (_ticket.pvp)
    enemy = "pvp";
  setup(player, enemy, arena);
}

BattleScene::~BattleScene() = default;

std::function<void()> BattleScene::whileShown(std::function<void()> next, std::function<void()> gone) {
  // The lambda holds a plain `this`, so the weak pointer has to be tested before anything of the
  // scene is used. For the same reason `gone` must not capture the scene, since it runs after the
  // scene's disposal.
  return [this, alive = std::weak_ptr<bool>(_alive), next = std::move(next), gone = std::move(gone)] {
    if (alive.expired()) {
      gone();
      return;
    }
    try {
      next();
    } catch (const std::exception&) {
      failLoading("the fight", std::current_exception());
    }
  };
}

void BattleScene::failLoading(const std::string& what, const std::exception_ptr& error) {
  // The shell traces it, shows the error dialog and goes back to the title, which disposes this scene.
  Game::inst->showLoadFailure(what, error);
}

void BattleScene::setup(const std::string& playerCreature, const std::string& enemyCreature, const Arena& map) {
  Game::inst->showLoading(0);
  // The name is copied for the clean-up callback, which may run when the scene is gone. The arena
  // itself is captured by reference, so it has to outlive the load. The string handed to the
  // completion is ignored; doSetup finds out whether the picture arrived by asking the asset store
  // for it.
  const std::string name = map.map;
  Main::loadAsset(*Game::assets, "assets/arenas/" + name + ".jpg",
                  [done = whileShown(
                       [this, playerCreature, enemyCreature, &map] { doSetup(playerCreature, enemyCreature, map); },
                       [name] { Main::removeAsset(*Game::assets, name, "texture"); })](const std::string&) { done(); });
}

void BattleScene::doSetup(const std::string& playerCreature, const std::string& enemyCreature, const Arena& map) {
  _arenaImg = map.map;
  if (auto picture = Game::assets->getTexture(_arenaImg)) {
    bgImg = std::make_shared<engine::Image>(picture);
    bgImg->setX(-400);
    // A JPEG has no transparency, so the backdrop can be drawn without blending.
    bgImg->setBlendMode(engine::BlendMode::None);
    bgImg->setTouchable(false);
    addChild(bgImg);
  } else {
    // The fight goes on over the bare stage.
    engine::trace("cannot load assets/arenas/" + _arenaImg + ".jpg");
  }
  ParticleManager& particles = *Game::inst->particleManager;
  particles.startBgParticleSystem(*this, map.partical);
  for (const ArenaFire& fire : arenaFires)
    if (fire.arena == map.number)
      particles.addBParticle(*this, fire.id, fire.x, fire.y, engine::ParticleSystem::kEndless);

  _playerName = playerCreature;
  _player = playableNamed(playerCreature);
  // PvP takes the opponent's stats and level from the peer's profile. They are set before the
  // libraries load, and the roster is not consulted.
  if (_opponentProfile) {
    _opponent = playableNamed(_opponentProfile->creature);
    if (!_player || !_opponent) {
      failLoading("the PvP fight of " + playerCreature + " against " + _opponentProfile->creature);
      return;
    }
    _opponent->setupStats(_opponentProfile->stats, _opponentProfile->level);
    loadLibraryOf(*_player, &BattleScene::playerLoaded);
    return;
  }
  const EnemyCreatures& roster = CreaturesManager::inst->enemyCreatures;
  const EnemyRecord* row = roster.returnCreatureById(enemyCreature);
  // A challenge brings its own enemy record in the ticket, while the carrier creature comes from
  // the roster row. An id the roster lacks therefore fails below even when the ticket holds a
  // record.
  if (!_ticket.challenge.empty() && _ticket.enemy)
    _enemySetupObject = *_ticket.enemy;
  else if (row)
    _enemySetupObject = *row;
  if (row)
    _enemy = carrierNamed(row->creature);
  if (!_player || !_enemy || !_enemySetupObject) {
    failLoading("the fight of " + playerCreature + " against " + enemyCreature);
    return;
  }
  _enemy->setupStats(*_enemySetupObject);
  loadLibraryOf(*_player, &BattleScene::playerLoaded);
}

// Needs doSetup to have passed its checks. From then on one of the two pointers is set; before
// that the fallback would dereference null.
Creature& BattleScene::enemyObject() const {
  return _opponent ? static_cast<Creature&>(*_opponent) : static_cast<Creature&>(*_enemy);
}

void BattleScene::loadLibraryOf(Creature& object, void (BattleScene::*next)()) {
  // The clean-up captures the creature and not the scene, so it can dispose of the library after
  // the scene has gone.
  object.loadLibrary(whileShown([this, next] { (this->*next)(); }, [&object] { object.disposeLibrary(); }));
}

void BattleScene::playerLoaded() {
  loadLibraryOf(enemyObject(), &BattleScene::enemyLoaded);
}

void BattleScene::enemyLoaded() {
  if (_ticket.tutorial) {
    // Built already: the archive passes the asset queue once more and the creature answers at once.
    loadLibraryOf(*_player, &BattleScene::tutorialPlayerLoaded);
    return;
  }
  // The order decides the kind of fight: PvP first, then a mod challenge whose state exists, then
  // the ordinary fight. A "mod" ticket without mod state ends up in the last branch.
  if (_opponent) {
    _setup = pvpFightAgainst(*_player, *_opponent, _ticket.friendly);
  } else if (_ticket.challenge == "mod" && Game::inst->gameVars.challenges.mod) {
    const ModChallengeState& mod = *Game::inst->gameVars.challenges.mod;
    _setup = modFightAgainst(*_player, mod.skills.value_or(std::vector<int>{}), mod.life, *_enemy, *_enemySetupObject);
    _setup->modWins = mod.wins;
  } else {
    _setup = fightAgainst(*_player, *_enemy, *_enemySetupObject);
    _setup->challenge = _ticket.challenge;
  }
  createCreatures();
  loadUI();
}

void BattleScene::tutorialPlayerLoaded() {
  // Made here and not in enemyLoaded because the player's library goes through loadLibraryOf a
  // second time first.
  _setup = tutorialFight(*_player, *_enemy, *_enemySetupObject);
  createCreatures();
  loadUI();
}

void BattleScene::createCreatures() {
  Game& game = *Game::inst;
  const RankupState& rankup = game.gameVars.challenges.rankup;
  // Needs _setup, so each path of the chain fills it before calling this method. Rank, stars and
  // the prefight switch come from the saved game and are added to whichever setup was made.
  _setup->rank = rankup.rank;
  _setup->stars = rankup.stars;
  _setup->showPrefight = game.gameVars.showPrefight;
  if (_opponent)
    _opponent->setupLook(_opponentProfile->look);
  else
    _enemy->setupLook(_enemySetupObject->look);

  // A mod may carry its own look; without one the player's creature keeps the look it has.
  const bool mod = _ticket.challenge == "mod" && game.gameVars.challenges.mod;
  _view.createCreatures(*_player, enemyObject(),
                        mod ? game.gameVars.challenges.mod->look.value_or(_player->look) : _player->look,
                        _opponent ? _opponent->look : _enemy->look);
  if (_ticket.pvp)
    game.trackScreen(_ticket.friendly ? "pvp_friendlybattle" : "pvp_battle");
}

std::string BattleScene::playerShownName() const {
  const Game& game = *Game::inst;
  if (_ticket.challenge == "mod" && game.gameVars.challenges.mod)
    return game.gameVars.challenges.mod->name;
  if (_ticket.pvp) {
    // The nickname "default" is replaced by the creature's name, cut to the length a PvP profile
    // allows.
    const std::string& nickname = game.gameVars.multiplayer.nickname;
    return nickname == "default" ? utf8::firstCharacters(_player->getCreatureName(), PvpProfile::kNameLength)
                                 : nickname;
  }
  return _player->getCreatureName();
}

void BattleScene::setupUI(std::shared_ptr<zembra::Library> library) {
  Game& game = *Game::inst;
  // The order matters: the view builds its controls first, because the engine, results and PvP
  // link all take it by reference. The life values are read here, before _setup is moved into the
  // engine below.
  _view.setupUI(std::move(library), playerShownName(), _enemySetupObject ? _enemySetupObject->name : "",
                _setup->playerLife, _setup->enemy.life);
  if (_opponentProfile)
    _view.showOpponent(_opponentProfile->name, _opponentProfile->device);
  _engine = std::make_unique<BattleEngine>(std::move(*_setup), BattleContext{game.gameVars, game._ui->_items}, _clock,
                                           _view, _host, _random, _cosmetic);
  _view.attach(*_engine);
  _results = std::make_unique<BattleResults>(*this, _clock, _view, _host, *_engine, _ticket,
                                             ResultsContext{game.gameVars, game.lastWonObj, *_player,
                                                            CreaturesManager::inst->creaturesList, game._ui->_items,
                                                            game, _random, [] { Game::inst->writeSO(); }},
                                             savedStreak);
  _host.attach(*_results);
  if (_ticket.pvp) {
    // The match may have paused or lost its peer while the fight was loading, so both states are
    // read now and handed to the PvP side.
    PvpMatch& match = game.pvpMatch();
    _pvp = std::make_unique<PvpFight>(*_engine, _clock, _view, match, match.paused(), match.peerLeft());
    _host.attach(*_pvp);
  }
  // Moving out of an optional leaves it engaged, so the emptied setup is dropped explicitly. The
  // engine starts its interface last, when the view, results and link are attached.
  _setup.reset();
  _engine->setupUI();
}

void BattleScene::loadUI() {
  const auto bytes = Game::assets->getByteArray("menu_ingame");
  if (!bytes) {
    failLoading("assets/menu_ingame.zip");
    return;
  }
  _uiFuture = zembra::LibraryLoader::loadBytes(*bytes);
  std::weak_ptr<bool> alive = _alive;
  _uiFuture->succeeded().connect([this, alive](const std::any& value) {
    auto library = std::any_cast<std::shared_ptr<zembra::Library>>(value);
    // At this point the view has not taken the library over, so nobody else would dispose of it.
    if (alive.expired()) {
      library->dispose();
      return;
    }
    try {
      setupUI(std::move(library));
    } catch (const std::exception&) {
      failLoading("assets/menu_ingame.zip", std::current_exception());
    }
  });
  _uiFuture->failed().connect([this, alive](const std::exception_ptr& error) {
    if (!alive.expired())
      failLoading("assets/menu_ingame.zip", error);
  });
}

void BattleScene::startTheGame() {
  if (_engine)
    _engine->startTheGame();
}

void BattleScene::rewardComplete(const std::string& result) {
  // The results are asked first and return false unless their open-more offer waits for a video;
  // the report then belongs to the engine.
  if (_results && _results->rewardComplete(result))
    return;
  if (_engine)
    _engine->rewardComplete(result);
}

void BattleScene::useShopItem(const std::string& whatItem) {
  if (_engine)
    _engine->useShopItem(whatItem);
}

// ---- Disposal --------------------------------------------------------------------------------------------

void BattleScene::dispose() {
  if (_ticket.pvp)
    Game::inst->pvpMatch().gameExited();
  // A fight left after its end keeps its result.
  if (_engine)
    _engine->settleOnLeaving();
  // Whatever the chain still waits for frees what it brings when it arrives.
  _alive.reset();
  // The last argument is false so that hiding the tip does not also make the view redraw its mana
  // points during disposal.
  _host.showTip(false, "", "", false);
  // A fight left while it loads takes the loading overlay with it.
  Game::inst->showLoading(1);
  if (Game::inst->particleManager)
    Game::inst->particleManager->stopAllParticleSystems();
  if (bgImg)
    bgImg->removeFromParent(true);
  // The movies leave the stage before the libraries they were made from are disposed below.
  _view.removeParts();
  // Each step is safe whatever the chain reached; the creatures ignore a library that was never built.
  if (_player) {
    // A mod fight lent the base animal the mod stats; the player's creature of that kind leaves with its own.
    if (_ticket.challenge == "mod")
      _player->calculateStats();
    _player->disposeLibrary();
  }
  if (_enemy)
    _enemy->disposeLibrary();
  if (_opponent)
    _opponent->disposeLibrary();
  _view.freeLibraries();
  Main::removeAsset(*Game::assets, "menu_ingame");
  // The name is empty when doSetup did not run. A picture still loading then is removed by the
  // clean-up callback given in setup.
  if (!_arenaImg.empty())
    Main::removeAsset(*Game::assets, _arenaImg, "texture");
  Scene::dispose();
}

} // namespace scenes
