// The command line read with QCommandLineParser, handed back in the order given, and the
// help text listing its options.
#pragma once

#include <QCommandLineOption>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::cli {

// One argument as the parser found it.
struct Argument {
  enum class Kind {
    Option,           // a known option, with its value when it takes one
    MissingValue,     // a known option that takes a value, last on the line without one
    UnexpectedValue,  // a known option that takes no value, given one after '='
    Unknown,          // an option the command does not take
    Positional,       // anything else: a file
  } kind;
  std::string option;  // "--name" for a known option whatever dashes were typed; as typed else
  std::string value;   // the option's value, or the positional argument
};

struct ParsedArguments {
  std::vector<Argument> inOrder;
  bool help = false;     // -h or --help given
  bool version = false;  // -v or --version given, where the options have it
};

// Parses `args` (the arguments after the program's or command's name) against `options`.
// Arguments keep their bytes exactly: paths stay in the system's encoding, typed names UTF-8.
ParsedArguments parseArguments(const std::vector<QCommandLineOption>& options,
                               const std::vector<std::string>& args);

// The help option every command takes.
QCommandLineOption helpOption();

// A help text: the usage line, what the command does, then the sections, each a heading and
// rows of a name and its description; every row is one line, the descriptions aligned.
struct HelpSection {
  std::string heading;
  std::vector<std::pair<std::string, std::string>> rows;
};
HelpSection optionSection(const std::vector<QCommandLineOption>& options);
std::string helpText(std::string_view usage, std::string_view about, const std::vector<HelpSection>& sections,
                     std::string_view footer = {});

}  // namespace corvane::cli
