#pragma once

namespace pugi {
class xml_document;
}

namespace engine {

// The emitter settings of a designer particle configuration (the .pex element set). Angles are in degrees,
// measured clockwise from the x axis in screen space (y grows downwards), as are gravity and positions.
struct ParticleConfig {
  enum class EmitterType { Gravity = 0, Radial = 1 };
  struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
  };

  EmitterType emitterType = EmitterType::Gravity;
  double sourceX = 0, sourceY = 0;
  double sourceVarianceX = 0, sourceVarianceY = 0;
  int maxParticles = 0;
  double lifespan = 0, lifespanVariance = 0;
  // Seconds of emission; negative means without end.
  double duration = -1;
  double startSize = 0, startSizeVariance = 0, finishSize = 0, finishSizeVariance = 0;
  double angle = 0, angleVariance = 0;
  double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
  // Gravity emitters.
  double speed = 0, speedVariance = 0;
  double gravityX = 0, gravityY = 0;
  double radialAcceleration = 0, radialAccelerationVariance = 0;
  double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
  // Radial emitters.
  double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
  double rotatePerSecond = 0, rotatePerSecondVariance = 0;
  Color startColor{1, 1, 1, 1}, startColorVariance, finishColor{1, 1, 1, 0}, finishColorVariance;
  // GL blend factors; a destination factor of ONE is additive blending.
  int blendFuncSource = 770, blendFuncDestination = 771;

  bool additive() const { return blendFuncDestination == 1; }

  // Reads the <particleEmitterConfig> root; a missing element keeps its default. Throws std::runtime_error for
  // a document without that root.
  static ParticleConfig fromXml(const pugi::xml_document& xml);
};

} // namespace engine
