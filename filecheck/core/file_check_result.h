// What one identification tells the window: texts ready to show, and the facts behind them.
#pragma once

#include <cstdint>
#include <string>

namespace pkrverchk {

enum class OpenAction { None, OpenInPackage, OpenInNotepad };

// NotTested: the file is not of a kind and age that records the example flag.
enum class ExampleState { NotTested, NotExample, Example };

enum class CheckFailure { None, FileNotMeasurable, ReadFailed };

struct FileCheckResult {
  std::string typeText;
  std::int16_t programVersion = 0;
  std::string programVersionText;
  bool programVersionApplies = false;
  std::int16_t dataVersion = 0;
  std::string dataVersionText;
  bool dataVersionApplies = true;
  OpenAction openAction = OpenAction::None;
  ExampleState exampleState = ExampleState::NotTested;
  bool beep = false;
  CheckFailure failure = CheckFailure::None;
};

}  // namespace pkrverchk
