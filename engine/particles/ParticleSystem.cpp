/*
 * Simulates and draws a particle emitter. Each advance of the clock first ages and moves the
 * living particles, then emits new ones, then announces completion if nothing is left to do. A
 * particle is split over two parallel vectors, one for drawing and one for motion, so every
 * insertion and removal must touch both at the same index. Changes over a lifetime are stored as
 * rates per second when the particle is made, and drawing only turns the current state into four
 * vertices per particle.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/display/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

// Guards the frame against a configuration asking for absurd numbers of particles.
constexpr int kParticleLimit = 10000;

double radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// Runs in the constructor's initializer list, so no system exists without a texture and later code
// dereferences it unchecked.
const std::shared_ptr<Texture>& checked(const std::shared_ptr<Texture>& texture) {
  if (!texture)
    throw std::invalid_argument("ParticleSystem needs a texture");
  return texture;
}

} // namespace

ParticleSystem::ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture, Random& random)
    : config_(std::move(config)), texture_(checked(texture)), random_(random), emitterX_(config_.sourceX),
      emitterY_(config_.sourceY) {
  // A negative count becomes 0 and 20000 becomes 10000; emission relies on this bound.
  config_.maxParticles = std::clamp(config_.maxParticles, 0, kParticleLimit);
  setTouchable(false);
  setBlendMode(config_.additive() ? BlendMode::Add : BlendMode::Normal);
}

std::shared_ptr<ParticleSystem> ParticleSystem::fromXml(const pugi::xml_document& xml, std::shared_ptr<Texture> texture,
                                                        Random& random) {
  return std::make_shared<ParticleSystem>(ParticleConfig::fromXml(xml), std::move(texture), random);
}

// Arms the completion signal again and drops emission time left over from an earlier start. Living
// particles stay.
void ParticleSystem::start(double duration) {
  emissionTime_ = duration;
  owed_ = 0;
  completionDue_ = true;
}

// Leaves `completionDue_` alone: a stopped start still announces its completion, on the first
// advance that finds no particles.
void ParticleSystem::stop(bool clearParticles) {
  emissionTime_ = 0;
  if (clearParticles && !particles_.empty()) {
    particles_.clear();
    motions_.clear();
    markLookChanged();
  }
}

// With a next() between 0 and 1 the result lies within `variance` either side of `base`: base 10,
// variance 4 and a draw of 0.25 give 8.
double ParticleSystem::spread(double base, double variance) {
  return base + variance * (random_.next() * 2 - 1);
}

void ParticleSystem::spawn() {
  const double life = spread(config_.lifespan, config_.lifespanVariance);
  // The rates below divide by `life`, so a particle without a lifetime is not made at all.
  if (life <= 0)
    return;
  Particle p{};
  Motion m{};
  m.timeLeft = life;
  p.x = spread(emitterX_, config_.sourceVarianceX);
  p.y = spread(emitterY_, config_.sourceVarianceY);
  // The emitter's position at birth, not the scattered start, is the centre for both
  // accelerations; moving the emitter later does not shift it.
  m.startX = emitterX_;
  m.startY = emitterY_;
  const double angle = radians(spread(config_.angle, config_.angleVariance));
  const double speed = spread(config_.speed, config_.speedVariance);
  m.velocityX = std::cos(angle) * speed;
  m.velocityY = std::sin(angle) * speed;
  m.radialAcceleration = spread(config_.radialAcceleration, config_.radialAccelerationVariance);
  m.tangentialAcceleration = spread(config_.tangentialAcceleration, config_.tangentialAccelerationVariance);
  const double startRadius = spread(config_.maxRadius, config_.maxRadiusVariance);
  const double endRadius = spread(config_.minRadius, config_.minRadiusVariance);
  m.angle = angle;
  m.radius = startRadius;
  // From radius 100 to 20 over 4 seconds is -20 a second.
  m.radiusDelta = (endRadius - startRadius) / life;
  m.rotatePerSecond = radians(spread(config_.rotatePerSecond, config_.rotatePerSecondVariance));
  // Replaces the scattered position with one on the circle, by the same formula as move(), so the
  // first step does not jump.
  if (config_.emitterType == ParticleConfig::EmitterType::Radial) {
    p.x = emitterX_ - std::cos(angle) * startRadius;
    p.y = emitterY_ - std::sin(angle) * startRadius;
  }
  const double startSize = std::max(0.0, spread(config_.startSize, config_.startSizeVariance));
  const double endSize = std::max(0.0, spread(config_.finishSize, config_.finishSizeVariance));
  p.size = startSize;
  m.sizeDelta = (endSize - startSize) / life;
  const double startRotation = radians(spread(config_.rotationStart, config_.rotationStartVariance));
  const double endRotation = radians(spread(config_.rotationEnd, config_.rotationEndVariance));
  p.rotation = startRotation;
  m.rotationDelta = (endRotation - startRotation) / life;
  const ParticleConfig::Color &c0 = config_.startColor, &v0 = config_.startColorVariance;
  const ParticleConfig::Color &c1 = config_.finishColor, &v1 = config_.finishColorVariance;
  // Both end colours are clamped before the rate is taken, so the fade between them stays in range
  // apart from rounding.
  const ParticleConfig::Color from{
      std::clamp(spread(c0.red, v0.red), 0.0, 1.0), std::clamp(spread(c0.green, v0.green), 0.0, 1.0),
      std::clamp(spread(c0.blue, v0.blue), 0.0, 1.0), std::clamp(spread(c0.alpha, v0.alpha), 0.0, 1.0)};
  const ParticleConfig::Color to{
      std::clamp(spread(c1.red, v1.red), 0.0, 1.0), std::clamp(spread(c1.green, v1.green), 0.0, 1.0),
      std::clamp(spread(c1.blue, v1.blue), 0.0, 1.0), std::clamp(spread(c1.alpha, v1.alpha), 0.0, 1.0)};
  p.color = from;
  m.colorDelta = {(to.red - from.red) / life, (to.green - from.green) / life, (to.blue - from.blue) / life,
                  (to.alpha - from.alpha) / life};
  particles_.push_back(p);
  motions_.push_back(m);
}

void ParticleSystem::move(Particle& p, Motion& m, double seconds) const {
  if (config_.emitterType == ParticleConfig::EmitterType::Radial) {
    m.angle += m.rotatePerSecond * seconds;
    m.radius += m.radiusDelta * seconds;
    // Uses the emitter's current position, so living radial particles follow a moved emitter;
    // gravity particles do not.
    p.x = emitterX_ - std::cos(m.angle) * m.radius;
    p.y = emitterY_ - std::sin(m.angle) * m.radius;
  } else {
    // Radial acceleration pushes away from where the particle was born, tangential turns around that point.
    double dx = p.x - m.startX, dy = p.y - m.startY;
    const double distance = std::hypot(dx, dy);
    // At the centre there is no direction to push in, and dividing would fail at distance 0; only
    // gravity acts there.
    if (distance > 0.01) {
      dx /= distance;
      dy /= distance;
    } else {
      dx = dy = 0;
    }
    // The tangential direction is the outward one turned a quarter: outward (1, 0) with radial 10
    // and tangential 5 gives (10, 5) plus gravity.
    const double ax = dx * m.radialAcceleration - dy * m.tangentialAcceleration + config_.gravityX;
    const double ay = dy * m.radialAcceleration + dx * m.tangentialAcceleration + config_.gravityY;
    // Velocity changes before position, so this step already moves at the new speed.
    m.velocityX += ax * seconds;
    m.velocityY += ay * seconds;
    p.x += m.velocityX * seconds;
    p.y += m.velocityY * seconds;
  }
  p.size = std::max(0.0, p.size + m.sizeDelta * seconds);
  p.rotation += m.rotationDelta * seconds;
  p.color.red += m.colorDelta.red * seconds;
  p.color.green += m.colorDelta.green * seconds;
  p.color.blue += m.colorDelta.blue * seconds;
  p.color.alpha += m.colorDelta.alpha * seconds;
}

void ParticleSystem::advanceTime(double seconds) {
  const bool hadParticles = !particles_.empty();
  // A dead particle is overwritten by the last one and `i` stays put, so the moved one is aged in
  // its turn. Draw order is therefore not kept.
  for (std::size_t i = 0; i < particles_.size();) {
    Motion& m = motions_[i];
    m.timeLeft -= seconds;
    if (m.timeLeft > 0) {
      move(particles_[i], m, seconds);
      ++i;
    } else {
      particles_[i] = particles_.back();
      particles_.pop_back();
      m = motions_.back();
      motions_.pop_back();
    }
  }
  if (isEmitting()) {
    // A lifespan of 0 would make the interval 0 and the loop below endless.
    if (config_.lifespan > 0) {
      const double interval = config_.lifespan / std::max(1, config_.maxParticles);
      // Only time inside the emission counts. Lifespan 2 with 100 particles gives an interval of
      // 0.02, so a step of 0.05 makes three and leaves -0.01 to carry over.
      owed_ += std::min(seconds, emissionTime_);
      while (owed_ > 0) {
        if (numParticles() < config_.maxParticles)
          spawn();
        // Paid even when the system is full or spawn() made nothing, so the loop ends and no burst
        // builds up.
        owed_ -= interval;
      }
    }
    if (emissionTime_ != kEndless)
      emissionTime_ -= seconds;
  }
  // The state before the step counts too, so the last particle's death still triggers a redraw.
  if (hadParticles || !particles_.empty())
    markLookChanged();
  if (completionDue_ && !isEmitting() && particles_.empty()) {
    // Cleared before the signal, so a listener that calls start() arms the next completion without
    // it being lost.
    completionDue_ = false;
    complete.emit();
  }
}

double ParticleSystem::quietFor() const {
  // A finished start still has its completion to announce on the next advance.
  return isEmitting() || !particles_.empty() || completionDue_ ? 0 : std::numeric_limits<double>::infinity();
}

void ParticleSystem::drawQuads(MeshSink& sink) {
  if (texture_->disposed() || particles_.empty())
    return;
  ScreenVertex* out = sink.quadsOnScreen(*texture_->data(), true, numParticles());
  if (!out)
    return;
  const Rectangle& region = texture_->region();
  const TextureData& data = *texture_->data();
  // Fractions of the root texture: a region at x 64, 32 wide, in a 256-pixel root runs from 0.25
  // to 0.375.
  const float u0 = static_cast<float>(region.x / data.width);
  const float u1 = static_cast<float>((region.x + region.width) / data.width);
  const float v0 = static_cast<float>(region.y / data.height);
  const float v1 = static_cast<float>((region.y + region.height) / data.height);
  const ScreenVertex::Float2 texels[] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  // `size` is the quad's width and the height follows the texture: size 20 with a 64 by 32 texture
  // draws 20 by 10.
  const double aspect = texture_->width() > 0 ? texture_->height() / texture_->width() : 1;
  const PointTransform toScreen(sink.toScreen());
  const double alpha = sink.alpha();
  // Each particle is its centre on screen and the screen vectors of half its width (e) and half its height (f);
  // the corners are the centre plus or minus those.
  for (const Particle& p : particles_) {
    const double halfW = p.size / 2, halfH = p.size * aspect / 2;
    Double2 e = toScreen.x * halfW, f = toScreen.y * halfH;
    // An unrotated particle skips the sine and cosine; the general formula would give the same
    // vectors.
    if (p.rotation != 0) {
      const double cosR = std::cos(p.rotation), sinR = std::sin(p.rotation);
      e = (toScreen.x * cosR + toScreen.y * sinR) * halfW;
      f = (toScreen.y * cosR - toScreen.x * sinR) * halfH;
    }
    const Double2 centre = toScreen.apply(p.x, p.y), left = centre - e, right = centre + e;
    const ScreenVertex::Color color =
        colorBytes(Double2{p.color.red, p.color.green}, Double2{p.color.blue, std::min(p.color.alpha, 1.0) * alpha});
    const auto corner = [&](ScreenVertex& vertex, Double2 at, ScreenVertex::Float2 texel) {
      vertex.place(at);
      vertex.color = color;
      vertex.setTexel(texel);
    };
    // Corner order is top left, top right, bottom left, bottom right before rotation, and must
    // match `texels`.
    corner(out[0], left - f, texels[0]);
    corner(out[1], right - f, texels[1]);
    corner(out[2], left + f, texels[2]);
    corner(out[3], right + f, texels[3]);
    out += 4;
  }
}

} // namespace engine
