#include "engine/platform/Engine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(Services services, double stageWidth, double stageHeight, RootFactory makeRoot)
    : services_(services), stage_(std::make_shared<Stage>(stageWidth, stageHeight)),
      overlay_(std::make_shared<Sprite>()), makeRoot_(std::move(makeRoot)) {
  overlay_->setName("nativeOverlay");
  stage_->addChild(overlay_);
  currentEngine = this;
}

Engine::~Engine() {
  stage_->dispose();
  if (currentEngine == this)
    currentEngine = nullptr;
}

Engine* Engine::current() {
  return currentEngine;
}

void Engine::start() {
  started_ = true;
  services_.loop.setActive(true);
}

void Engine::stop() {
  started_ = false;
  services_.loop.setActive(false);
}

void Engine::setViewport(int pixelWidth, int pixelHeight) {
  contentScale_ = stage_->stageHeight() > 0 ? pixelHeight / stage_->stageHeight() : 1;
  stage_->setContentScale(contentScale_);
}

void Engine::frame(double seconds) {
  services_.platform.poll();
  services_.audio.poll();
  runGuarded([&] { polling.emit(); });
  if (!root_ && makeRoot_) {
    // The root is made inside a frame, as a display engine reports it ready, so that its constructor may
    // already rely on the loop turning.
    runGuarded([&] {
      root_ = makeRoot_();
      stage_->addChildAt(root_, 0);
    });
    makeRoot_ = nullptr;
    runGuarded([&] { rootCreated.emit(); });
  }
  services_.loop.advance(seconds);
  if (!started_)
    return;
  // The overlay layer stays above whatever the application puts on the stage itself.
  if (stage_->getChildIndex(overlay_.get()) != stage_->numChildren() - 1)
    stage_->addChild(overlay_);
  stage_->advanceTime(seconds);
}

bool Engine::render(Renderer& renderer) {
  return started_ && renderer.renderChanged(*stage_);
}

double Engine::quietFor() const {
  if (!root_ && makeRoot_)
    return 0;
  if (started_ && DisplayObject::enterFrameListeners() > 0)
    return 0;
  return services_.loop.quietFor();
}

} // namespace engine
