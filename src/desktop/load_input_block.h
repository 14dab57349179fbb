// The program's windows take no input while a load runs: the game shown is on its way out
// and the next one is not there yet, so a click, a key or a wheel turn must not redraw,
// select, sort or start another load half-way through.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace corvane::desktop {

// For its lifetime the clicks, keys, wheel turns and shortcuts meant for any window of the
// program are dropped, but for those of a modal window the load puts in front (its own
// questions: Player Setup, a message) and of what that window opens.
class LoadInputBlock : public QObject {
 public:
  LoadInputBlock();
  // The input the window system held back while the load worked is dropped too, before the
  // windows take input again: it was meant for the load's time.
  ~LoadInputBlock() override;
  LoadInputBlock(const LoadInputBlock&) = delete;
  LoadInputBlock& operator=(const LoadInputBlock&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A modal window already open when the load began is no question of the load's.
  QPointer<QWidget> openBefore_;
};

}  // namespace corvane::desktop
