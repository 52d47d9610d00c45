#include "game/Game.h"

#include "engine/core/Trace.h"
#include "texts/Text_eng.h"

Game* Game::inst = nullptr;

Game::Game() : _txt(std::make_unique<Text_eng>()) {
  inst = this;
}

Game::~Game() {
  if (inst == this)
    inst = nullptr;
}

void Game::Connected(int code, const std::string& userName) {
  engine::trace("PvP connection result " + std::to_string(code));
}

void Game::Searching() {
  engine::trace("PvP room waits for an opponent");
}

void Game::Joined() {
  engine::trace("PvP opponent found");
}

void Game::Leaved() {
  engine::trace("PvP opponent left");
}

void Game::oppReceived(const nlohmann::json& message) {
  engine::trace("PvP message received");
}

void Game::turnReceived(const room::MoveEvent& move) {
  engine::trace("PvP move received, next turn " + move.nextTurn);
}

void Game::gameStartedLisner(const std::string& sender, const std::string& roomId, const std::string& nextTurn) {
  engine::trace("PvP game started, first turn " + nextTurn);
}

void Game::pauseGameConnection(bool pause) {
  engine::trace(pause ? "PvP connection paused" : "PvP connection resumed");
}
