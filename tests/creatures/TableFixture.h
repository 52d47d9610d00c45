#pragma once

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// A table as the code built it, kept in tests/fixtures/tables/<name>.json as a JSON array of one compact row a
// line, so that a change of the table or of its parsing shows as a diff of rows.
inline nlohmann::json tableFixture(const std::string& name) {
  const char* source = std::getenv("KORVAXA_SOURCE");
  std::ifstream file(std::string(source ? source : ".") + "/tests/fixtures/tables/" + name + ".json");
  if (!file)
    throw std::runtime_error("no table fixture " + name);
  std::stringstream text;
  text << file.rdbuf();
  return nlohmann::json::parse(text.str());
}
