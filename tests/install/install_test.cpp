// The installation as a user gets it: `cmake --install` of this build into a scratch prefix,
// every file where the desktop and the program look for it, and the installed program loading
// its installed demo game.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <QImage>
#include <QString>
#include <nlohmann/json.hpp>

#include "load/demo_game.h"
#include "support/fixtures.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::repoPath;
using testing::TempDir;

// Runs a shell command, its output into `log`; the exit status.
int run(const std::string& command, const std::string& log) {
  const int status = std::system((command + " >'" + log + "' 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string q(const fs::path& path) { return "'" + path.string() + "'"; }

// The lines of a desktop entry's group, as key=value.
std::set<std::string> lines(const std::string& text) {
  std::set<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    result.insert(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

class Install : public ::testing::Test {
 protected:
  // `cmake --install` would leave install_manifest.txt in the build folder: the build's top
  // install script runs from a copy whose manifest goes into the scratch folder instead (the
  // scripts of the folders below it are named by full path and write no manifest).
  static void SetUpTestSuite() {
    scratch_ = new TempDir;
    prefix_ = scratch_->path() / "prefix";
    const std::string log = scratch_->file("install.log");
    buildManifestBefore_ = buildManifestState();
    const std::string script = installScriptWritingItsManifestTo(scratch_->path());
    ASSERT_FALSE(script.empty()) << "no manifest line in the build's cmake_install.cmake";
    ASSERT_EQ(run("env -u DESTDIR " + std::string(CORVANE_CMAKE_COMMAND) +
                      " -DCMAKE_INSTALL_PREFIX=" + q(prefix_) + " -P " + q(script),
                  log),
              0)
        << readAll(log);
  }
  // Whether the build folder has a manifest (one a user's own install left), and its time.
  static std::string buildManifestState() {
    const fs::path manifest = fs::path(CORVANE_BINARY_DIR) / "install_manifest.txt";
    std::error_code ec;
    const auto time = fs::last_write_time(manifest, ec);
    return ec ? "none" : std::to_string(time.time_since_epoch().count());
  }
  // The copy of the build's cmake_install.cmake in `dir`, its manifest written into `dir`; empty
  // when the script has no manifest line to redirect.
  static std::string installScriptWritingItsManifestTo(const fs::path& dir) {
    std::string text = readAll((fs::path(CORVANE_BINARY_DIR) / "cmake_install.cmake").string());
    const std::string line = "file(WRITE \"" + std::string(CORVANE_BINARY_DIR) + "/${CMAKE_INSTALL_MANIFEST}\"";
    const std::size_t at = text.find(line);
    if (at == std::string::npos) return "";
    text.replace(at, line.size(), "file(WRITE \"" + dir.string() + "/${CMAKE_INSTALL_MANIFEST}\"");
    const std::string script = (dir / "cmake_install.cmake").string();
    std::ofstream(script, std::ios::binary) << text;
    return script;
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  static std::string demo() { return (prefix_ / "share/corvane/examples/demo").string(); }
  static inline TempDir* scratch_ = nullptr;
  static inline fs::path prefix_;
  static inline std::string buildManifestBefore_;
};

// The installation writes into its scratch folder only: its manifest lists what it put in the
// prefix, and the build folder's (none, or one a user's own install left) stays as it was.
TEST_F(Install, WritesItsManifestIntoTheScratchFolderOnly) {
  const std::string manifest = readAll(scratch_->file("install_manifest.txt"));
  EXPECT_NE(manifest.find((prefix_ / "bin/corvane").string()), std::string::npos) << manifest;
  EXPECT_EQ(buildManifestState(), buildManifestBefore_);
}

TEST_F(Install, EveryFileAndNothingElse) {
  std::set<std::string> expected = {
      "bin/corvane",
      CORVANE_DESKTOP_MODULE_INSTALLED,
      "share/applications/corvane.desktop",
      "share/mime/packages/corvane.xml",
      "share/icons/hicolor/scalable/apps/corvane.svg",
      "share/icons/hicolor/256x256/apps/corvane.png",
      "share/metainfo/io.github.corvane.Corvane.metainfo.xml",
      "share/doc/corvane/copyright",
  };
  for (const auto& e : fs::directory_iterator(repoPath("examples/demo")))
    expected.insert("share/corvane/examples/demo/" + e.path().filename().string());
  std::set<std::string> installed;
  for (const auto& e : fs::recursive_directory_iterator(prefix_))
    if (!e.is_directory()) installed.insert(fs::relative(e.path(), prefix_).string());
  EXPECT_EQ(installed, expected);

  EXPECT_NE(fs::status(prefix_ / "bin/corvane").permissions() & fs::perms::others_exec, fs::perms::none);
  // The demo is the repository's, byte for byte.
  for (const auto& e : fs::directory_iterator(repoPath("examples/demo")))
    EXPECT_EQ(readAll(demo() + "/" + e.path().filename().string()), readAll(e.path().string())) << e.path();
}

TEST_F(Install, TheDesktopEntryIconAndMetainfoAreWhatTheDesktopReads) {
  const fs::path entry = prefix_ / "share/applications/corvane.desktop";
  const std::set<std::string> keys = lines(readAll(entry.string()));
  for (const char* line :
       {"[Desktop Entry]", "Type=Application", "Name=Corvane", "Exec=corvane %f", "Icon=corvane",
        "Categories=Game;StrategyGame;", "MimeType=application/x-stars-universe-map;"})
    EXPECT_EQ(keys.count(line), 1u) << line;
  EXPECT_TRUE(std::any_of(keys.begin(), keys.end(),
                          [](const std::string& l) { return l.rfind("Comment=", 0) == 0 && l.size() > 8; }));
  const std::string log = scratch_->file("validate.log");
  EXPECT_EQ(run("desktop-file-validate " + q(entry), log), 0) << readAll(log);

  const fs::path metainfo = prefix_ / "share/metainfo/io.github.corvane.Corvane.metainfo.xml";
  EXPECT_EQ(run("appstreamcli validate --no-net " + q(metainfo), log), 0) << readAll(log);
  const std::string xml = readAll(metainfo.string());
  EXPECT_NE(xml.find("<launchable type=\"desktop-id\">corvane.desktop</launchable>"), std::string::npos);
  EXPECT_NE(xml.find("<mediatype>application/x-stars-universe-map</mediatype>"), std::string::npos);
  EXPECT_NE(xml.find("<release version=\"" CORVANE_VERSION_TEXT "\""), std::string::npos);

  const QImage png(QString::fromStdString((prefix_ / "share/icons/hicolor/256x256/apps/corvane.png").string()));
  EXPECT_EQ(png.size(), QSize(256, 256));
  EXPECT_TRUE(png.hasAlphaChannel());
  const std::string svg = readAll((prefix_ / "share/icons/hicolor/scalable/apps/corvane.svg").string());
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
}

// The tools a desktop finds a file's type and its program with; empty when all are there.
std::string missingMimeTools() {
  std::string missing;
  for (const char* tool : {"xdg-mime", "update-mime-database", "update-desktop-database", "gio"})
    if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0)
      missing += std::string(missing.empty() ? "" : ", ") + tool;
  return missing;
}

// A file manager, given the installed MIME type and desktop entry, names a game's universe map
// as its type (Windows line ends as the game writes them, or Unix ones) and offers Corvane for
// it, and leaves every other .map file the type it had. The installed files are copied into a
// data folder of their own, whose databases are built there: the prefix stays as installed.
TEST_F(Install, TheDesktopKnowsAUniverseMapByItsHeaderLineAndOffersCorvane) {
  const std::string missing = missingMimeTools();
  if (!missing.empty())
    GTEST_SKIP() << "needs " << missing << " (packages xdg-utils, shared-mime-info, desktop-file-utils, "
                 << "libglib2.0-bin; scripts/setup.sh installs them)";
  const fs::path data = scratch_->path() / "mime-data";
  const fs::path home = scratch_->path() / "mime-home";
  fs::create_directories(data / "mime/packages");
  fs::create_directories(data / "applications");
  fs::create_directories(home);
  fs::copy_file(prefix_ / "share/mime/packages/corvane.xml", data / "mime/packages/corvane.xml");
  fs::copy_file(prefix_ / "share/applications/corvane.desktop", data / "applications/corvane.desktop");
  // Under GNOME xdg-mime asks GIO, which reads the shared MIME database (elsewhere it asks
  // `file`, which does not); the user's own data folder is an empty one.
  const std::string env =
      "env XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS=" + q(data.string() + ":/usr/local/share:/usr/share") +
      " XDG_DATA_HOME=" + q(home) + " ";
  const std::string log = scratch_->file("mime.log");
  ASSERT_EQ(run(env + "update-mime-database " + q(data / "mime"), log), 0) << readAll(log);
  EXPECT_EQ(readAll(log), "") << "the MIME package has faults";
  ASSERT_EQ(run(env + "update-desktop-database " + q(data / "applications"), log), 0) << readAll(log);

  const fs::path files = scratch_->path() / "mime-files";
  fs::create_directories(files);
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(files / name, std::ios::binary) << bytes;
    return files / name;
  };
  const std::string map = readAll(repoPath("tests/data/maps/tiny-normal-00001.map"));
  ASSERT_EQ(map.rfind("#\tX\tY\tName\r\n", 0), 0u);
  std::string unixMap;
  for (char c : map)
    if (c != '\r') unixMap += c;
  struct Case {
    fs::path file;
    bool isUniverse;
  };
  const Case cases[] = {
      {write("GAME.map", map), true},
      {write("unix.MAP", unixMap), true},
      {write("linker.map", "Archive member included to satisfy reference by file (symbol)\n\nlibc.a(x.o)  y.o\n"),
       false},
      {write("names.map", "#\tX\tY\tNames\n1\t2\t3\tA\n"), false},
      {write("level.map", std::string("\x01\x00\x02\x00"
                                      "binary",
                                      10)),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    const std::string out = scratch_->file("filetype.txt");
    ASSERT_EQ(run(env + "xdg-mime query filetype " + q(c.file), out), 0) << readAll(out);
    const std::string type = readAll(out);
    if (c.isUniverse)
      EXPECT_EQ(type, "application/x-stars-universe-map\n");
    else
      EXPECT_EQ(type.find("stars"), std::string::npos) << type;
  }
  const std::string out = scratch_->file("default.txt");
  ASSERT_EQ(run(env + "xdg-mime query default application/x-stars-universe-map", out), 0) << readAll(out);
  EXPECT_EQ(readAll(out), "corvane.desktop\n");
}

TEST_F(Install, TheInstalledProgramLoadsItsInstalledDemoAndFindsItFromItsOwnFolder) {
  const std::string out = scratch_->file("demo.json");
  const std::string log = scratch_->file("dump.log");
  ASSERT_EQ(run(q(prefix_ / "bin/corvane") + " dump " + q(demo() + "/demo.map") + " --year 2410 --borders --out " +
                    q(out),
                log),
            0)
      << readAll(log);
  const nlohmann::json game = nlohmann::json::parse(readAll(out));
  EXPECT_EQ(game["planets"].size(), 128u);
  EXPECT_TRUE(game["warnings"].empty());
  EXPECT_EQ(game["planets"][0]["PlanetName"], "LGM 4");
  EXPECT_EQ(game["planets"][0]["Owner"], "Rabbitoids");  // the reports beside the map were read

  // The desktop program's search from the installed executable's folder ends in the
  // installation, before any source tree.
  const std::string found =
      load::findBundledDemo({load::installedDemoDir((prefix_ / "bin").string()), repoPath("examples/demo")});
  EXPECT_EQ(fs::path(found), fs::path(demo()));
}

// The installed executable finds its desktop part in the installation: without a display, Qt's
// own complaint about the display shows the module was loaded and its QApplication reached.
TEST_F(Install, TheInstalledProgramStartsItsDesktopPart) {
  const std::string log = scratch_->file("desktop.log");
  EXPECT_EQ(run("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " + q(prefix_ / "bin/corvane"), log), 1);
  const std::string out = readAll(log);
  EXPECT_NE(out.find("could not connect to display"), std::string::npos) << out;
  EXPECT_NE(out.find("corvane: the desktop program cannot open a display"), std::string::npos) << out;
  EXPECT_EQ(out.find("cannot start the desktop program"), std::string::npos) << out;
}

// The copyright file is Debian's machine-readable form: the program's licence, and the demo
// universe's origin with its licence's whole text, which the MIT licence asks to ship with it.
TEST_F(Install, TheCopyrightFileNamesTheProgramsAndTheDemoUniversesLicence) {
  const std::string text = readAll((prefix_ / "share/doc/corvane/copyright").string());
  EXPECT_EQ(text.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  for (const char* line : {"\nFiles: *\n", "\nFiles: examples/demo/demo.map\n", "szarta/stars-research",
                           "\nLicense: MIT\n Permission is hereby granted, free of charge",
                           " The above copyright notice and this permission notice shall be included"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // The repository's licence is the one the file states for the program.
  const std::string licence = readAll(repoPath("LICENSE"));
  EXPECT_EQ(licence.rfind("MIT License\n", 0), 0u);
  EXPECT_NE(licence.find("Permission is hereby granted, free of charge"), std::string::npos);
}

// The Debian package as CPack makes it from this build: a maintainer that is the project's,
// no maintainer scripts (the desktop part is a private module, nothing for ldconfig; the MIME
// type and the desktop entry are taken in by their databases' triggers), and the copyright
// file, the MIME type and the entry where Debian looks for them.
TEST_F(Install, TheDebianPackageHasItsCopyrightAndNoMaintainerScripts) {
  const fs::path out = scratch_->path() / "package";
  const std::string log = scratch_->file("cpack.log");
  // CPack installs through the build's top install script too, into its own staging folder: it
  // gets a copy that writes its manifest into the scratch folder, installs into the package's
  // prefix and strips the programs, as CPack does with the build's own script.
  const fs::path staging = scratch_->path() / "staging";
  fs::create_directories(staging);
  const std::string script = installScriptWritingItsManifestTo(staging);
  ASSERT_FALSE(script.empty());
  const std::string text = readAll(script);
  std::ofstream(script, std::ios::binary) << "set(CMAKE_INSTALL_PREFIX \"/usr\")\nset(CMAKE_INSTALL_DO_STRIP ON)\n"
                                          << text;
  const std::string config = scratch_->file("CPackConfig.cmake");
  std::ofstream(config, std::ios::binary)
      << readAll((fs::path(CORVANE_BINARY_DIR) / "CPackConfig.cmake").string())
      << "\nset(CPACK_INSTALL_CMAKE_PROJECTS \"\")\nset(CPACK_INSTALL_SCRIPTS \"" << script << "\")\n";
  ASSERT_EQ(run("cpack -G DEB --config " + q(config) + " -B " + q(out), log), 0) << readAll(log);
  fs::path deb;
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << readAll(log);
  const std::string field = scratch_->file("field.txt");
  ASSERT_EQ(run("dpkg-deb -f " + q(deb) + " Maintainer", field), 0) << readAll(field);
  EXPECT_EQ(readAll(field), "The Corvane project <corvane@users.noreply.github.com>\n");
  const fs::path control = scratch_->path() / "control";
  ASSERT_EQ(run("dpkg-deb -e " + q(deb) + " " + q(control), log), 0) << readAll(log);
  for (const char* script : {"postinst", "postrm", "preinst", "prerm", "triggers"})
    EXPECT_FALSE(fs::exists(control / script)) << script;
  const std::string contents = scratch_->file("contents.txt");
  ASSERT_EQ(run("dpkg-deb -c " + q(deb), contents), 0) << readAll(contents);
  for (const char* file : {" ./usr/share/doc/corvane/copyright\n", " ./usr/share/mime/packages/corvane.xml\n",
                           " ./usr/share/applications/corvane.desktop\n"})
    EXPECT_NE(readAll(contents).find(file), std::string::npos) << file << readAll(contents);
  // The MIME type is taken in by shared-mime-info's trigger on its packages folder, as the
  // desktop entry by desktop-file-utils': the package ships neither database.
  EXPECT_EQ(readAll(contents).find("/usr/share/mime/mime.cache"), std::string::npos);
  EXPECT_EQ(buildManifestState(), buildManifestBefore_) << "the packaging wrote into the build folder";
}

}  // namespace
}  // namespace corvane
