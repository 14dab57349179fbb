#include "cli/arguments.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <map>

namespace corvane::cli {

namespace {

// Each byte as the one character of the same number: option names are ASCII, and a value
// comes back as the very bytes it arrived as, whatever encoding a file name has.
QString bytesIn(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string bytesOut(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace

QCommandLineOption helpOption() { return QCommandLineOption({"h", "help"}, "show this help"); }

ParsedArguments parseArguments(const std::vector<QCommandLineOption>& options,
                               const std::vector<std::string>& args) {
  QCommandLineParser parser;
  // "-player 2" reads as "--player 2", as Qt's own programs read "-platform".
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  std::map<QString, const QCommandLineOption*> byName;
  for (const QCommandLineOption& o : options) {
    parser.addOption(o);
    for (const QString& name : o.names()) byName[name] = &o;
  }
  QStringList line{"corvane"};
  for (const std::string& a : args) line << bytesIn(a);
  parser.parse(line);

  ParsedArguments out;
  // The parser keeps each option's values apart, the unknown options apart and the files
  // apart; a message must name the first fault in the order given, so the line is walked
  // once more the way the parser reads it, taking the values from the parser.
  std::map<const QCommandLineOption*, int> taken;
  const QStringList files = parser.positionalArguments();
  int filesTaken = 0;
  bool onlyFiles = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const QString a = bytesIn(args[i]);
    const bool isOption = !onlyFiles && a.startsWith('-') && a.size() > 1;
    if (!onlyFiles && a == "--") {
      onlyFiles = true;
      continue;
    }
    if (!isOption) {
      const QString file = filesTaken < files.size() ? files[filesTaken] : a;
      ++filesTaken;
      out.inOrder.push_back({Argument::Kind::Positional, "", bytesOut(file)});
      continue;
    }
    const QString name = a.mid(a.startsWith("--") ? 2 : 1).section('=', 0, 0);
    const bool assigned = a.contains('=');
    auto known = byName.find(name);
    if (known == byName.end()) {
      out.inOrder.push_back({Argument::Kind::Unknown, bytesOut(a.section('=', 0, 0)), ""});
      continue;
    }
    const QCommandLineOption& o = *known->second;
    const std::string canonical = bytesOut((o.names().last().size() == 1 ? "-" : "--") + o.names().last());
    if (o.valueName().isEmpty()) {
      out.inOrder.push_back({assigned ? Argument::Kind::UnexpectedValue : Argument::Kind::Option, canonical, ""});
      if (!assigned && o.names().contains("help")) out.help = true;
      if (!assigned && o.names().contains("version")) out.version = true;
      continue;
    }
    if (!assigned && i + 1 >= args.size()) {
      out.inOrder.push_back({Argument::Kind::MissingValue, canonical, ""});
      continue;
    }
    if (!assigned) ++i;  // the next argument is the value, whatever it looks like
    const QStringList values = parser.values(o.names().first());
    const int k = taken[&o]++;
    const QString value = k < values.size() ? values[k] : QString();
    out.inOrder.push_back({Argument::Kind::Option, canonical, bytesOut(value)});
  }
  return out;
}

HelpSection optionSection(const std::vector<QCommandLineOption>& options) {
  HelpSection section{"Options:", {}};
  for (const QCommandLineOption& o : options) {
    std::string names;
    for (const QString& n : o.names()) {
      if (!names.empty()) names += ", ";
      names += (n.size() == 1 ? "-" : "--") + n.toStdString();
    }
    if (!o.valueName().isEmpty()) names += " <" + o.valueName().toStdString() + ">";
    section.rows.emplace_back(names, o.description().toStdString());
  }
  return section;
}

std::string helpText(std::string_view usage, std::string_view about, const std::vector<HelpSection>& sections,
                     std::string_view footer) {
  size_t width = 0;
  for (const HelpSection& s : sections)
    for (const auto& row : s.rows) width = std::max(width, row.first.size());
  std::string text = std::string(usage) + "\n" + std::string(about) + "\n";
  for (const HelpSection& s : sections) {
    text += "\n" + s.heading + "\n";
    for (const auto& [name, description] : s.rows)
      text += "  " + name + std::string(width - name.size() + 2, ' ') + description + "\n";
  }
  if (!footer.empty()) text += "\n" + std::string(footer) + "\n";
  return text;
}

}  // namespace corvane::cli
