/*
 * Turns a parsed designer XML document into a filled settings struct. The struct starts out with
 * its own defaults, and three small readers, for single numbers, points and colours, replace a
 * field only where the document supplies something. Numbers are taken as written: no range is
 * checked here, and angles stay in degrees until the particle system converts them.
 */
#include "engine/particles/ParticleConfig.h"

#include <pugixml.hpp>
#include <stdexcept>

namespace engine {

namespace {

// Two cases end in `fallback`: no element of that name, and an element without a `value`
// attribute.
double value(const pugi::xml_node& root, const char* name, double fallback) {
  const pugi::xml_node node = root.child(name);
  return node ? node.attribute("value").as_double(fallback) : fallback;
}

// x and y come in holding the defaults and are replaced one by one, so an element with only `y`
// leaves x as it was.
void point(const pugi::xml_node& root, const char* name, double& x, double& y) {
  if (const pugi::xml_node node = root.child(name)) {
    x = node.attribute("x").as_double(x);
    y = node.attribute("y").as_double(y);
  }
}

// Channels are independent: an element giving only alpha 0.5 over the default start colour yields
// white at half opacity.
void color(const pugi::xml_node& root, const char* name, ParticleConfig::Color& c) {
  if (const pugi::xml_node node = root.child(name)) {
    c.red = node.attribute("red").as_double(c.red);
    c.green = node.attribute("green").as_double(c.green);
    c.blue = node.attribute("blue").as_double(c.blue);
    c.alpha = node.attribute("alpha").as_double(c.alpha);
  }
}

} // namespace

ParticleConfig ParticleConfig::fromXml(const pugi::xml_document& xml) {
  const pugi::xml_node root = xml.child("particleEmitterConfig");
  if (!root)
    throw std::runtime_error("not a particle configuration: no <particleEmitterConfig>");
  ParticleConfig c;
  // Only exactly 1 selects a radial emitter; any other number, like a missing element, means
  // gravity.
  c.emitterType = value(root, "emitterType", 0) == 1 ? EmitterType::Radial : EmitterType::Gravity;
  point(root, "sourcePosition", c.sourceX, c.sourceY);
  point(root, "sourcePositionVariance", c.sourceVarianceX, c.sourceVarianceY);
  // The cast drops a fraction, so 12.9 becomes 12. ParticleSystem clamps the count to its own
  // limit afterwards.
  c.maxParticles = static_cast<int>(value(root, "maxParticles", c.maxParticles));
  c.lifespan = value(root, "particleLifeSpan", c.lifespan);
  c.lifespanVariance = value(root, "particleLifespanVariance", c.lifespanVariance);
  c.duration = value(root, "duration", c.duration);
  c.startSize = value(root, "startParticleSize", c.startSize);
  c.startSizeVariance = value(root, "startParticleSizeVariance", c.startSizeVariance);
  c.finishSize = value(root, "finishParticleSize", c.finishSize);
  // The designer tool writes this one name with a capital letter.
  c.finishSizeVariance = value(root, "FinishParticleSizeVariance", value(root, "finishParticleSizeVariance", 0));
  c.angle = value(root, "angle", c.angle);
  c.angleVariance = value(root, "angleVariance", c.angleVariance);
  c.rotationStart = value(root, "rotationStart", c.rotationStart);
  c.rotationStartVariance = value(root, "rotationStartVariance", c.rotationStartVariance);
  c.rotationEnd = value(root, "rotationEnd", c.rotationEnd);
  c.rotationEndVariance = value(root, "rotationEndVariance", c.rotationEndVariance);
  c.speed = value(root, "speed", c.speed);
  c.speedVariance = value(root, "speedVariance", c.speedVariance);
  point(root, "gravity", c.gravityX, c.gravityY);
  c.radialAcceleration = value(root, "radialAcceleration", c.radialAcceleration);
  // Element names are matched exactly, case included, so the shortened `Accel` must stay although
  // the field spells the word out.
  c.radialAccelerationVariance = value(root, "radialAccelVariance", c.radialAccelerationVariance);
  c.tangentialAcceleration = value(root, "tangentialAcceleration", c.tangentialAcceleration);
  c.tangentialAccelerationVariance = value(root, "tangentialAccelVariance", c.tangentialAccelerationVariance);
  c.maxRadius = value(root, "maxRadius", c.maxRadius);
  c.maxRadiusVariance = value(root, "maxRadiusVariance", c.maxRadiusVariance);
  c.minRadius = value(root, "minRadius", c.minRadius);
  c.minRadiusVariance = value(root, "minRadiusVariance", c.minRadiusVariance);
  c.rotatePerSecond = value(root, "rotatePerSecond", c.rotatePerSecond);
  c.rotatePerSecondVariance = value(root, "rotatePerSecondVariance", c.rotatePerSecondVariance);
  color(root, "startColor", c.startColor);
  color(root, "startColorVariance", c.startColorVariance);
  color(root, "finishColor", c.finishColor);
  color(root, "finishColorVariance", c.finishColorVariance);
  // Blend factors are whole GL constants read through the same number reader; a destination of 1
  // makes additive() true.
  c.blendFuncSource = static_cast<int>(value(root, "blendFuncSource", c.blendFuncSource));
  c.blendFuncDestination = static_cast<int>(value(root, "blendFuncDestination", c.blendFuncDestination));
  return c;
}

} // namespace engine
