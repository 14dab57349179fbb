#include "film/map_picture.h"

#include <array>

#include "map/planet_marks.h"
#include "model/tables.h"
#include "toolkit/prompter.h"

namespace corvane::film {

namespace {

// Every letter the planet names hold, each once.
std::string nameLetters(const model::Game& game) {
  std::array<bool, 256> seen{};
  std::string letters;
  for (int p = 1; p <= game.planets.rowCount(); ++p)
    for (const char c : game.planets.at(p, model::Col::PlanetName).textValue())
      if (!seen[static_cast<unsigned char>(c)]) {
        seen[static_cast<unsigned char>(c)] = true;
        letters.push_back(c);
      }
  return letters;
}

}  // namespace

std::string firstRaceName(const model::Game& game) {
  for (int r = 1; r <= model::kMaxPlayers; ++r)
    if (game.races.exists(r)) return game.races.name(r);
  return {};
}

MapPicture::MapPicture(int size) : shown_(map::TerritoryCache::Use::OneDrawing, size) {}

void MapPicture::draw(model::Game& game, const PictureRequest& shows, const map::ComparedYear* compared,
                      std::vector<std::string>* told, std::vector<base::StepTime>* timings) {
  // The full view, or the window as a zoom box leaves it (the zoom button checked, the window
  // in force). The letters of the planet names are painted ahead when a names layer is on.
  shown_.show(game);
  shown_.showFullView();
  shown_.switches() = shows.switches;
  if (shows.window) {
    shown_.view().setWindow(*shows.window);
    shown_.view().zoomActive = true;
    shown_.switches().on[map::kZoom] = true;
  }
  if (shown_.switches().on[map::kNamesColoured] || shown_.switches().on[map::kNamesWhite])
    shown_.canvas().prepareLetters(map::planetNameFontSize(game, shown_.view()), nameLetters(game));

  toolkit::ScriptedPrompter prompter;
  for (const std::string& answer : shows.answers) prompter.answerInput(answer);
  map::RedrawRequest request{prompter, shows.race.empty() ? firstRaceName(game) : shows.race};
  request.annotationList = &game.annotationList;
  request.compared = compared;
  base::timeStep(timings, "redraw", [&] { shown_.redraw(request, timings); });
  if (told)
    for (const auto& a : prompter.asked())
      if (a.kind == toolkit::ScriptedPrompter::Asked::Kind::Message) told->push_back(a.text);
}

}  // namespace corvane::film
