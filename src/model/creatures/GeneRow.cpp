/*
 * Turns the constant rows of a kind into its gene table. buildGeneTable() pairs rows with key
 * words by position and has makeGene() expand each into ids, text keys, look, skill and stats.
 * changeActions() and changePassives() then overwrite single rows of the finished table, addressed
 * by an index that counts from 0 through the normal rows and on into the special ones.
 */
#include "model/creatures/GeneRow.h"

#include <stdexcept>
#include <string_view>

namespace {

// Compared with the whole id, so "head1" starts enabled and "head2" does not.
const std::string_view baseGenes[] = {"head1", "arm1", "leg1", "body1", "tail1"};

// Cuts at the first digit: "head2" gives "head", and an id without digits stays whole.
std::string partWord(std::string_view id) {
  return std::string(id.substr(0, id.find_first_of("0123456789")));
}

// "special_heal_30" and "special_armstun1" belong to the families "special_heal" and "special_armstun".
std::string specialFamily(std::string_view action) {
  // With nothing but digits, or an empty text, the search gives npos, and npos + 1 wraps to 0,
  // which leaves an empty family.
  std::string_view family = action.substr(0, action.find_last_not_of("0123456789") + 1);
  if (family.ends_with('_'))
    family.remove_suffix(1);
  return std::string(family);
}

// The separator is a comma and one space; a comma alone would leave two ids joined as one. An
// empty list gives no ids.
std::vector<std::string> splitIds(std::string_view list) {
  std::vector<std::string> ids;
  while (!list.empty()) {
    const std::size_t comma = list.find(", ");
    ids.emplace_back(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 2);
  }
  return ids;
}

GeneTableRow makeGene(const GeneRow& row, const std::string& nameKey, bool special) {
  GeneTableRow gene;
  gene.id = row.id;
  gene.action_type = row.action;
  gene.type = row.category;
  gene.level = row.level;
  gene.gene.position = {row.i, row.j};
  gene.gene.dependence = splitIds(row.dependence);
  gene.gene.cost = row.cost;
  gene.gene.icon = row.id;
  gene.gene.name = nameKey;
  gene.gene.desc = nameKey + "_desc";
  gene.gene.txt = nameKey + "_txt";
  gene.look = {row.lookPart, row.lookFrame};
  // A passive gene keeps `active` empty. A special skill uses its family key, so "special_heal_30"
  // gives "special_heal" but still has its own "special_heal_30_txt".
  if (gene.action_type != "passive") {
    if (special)
      gene.active = SkillActive{row.mana, row.action, specialFamily(row.action), gene.action_type + "_txt"};
    else
      gene.active = SkillActive{row.mana, row.action, nameKey, gene.gene.txt};
  }
  gene.passive = row.passive;
  for (std::string_view base : baseGenes)
    if (gene.id == base)
      gene.enabled = true;
  return gene;
}

} // namespace

std::vector<GeneTableRow> buildGeneTable(const std::string& creatureId, std::span<const GeneRow> normal,
                                         std::span<const GeneRow> special, std::span<const char* const> keyWords) {
  if (keyWords.size() != normal.size() + special.size())
    throw std::logic_error("gene table of " + creatureId + " has " + std::to_string(keyWords.size()) +
                           " key words for " + std::to_string(normal.size() + special.size()) + " rows");
  std::vector<GeneTableRow> table;
  table.reserve(keyWords.size());
  // table.size() is read before the push, so it is the index of the row being built. The special
  // loop carries on from there: after 20 normal rows, the first special one takes key word 20.
  for (const GeneRow& row : normal)
    table.push_back(makeGene(row, creatureId + "_" + partWord(row.id) + "_" + keyWords[table.size()], false));
  for (const GeneRow& row : special)
    table.push_back(makeGene(row, creatureId + "_special_" + partWord(row.id) + "_" + keyWords[table.size()], true));
  return table;
}

void changeActions(std::vector<GeneTableRow>& genes, std::span<const ActionChange> changes) {
  for (const ActionChange& change : changes) {
    GeneTableRow& gene = genes.at(change.row);
    gene.action_type = change.action;
    // value() throws for a passive gene, which has no skill, and at() above throws for a row
    // outside the table.
    gene.active.value().icon = change.action;
  }
}

// Replaces the stat instead of adding to it; the member pointer in the change picks which one.
void changePassives(std::vector<GeneTableRow>& genes, std::span<const PassiveChange> changes) {
  for (const PassiveChange& change : changes)
    genes.at(change.row).passive.*change.stat = change.value;
}
