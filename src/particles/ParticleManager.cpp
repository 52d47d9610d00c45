/*
 * Builds each background and burst system once at construction, then restarts those same instances
 * on request. A start puts the system into a container and on the juggler, and takeDown undoes
 * both. A recipe request resolves to bursts, sometimes through a random choice, and a burst that
 * completes removes itself from the active list. The background is tracked apart from the bursts,
 * with its last request remembered so that it can be shown again later.
 */
#include "particles/ParticleManager.h"

#include "engine/anim/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/display/DisplayObjectContainer.h"
#include "model/GameVars.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// `id` is what callers ask for, while `configuration` and `texture` name assets and may differ
// from it: "sanddust" is built from "sand_dust". The emitter position is fixed here because
// background requests carry none.
struct Background {
  std::string_view id;
  std::string_view configuration;
  std::string_view texture;
  double x, y;
};

constexpr Background kBackgrounds[] = {
    {"lightbugs", "lightbugs", "png_particle_lightbugs", 400, 100},
    {"dust", "dust", "png_particle_dust", -200, 300},
    {"poison", "poison", "png_particle_dust", 400, 250},
    {"lightbg", "lightbg", "png_particle_white_shere", 400, 100},
    {"rain", "rain", "png_particle_rain", 400, -50},
    {"sanddust", "sand_dust", "png_particle_dust", -200, 300},
    {"fireflake", "fire_flake", "png_particle_white_shere", 400, 250},
    {"snow", "snow", "png_particle_white_shere", 400, -50},
    {"snowblizzard", "snow_blizzard", "png_particle_white_shere", 400, -50},
    {"winddust", "wind_dust", "png_wind_dust", -200, 150},
    {"steam", "steam", "png_particle_smoke", 400, 250},
    {"sunsetsteam", "sunset_steam", "png_particle_smoke", 400, -100},
    {"waterfall", "waterfall", "png_particle_white_shere", 740, 60},
};

// Has no position, unlike a background: the caller gives one with each start.
struct Burst {
  std::string_view id;
  std::string_view configuration;
  std::string_view texture;
};

// One id means one instance, so the same burst can't run in two places at once. small_fire1 to
// small_fire3 share a configuration but are three separate systems, which can burn side by side.
constexpr Burst kBursts[] = {
    {"bigspark00", "bigspark00", "png_bigspark00"},
    {"bigspark01", "bigspark01", "png_bigspark01"},
    {"bigspark02", "bigspark02", "png_bigspark02"},
    {"bigspark03", "bigspark03", "png_particle_white_shere"},
    {"electric_spark4", "electric_spark4", "png_electric_spark4"},
    {"electric_spark6", "electric_spark6", "png_electric_spark6"},
    {"kicksplash00", "kicksplash00", "png_star_01"},
    {"kicksplash001", "kicksplash001", "png_kicksplash03"},
    {"kicksplash01", "kicksplash01", "png_kicksplash01"},
    {"kicksplash02", "kicksplash02", "png_kicksplash02"},
    {"magic_light", "magic_light", "png_star_01"},
    {"particle_blood_element_0cent", "particle_blood_element_0cent", "png_particle_blood_element_0cent"},
    {"particle_blood_element_0left", "particle_blood_element_0left", "png_particle_blood_element_0right"},
    {"particle_blood_element_0right", "particle_blood_element_0right", "png_particle_blood_element_0right"},
    {"particle_blood_element_1", "particle_blood_element_1", "png_particle_blood_element_1"},
    {"particle_blood_element_2", "particle_blood_element_2", "png_particle_blood_element_2"},
    {"particle_blood_element_3cent", "particle_blood_element_3cent", "png_particle_blood_element_3"},
    {"particle_blood_element_3left", "particle_blood_element_3left", "png_particle_blood_element_3"},
    {"particle_blood_element_3right", "particle_blood_element_3right", "png_particle_blood_element_3"},
    {"particle_blood_element_4", "particle_blood_element_4", "png_particle_blood_element_4"},
    {"poisonscull", "poisonscull", "png_poisonscull"},
    {"romb_spark", "romb_spark", "png_romb_spark"},
    {"smoke_punch_ground_top_vew", "smoke_punch_ground_top_vew", "png_smoke_punch_ground_top_vew"},
    {"smoke_punch_ground_top_vew_0", "smoke_punch_ground_top_vew_0", "png_smoke_punch_ground_top_vew"},
    {"smokelab_capsule", "smokelab_capsule", "png_smoke"},
    {"smokelab_capsule2", "smokelab_capsule2", "png_smoke"},
    {"star_light", "star_light", "png_star_light"},
    {"star_magic", "star_magic", "png_star_light"},
    {"small_fire1", "small_fire", "png_particle_white_shere"},
    {"small_fire2", "small_fire", "png_particle_white_shere"},
    {"small_fire3", "small_fire", "png_particle_white_shere"},
    {"menuparticle2", "menuparticle2", "png_particle_white_shere"},
    {"menuparticle3", "menuparticle3", "png_smoke"},
    {"red_fire", "red_fire", "png_particle_white_shere"},
    {"blue_fire", "blue_fire", "png_particle_white_shere"},
    {"megaStun1", "megaStun1", "png_electric_spark6"},
    {"megaStun2", "megaStun2", "png_particle_smoke"},
    {"megaStun3", "megaStun3", "png_electric_spark4"},
    {"cupparticle1", "cupparticle1", "png_star_light"},
    {"cupparticle2", "cupparticle2", "png_smoke"},
    {"poisonscull_mod", "poisonscull_mod", "png_poisonscull"},
};

