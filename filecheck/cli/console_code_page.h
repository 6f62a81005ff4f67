// The console's output code page for the tool's lifetime: set on construction, put back when the
// tool ends, also when it is ended by Ctrl+C or by closing the console. A program that writes no
// console changes nothing.
#pragma once

namespace pkrverchk {

class ConsoleOutputCodePage {
 public:
  explicit ConsoleOutputCodePage(unsigned codePage);
  ~ConsoleOutputCodePage();
  ConsoleOutputCodePage(const ConsoleOutputCodePage&) = delete;
  ConsoleOutputCodePage& operator=(const ConsoleOutputCodePage&) = delete;
};

}  // namespace pkrverchk
