#pragma once

// The design area that every screen is laid out in, in stage units.
struct Constants {
  static constexpr int GameWidth = 800;
  static constexpr int GameHeight = 600;
  static constexpr int CenterX = GameWidth / 2;
  static constexpr int CenterY = GameHeight / 2;
};
