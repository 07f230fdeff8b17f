// The editor's palette: every kind of stage object the programs create, with its creation
// parameter split into named fields and what each field does, as the objects read them
// (stages/*.h). The editor shows them as checkboxes, choices and counts; the raw value stays
// editable too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk::editor {

struct FieldChoice {
  std::uint32_t value;
  const char* label;
};

enum class FieldType {
  Flag,    // one bit
  Choice,  // a few named values
  Count,   // a number
};

struct ParamField {
  const char* name;
  std::uint32_t mask;  // the bits the field takes (contiguous)
  FieldType type;
  const char* explanation;
  std::vector<FieldChoice> choices;  // Choice only

  std::uint32_t get(std::uint32_t param) const;
  std::uint32_t set(std::uint32_t param, std::uint32_t value) const;
};

struct ObjectKind {
  const char* className;  // as an `object` line names it
  const char* summary;
  std::uint32_t defaultParam;  // what the palette places
  std::vector<ParamField> fields;
};

// In the order of the engine's StageObjectKind.
const std::vector<ObjectKind>& objectKinds();
// Null for a class no program has.
const ObjectKind* findObjectKind(std::string_view className);

// The half length of a path switcher's or roll trigger's line, in the build's pixels.
int crossingHalfLength(std::uint32_t param, int scale);

}  // namespace vk::editor
