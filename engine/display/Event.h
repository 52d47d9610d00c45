#pragma once

#include <any>
#include <string>

namespace engine {

class DisplayObject;

// An event dispatched on a display object; bubbling events then travel up its parents.
class Event {
public:
  static constexpr const char* ADDED = "added";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* TOUCH = "touch";
  static constexpr const char* WHEEL = "wheel";

  explicit Event(std::string type, bool bubbles = false, std::any data = {})
      : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  const std::any& data() const { return data_; }
  DisplayObject* target() const { return target_; }
  DisplayObject* currentTarget() const { return currentTarget_; }
  // The listeners of the current object still run; no object further up hears the event.
  void stopPropagation() { stopsPropagation_ = true; }
  bool stopsPropagation() const { return stopsPropagation_; }

private:
  friend class DisplayObject;
  std::string type_;
  bool bubbles_;
  std::any data_;
  DisplayObject* target_ = nullptr;
  DisplayObject* currentTarget_ = nullptr;
  bool stopsPropagation_ = false;
};

} // namespace engine