// A part that takes the caller's time instead of its own.
constexpr double kCallerTime = -1;

// `system` must be an id from kBursts; a part with no built system is skipped without stopping the
// others.
struct Part {
  std::string_view system;
  double seconds;
};

// A recipe either starts its parts, or hands the request to the first choice whose threshold the draw is above.
struct Choice {
  // Choices are tried in order, so thresholds must fall from first to last. In "magic_burst" a
  // draw of 0.5 is not above 0.66 but is above 0.33, which gives magic_burst2. The closing -1
  // catches a draw of 0 as well.
  double above;
  std::string_view recipe;
};

struct Recipe {
  std::string_view id;
  std::vector<Part> parts;
  std::vector<Choice> choices;
};

// Recipe ids are separate from system ids: "poison" here starts the burst "poisonscull", while
// "poison" in kBackgrounds is a background. A choice must name another recipe of this table, not a
// burst.
const Recipe kRecipes[] = {
    {"crit_left",
     {{"particle_blood_element_0left", 0.2},
      {"particle_blood_element_1", 0.1},
      {"particle_blood_element_2", 0.1},
      {"particle_blood_element_3left", 0.05},
      {"particle_blood_element_4", 0.3}},
     {}},
    {"crit_right",
     {{"particle_blood_element_0right", 0.2},
      {"particle_blood_element_1", 0.1},
      {"particle_blood_element_2", 0.1},
      {"particle_blood_element_3right", 0.05},
      {"particle_blood_element_4", 0.3}},
     {}},
    {"crit_center",
     {{"particle_blood_element_0cent", 0.2},
      {"particle_blood_element_1", 0.1},
      {"particle_blood_element_2", 0.1},
      {"particle_blood_element_3cent", 0.05},
      {"particle_blood_element_4", 0.3}},
     {}},
    {"hit_inside", {{"kicksplash001", 0.06}, {"kicksplash02", 0.2}}, {}},
    {"hit", {}, {{0.5, "hit_1"}, {-1, "hit_2"}}},
    {"hit_1", {{"kicksplash00", 0.05}, {"kicksplash01", 0.1}, {"kicksplash02", 0.2}}, {}},
    {"hit_2", {{"bigspark00", 0.1}, {"bigspark01", 0.2}, {"bigspark02", 0.05}, {"bigspark03", 0.05}}, {}},
    {"hit_electric", {{"electric_spark4", 0.12}, {"electric_spark6", 0.2}}, {}},
    {"hit_megasun", {{"megaStun1", 0.4}, {"megaStun2", 0.4}, {"megaStun3", 0.2}}, {}},
    {"hit_romb", {{"romb_spark", kCallerTime}}, {}},
    {"hit_smoke", {{"smoke_punch_ground_top_vew", kCallerTime}}, {}},
    {"smoke", {{"smoke_punch_ground_top_vew_0", kCallerTime}}, {}},
    {"smoke_lab", {{"smokelab_capsule", kCallerTime}, {"smokelab_capsule2", kCallerTime}}, {}},
    {"magic_burst", {}, {{0.66, "magic_burst1"}, {0.33, "magic_burst2"}, {-1, "magic_burst3"}}},
    {"magic_burst1", {{"magic_light", kCallerTime}}, {}},
    {"magic_burst2", {{"star_light", kCallerTime}}, {}},
    {"magic_burst3", {{"star_magic", kCallerTime}}, {}},
    {"poison", {{"poisonscull", 0.2}}, {}},
    {"redfire", {{"red_fire", kCallerTime}}, {}},
    {"bluefire", {{"blue_fire", kCallerTime}}, {}},
};

