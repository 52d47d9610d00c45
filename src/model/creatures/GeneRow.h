#pragma once

#include "model/creatures/Gene.h"

#include <array>
#include <span>
#include <string>
#include <vector>

// One gene as the tables print it, one row a line; the key words that name its texts stand apart, per kind.
struct GeneRow {
  const char* id;
  const char* action;
  const char* category;
  int level;
  double i;
  double j;
  const char* dependence; // prerequisite ids joined by ", "; empty for none
  std::array<int, 4> cost;
  const char* lookPart;
  int lookFrame;
  int mana; // 0 for a passive gene
  GenePassive passive;
};

// A row to which one kind gives another action than the shared layout; the skill keeps its cost.
struct ActionChange {
  int row;
  const char* action;
};

// A passive stat of a row that one kind holds at another value than the shared layout.
struct PassiveChange {
  int row;
  double GenePassive::*stat;
  double value;
};

// Builds a kind's gene table: the normal rows, then the special rows, named
// "<kind>_<part word>_<key word>" and "<kind>_special_<part word>_<key word>". The five base genes start enabled.
std::vector<GeneTableRow> buildGeneTable(const std::string& creatureId, std::span<const GeneRow> normal,
                                         std::span<const GeneRow> special, std::span<const char* const> keyWords);

void changeActions(std::vector<GeneTableRow>& genes, std::span<const ActionChange> changes);
void changePassives(std::vector<GeneTableRow>& genes, std::span<const PassiveChange> changes);
