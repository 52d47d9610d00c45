#include "game/Game.h"

#include "texts/Text_eng.h"

Game* Game::inst = nullptr;

Game::Game() : _txt(std::make_unique<Text_eng>()) { inst = this; }

Game::~Game() {
  if (inst == this)
    inst = nullptr;
}
