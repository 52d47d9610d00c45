#pragma once

#include "engine/core/Random.h"
#include "model/creatures/ActionType.h"

#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

// A creature object's battle-action table. Its rows are the run's one parsed table; what the object owns are
// its draws of the table's random powers (made with the object, in table order) and the records it has handed
// out. A record is made from its row at its first use and then kept, so what a caller writes on it stays for
// later lookups on the same object and no other object sees it.
class ActionTypes {
public:
  class iterator {
  public:
    iterator(ActionTypes& table, std::size_t row) : table_(&table), row_(row) {}
    ActionType& operator*() const { return (*table_)[row_]; }
    iterator& operator++() {
      ++row_;
      return *this;
    }
    bool operator==(const iterator&) const = default;

  private:
    ActionTypes* table_;
    std::size_t row_;
  };

  explicit ActionTypes(engine::Random& random);
  ActionTypes(const ActionTypes&) = delete;
  ActionTypes& operator=(const ActionTypes&) = delete;

  std::size_t size() const;
  // The object's own record of the row at that position.
  ActionType& operator[](std::size_t row);
  // The object's own record of the first row with that exact id, or null.
  ActionType* find(std::string_view id);
  iterator begin() { return {*this, 0}; }
  iterator end() { return {*this, size()}; }

  // Equal content row by row, whether or not the records were handed out.
  bool operator==(const ActionTypes& other) const;

private:
  ActionType content(std::size_t row) const;

  std::vector<double> powers_;
  std::map<std::size_t, ActionType> records_;
};
