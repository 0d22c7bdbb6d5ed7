// The driver's command language.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/math.h"

namespace dotloom {

class Driver;

// The words that stood in a command's placeholders, in order. A quoted text keeps its quotes.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words) : m_words(std::move(words)) {}

  const std::string& Word(size_t index) const { return m_words.at(index); }
  std::string Unquoted(size_t index) const;
  // These throw DriveError for anything else.
  float Number(size_t index) const;
  float Amount(size_t index) const;  // Not negative.
  Vec2 Point(size_t index) const { return {Number(index), Number(index + 1)}; }

 private:
  std::vector<std::string> m_words;
};

struct Command {
  std::string usage;  // Words in capitals are placeholders, as in "until scene NAME".
  std::string help;
  std::function<void(Driver& driver, const Arguments& arguments, std::string& output)> run;
};

// Lets another file of the driver bring its own commands: const bool kAdded = AddCommands({...});
bool AddCommands(std::vector<Command> commands);
std::string DescribeCommands();

// Answers what the command prints. A blank line, or one that begins with #, does nothing.
std::string RunCommand(Driver& driver, std::string_view line);

}  // namespace dotloom
