#pragma once

#include "engine/anim/Animatable.h"
#include "engine/core/Signal.h"
#include "engine/display/DisplayObject.h"
#include "engine/particles/ParticleConfig.h"

#include <limits>
#include <memory>
#include <vector>

namespace pugi {
class xml_document;
}

namespace engine {

class Random;
class Texture;

// A particle emitter drawn as one quad of its texture per particle, in its own coordinates (place it at the
// origin of a container to emit in the container's space). It moves only when the animation clock advances it.
// A timed start completes once its emission time has run out and its last particle has died; the largest
// finite double as the emission time means without end, and such a start never completes.
class ParticleSystem : public DisplayObject, public Animatable {
public:
  static constexpr double kEndless = std::numeric_limits<double>::max();

  // `random` spreads the particles by the configuration's variances and must outlive the system. Throws
  // std::invalid_argument without a texture.
  ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture, Random& random);
  static std::shared_ptr<ParticleSystem> fromXml(const pugi::xml_document& xml, std::shared_ptr<Texture> texture,
                                                 Random& random);

  double emitterX() const { return emitterX_; }
  double emitterY() const { return emitterY_; }
  void setEmitterX(double x) { emitterX_ = x; }
  void setEmitterY(double y) { emitterY_ = y; }

  // Emits for `duration` seconds from now; a start while emitting starts the emission time over.
  void start(double duration = kEndless);
  // Ends the emission; living particles run out their lives unless `clearParticles` is set.
  void stop(bool clearParticles = false);
  bool isEmitting() const { return emissionTime_ > 0; }
  int numParticles() const { return static_cast<int>(particles_.size()); }
  const ParticleConfig& config() const { return config_; }

  void advanceTime(double seconds) override;
  double quietFor() const override;
  void drawQuads(MeshSink& sink) override;

  // Announced once per start, on the clock's advance that lets the last particle die after the emission.
  Signal<> complete;

private:
  // What a draw reads, one cache line a particle; what only the motion needs is kept apart (`Motion`, same index).
  struct alignas(64) Particle {
    double x, y;
    double size;
    double rotation;
    ParticleConfig::Color color;
  };
  struct Motion {
    double startX, startY;
    double velocityX, velocityY;
    double radialAcceleration, tangentialAcceleration;
    double angle, radius, radiusDelta, rotatePerSecond;
    double sizeDelta;
    double rotationDelta;
    ParticleConfig::Color colorDelta;
    double timeLeft;
  };

  double spread(double base, double variance);
  void spawn();
  void move(Particle& p, Motion& m, double seconds) const;

  ParticleConfig config_;
  std::shared_ptr<Texture> texture_;
  Random& random_;
  std::vector<Particle> particles_;
  std::vector<Motion> motions_;
  double emitterX_;
  double emitterY_;
  double emissionTime_ = 0;
  // Emission owed since the last particle was made, in seconds.
  double owed_ = 0;
  bool completionDue_ = false;
};

} // namespace engine
