#pragma once

#include "texts/Text.h"

#include <span>

// The catalogue is written by theme, one file each; each adds its entries to the table being built.

// One gene's texts. The name words are written "word|word|a short phrase"; an empty string is an empty list.
struct GeneTexts {
  const char* key;
  const char* title;
  const char* desc;
  // The own skill's tip, for genes whose active skill is their own; nullptr otherwise.
  const char* tip;
  const char* openingWords;
  const char* closingWords;
};

// Adds one entry; a key written twice is a mistake in the catalogue and throws std::logic_error.
void addEntry(TextTable& table, const std::string& key, TextValue value);
// Adds a gene's title, description, name words and, where it has one, its skill tip.
void addGeneTexts(TextTable& table, std::span<const GeneTexts> genes);

void addInterfaceTexts(TextTable& table);
void addDogTexts(TextTable& table);
void addCatTexts(TextTable& table);
void addRatTexts(TextTable& table);
void addTurtleTexts(TextTable& table);
void addEnemyNames(TextTable& table);
