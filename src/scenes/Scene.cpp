/*
 * Forwards top bar refreshes when a scene has a bar, reports set-up failures, and stops the clock
 * before the children are disposed.
 */
#include "scenes/Scene.h"

#include "game/Game.h"
#include "ui/Up.h"

namespace scenes {

void Scene::updateUp() {
  if (up)
    up->updateUp();
}

void Scene::updateEnegry(int no) {
  if (up)
    up->updateEnegry(no);
}

void Scene::failSetup(std::string what, const std::exception_ptr& error) {
  Game::inst->showLoadFailure(what, error);
}

void Scene::dispose() {
  _clock.dispose();
  engine::Sprite::dispose();
}

} // namespace scenes
