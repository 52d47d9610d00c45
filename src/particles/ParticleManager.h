#pragma once

#include "engine/particles/ParticleSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AssetManager;
class DisplayObjectContainer;
class Juggler;
class Random;
} // namespace engine

struct GameVars;

// Every particle system of the game, each built once and reused by id: one endless background system at a
// time, burst systems started for some seconds, and named recipes of bursts. The settings' quality gates it
// all: 3 shows everything, 2 only bursts, 1 nothing.
class ParticleManager {
public:
  struct Entry {
    std::string id;
    std::shared_ptr<engine::ParticleSystem> ps;
  };

  // Builds both tables from the configurations and textures of `assets`. `random` makes the one draw of each
  // recipe request; the systems spread their particles with a stream of their own. `settings` are read at each
  // request; `juggler` is the animation clock the running systems are put on.
  ParticleManager(const engine::AssetManager& assets, engine::Juggler& juggler, engine::Random& random,
                  const GameVars& settings);
  ~ParticleManager();
  ParticleManager(const ParticleManager&) = delete;
  ParticleManager& operator=(const ParticleManager&) = delete;

  // Runs background system `id` without end in `par`, at the system's fixed position; the request is remembered
  // whatever the quality.
  void startBgParticleSystem(engine::DisplayObjectContainer& par, const std::string& id);
  // Repeats the remembered background request, if its container still exists.
  void startBgParticleSystemFromCache();
  void stopBgParticleSystem();
  // Starts burst system `id` in `par` with its emitter at (X, Y) for `time` seconds (ParticleSystem::kEndless:
  // without end). A system that runs already is moved, re-aimed and started over.
  void addBParticle(engine::DisplayObjectContainer& par, const std::string& id, double X = 400, double Y = 300,
                    double time = 0.2);
  // Plays recipe `id` at (X, Y); `time` is the length of the parts that take the caller's time.
  void addBurstParticle(engine::DisplayObjectContainer& par, const std::string& id, double X = 400, double Y = 300,
                        double time = 0.2);
  void stopAllParticleSystems();
  // Stops the earliest active burst of that id.
  void stopSomeOtherPS(const std::string& idToStop);

  const std::vector<Entry>& backgroundTable() const { return bgPSs; }
  const std::vector<Entry>& burstTable() const { return otherPS; }
  const std::shared_ptr<engine::ParticleSystem>& backgroundSystem() const { return bgPS; }
  // One entry per burst start, in the order of starting.
  const std::vector<Entry>& activeBursts() const { return activeOtherPS; }

private:
  struct Request {
    std::weak_ptr<engine::DisplayObjectContainer> par;
    std::string id;
  };

  void startBParticleSystem(engine::DisplayObjectContainer& par, const std::string& id, double X, double Y);
  void takeDown(engine::ParticleSystem& ps);
  // The completion handler of every burst start.
  void removeParticle(engine::ParticleSystem* ps);

  engine::Juggler& juggler_;
  engine::Random& random_;
  const GameVars& settings_;
  // Declared before the tables: the systems hold on to it.
  std::unique_ptr<engine::Random> spread_;
  std::vector<Entry> bgPSs;
  std::vector<Entry> otherPS;
  std::shared_ptr<engine::ParticleSystem> bgPS;
  std::vector<Entry> activeOtherPS;
  std::optional<Request> toShowBG;
};
