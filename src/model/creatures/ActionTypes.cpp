/*
 * Lays one object's random powers and its own records over the shared parsed table. Construction
 * draws the powers into one flat list, where firstPower marks each row's start. Changeable records
 * come only from operator[], which find also goes through; comparison builds temporary copies
 * instead.
 */
#include "model/creatures/ActionTypes.h"

#include "model/creatures/ActionTable.h"

#include <unordered_map>

ActionTypes::ActionTypes(engine::Random& random) {
  const std::vector<ActionTableRow>& table = actionTable();
  const ActionTableRow& last = table.back();
  powers_.reserve(last.firstPower + last.ranges.size());
  // Must follow table order, or the firstPower offsets would pick another row's draws.
  for (const ActionTableRow& row : table)
    for (const ActionTableRow::PowerRange& range : row.ranges)
      powers_.push_back(range.draw(random));
}

std::size_t ActionTypes::size() const {
  return actionTable().size();
}

ActionType& ActionTypes::operator[](std::size_t row) {
  auto found = records_.find(row);
  // std::map never moves its elements, so references handed out earlier survive later insertions;
  // at throws std::out_of_range for a row past the end.
  if (found == records_.end())
    found = records_.emplace(row, actionTable().at(row).drawn(powers_)).first;
  return found->second;
}

ActionType* ActionTypes::find(std::string_view id) {
  // Each id's first row, indexed once: the table is the run's one and never changes.
  static const std::unordered_map<std::string_view, std::size_t> firstRows = [] {
    std::unordered_map<std::string_view, std::size_t> rows;
    const std::vector<ActionTableRow>& table = actionTable();
    // emplace ignores an id already present, which keeps the first row.
    for (std::size_t row = 0; row < table.size(); ++row)
      rows.emplace(table[row].record.id, row);
    return rows;
  }();
  const auto found = firstRows.find(id);
  return found == firstRows.end() ? nullptr : &(*this)[found->second];
}

ActionType ActionTypes::content(std::size_t row) const {
  const auto found = records_.find(row);
  return found != records_.end() ? found->second : actionTable()[row].drawn(powers_);
}

bool ActionTypes::operator==(const ActionTypes& other) const {
  for (std::size_t row = 0; row < size(); ++row)
    if (content(row) != other.content(row))
      return false;
  return true;
}