// The spread of the particles is cosmetic and never touches the draws of the game.
constexpr std::uint64_t kSpreadSeed = 0x7061727469636c65ULL;

// Returns null when an asset is missing or the configuration can't be read, so a bad asset costs
// one effect and not the whole manager.
std::shared_ptr<engine::ParticleSystem> build(const engine::AssetManager& assets, std::string_view id,
                                              std::string_view configuration, std::string_view texture,
                                              engine::Random& random) {
  const auto xml = assets.getXml(std::string(configuration));
  const auto picture = assets.getTexture(std::string(texture));
  if (!xml || !picture) {
    // When both assets are missing, only the configuration is named.
    engine::trace("Particle system " + std::string(id) + " is not built: missing " +
                  std::string(!xml ? configuration : texture));
    return nullptr;
  }
  try {
    return engine::ParticleSystem::fromXml(*xml, picture, random);
  } catch (const std::exception& e) {
    engine::trace("Particle system " + std::string(id) + " is not built: " + e.what());
    return nullptr;
  }
}

// An entry whose system failed to build counts as not found, so callers can use `ps` without a
// check. The pointer leads into the table and stays valid because both tables stop growing once
// the constructor ends.
const ParticleManager::Entry* lookup(const std::vector<ParticleManager::Entry>& table, const std::string& id) {
  const auto found = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.id == id && e.ps; });
  return found == table.end() ? nullptr : &*found;
}

} // namespace

ParticleManager::ParticleManager(const engine::AssetManager& assets, engine::Juggler& juggler, engine::Random& random,
                                 const GameVars& settings)
    : juggler_(juggler), random_(random), settings_(settings), spread_(std::make_unique<engine::Random>(kSpreadSeed)) {
  // Failed builds get an entry too, so the tables keep the length and order of the arrays above.
  for (const Background& b : kBackgrounds)
    bgPSs.push_back({std::string(b.id), build(assets, b.id, b.configuration, b.texture, *spread_)});
  for (const Burst& b : kBursts)
    otherPS.push_back({std::string(b.id), build(assets, b.id, b.configuration, b.texture, *spread_)});
}

// Systems still running are taken down here because the bursts' completion handlers capture this
// object.
ParticleManager::~ParticleManager() {
  stopAllParticleSystems();
}

// The system itself survives in its table, ready for another start. This also runs on systems that
// are already down, for instance when a background is stopped and another one then started.
void ParticleManager::takeDown(engine::ParticleSystem& ps) {
  ps.stop();
  ps.removeFromParent();
  juggler_.remove(&ps);
}

void ParticleManager::startBgParticleSystem(engine::DisplayObjectContainer& par, const std::string& id) {
  // Remembered before the quality check below, so a request made at low quality can be shown after
  // the setting rises. The weak pointer keeps the memory from holding the container alive;
  // shared_from_this requires that a shared_ptr already owns the container.
  toShowBG = Request{std::static_pointer_cast<engine::DisplayObjectContainer>(par.shared_from_this()), id};
  const auto found =
      std::find_if(std::begin(kBackgrounds), std::end(kBackgrounds), [&](const Background& b) { return b.id == id; });
  // An id missing from the table gets 0, 0, which has no effect because the lookup then finds no
  // system either.
  const double x = found != std::end(kBackgrounds) ? found->x : 0;
  const double y = found != std::end(kBackgrounds) ? found->y : 0;
  startBParticleSystem(par, id, x, y);
}

void ParticleManager::startBParticleSystem(engine::DisplayObjectContainer& par, const std::string& id, double X,
                                           double Y) {
  if (settings_.quality < 3)
    return;
  // The old background goes before the new id is looked up, so an unknown id leaves none running.
  // Asking for the current id takes the same instance down and starts it over.
  if (bgPS)
    takeDown(*bgPS);
  const Entry* entry = lookup(bgPSs, id);
  if (!entry)
    return;
  bgPS = entry->ps;
  bgPS->setEmitterX(X);
  bgPS->setEmitterY(Y);
  bgPS->start(engine::ParticleSystem::kEndless);
  par.addChild(bgPS);
  juggler_.add(bgPS);
}

