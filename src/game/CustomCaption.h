#pragma once

#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

// A translated caption laid over button art: a soft coloured plate, a white highlight and the text, turned about
// the centre of its box. Finished when made; after a change of language its owner replaces it.
class CustomCaption : public engine::Sprite {
public:
  // (X, Y): the plate's top-left corner in the button's coordinates before turning; wid x hei: the plate.
  static std::shared_ptr<CustomCaption> create(double X, double Y, double wid, double hei, const std::string& text,
                                               const std::string& color = "green", double degrees = 0, int txtSize = 35,
                                               double txtX = 0, double txtY = 0);

  // The plate's colour for a colour name; names outside the table give green.
  static std::uint32_t plateColor(const std::string& color);

  std::shared_ptr<engine::TextField> txt;

private:
  struct Key {};

public:
  explicit CustomCaption(Key) {}
};
