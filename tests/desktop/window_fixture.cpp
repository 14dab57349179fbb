#include "window_fixture.h"

namespace corvane::testing {

void WindowTest::SetUp() {
  window.setPrompter(&prompter);
  window.resize(1067, 800);
  window.show();
  window.showGame(demoGame());
}

}  // namespace corvane::testing