void ParticleManager::startBgParticleSystemFromCache() {
  if (!toShowBG)
    return;
  // The lock also keeps the container alive for the length of the call.
  const auto par = toShowBG->par.lock();
  if (!par)
    return;
  // The id is copied because the call assigns a new request to toShowBG, which would overwrite a
  // string passed by reference.
  startBgParticleSystem(*par, std::string(toShowBG->id));
}

// The remembered request stays, so startBgParticleSystemFromCache can bring the background back.
void ParticleManager::stopBgParticleSystem() {
  if (bgPS)
    takeDown(*bgPS);
}

void ParticleManager::addBParticle(engine::DisplayObjectContainer& par, const std::string& id, double X, double Y,
                                   double time) {
  if (settings_.quality < 2)
    return;
  const Entry* entry = lookup(otherPS, id);
  if (!entry)
    return;
  const std::shared_ptr<engine::ParticleSystem> ps = entry->ps;
  ps->setEmitterX(X);
  ps->setEmitterY(Y);
  ps->start(time);
  par.addChild(ps);
  juggler_.add(ps);
  // The same key is used at every start, so a reused system keeps a single completion handler.
  const engine::ListenerKey key{this, 0};
  // The handler holds a raw pointer because a shared one, stored inside the system's own signal,
  // would keep the system alive forever. The table owns the system meanwhile.
  if (!ps->complete.has(key))
    ps->complete.connect(key, [this, raw = ps.get()] { removeParticle(raw); });
  // A system restarted while running is listed twice; its one completion removes both entries.
  activeOtherPS.push_back({id, ps});
}

void ParticleManager::addBurstParticle(engine::DisplayObjectContainer& par, const std::string& id, double X, double Y,
                                       double time) {
  // Drawn before the id is looked up, so even an unknown recipe advances the random sequence, and
  // moving this line would shift later draws. A nested call draws again: "hit" takes two values,
  // one to choose and one inside the chosen recipe.
  const double r = random_.next();
  const auto recipe =
      std::find_if(std::begin(kRecipes), std::end(kRecipes), [&](const Recipe& rec) { return rec.id == id; });
  if (recipe == std::end(kRecipes))
    return;
  // "smoke_lab" called with 0.5 runs both of its capsules for 0.5 seconds, while "hit_electric"
  // runs 0.12 and 0.2 whatever the caller passes.
  for (const Part& part : recipe->parts)
    addBParticle(par, std::string(part.system), X, Y, part.seconds == kCallerTime ? time : part.seconds);
  // The comparison is strict: for "hit" a draw of exactly 0.5 falls through to hit_2. The break
  // keeps it to one choice, since a high draw is above the later thresholds too.
  for (const Choice& choice : recipe->choices) {
    if (r > choice.above) {
      addBurstParticle(par, std::string(choice.recipe), X, Y, time);
      break;
    }
  }
}

// Matches by system and not by id, so every entry of a restarted burst goes. The system is still
// owned by otherPS after the erase, which keeps `ps` valid for takeDown.
void ParticleManager::removeParticle(engine::ParticleSystem* ps) {
  std::erase_if(activeOtherPS, [&](const Entry& e) { return e.ps.get() == ps; });
  takeDown(*ps);
}

// Clears what runs, not what is remembered: the background request survives. A burst listed twice
// is taken down twice.
void ParticleManager::stopAllParticleSystems() {
  if (bgPS)
    takeDown(*bgPS);
  for (const Entry& e : activeOtherPS)
    takeDown(*e.ps);
  activeOtherPS.clear();
}

// Removes one entry per call and ignores an id that is not active.
void ParticleManager::stopSomeOtherPS(const std::string& idToStop) {
  const auto found =
      std::find_if(activeOtherPS.begin(), activeOtherPS.end(), [&](const Entry& e) { return e.id == idToStop; });
  if (found == activeOtherPS.end())
    return;
  // Must come before the erase, which invalidates `found`.
  takeDown(*found->ps);
  activeOtherPS.erase(found);
}
