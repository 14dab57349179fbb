/*
 * Lets the user set up a film and then writes it on a thread of its own. The dialog starts from an
 * offered AnimationChoice, and choice() returns that same choice with the controls' values put in.
 * exportAnimation() runs the film while a local event loop keeps the window's thread answering;
 * progress comes back as queued calls, and a cancel goes out through a shared atomic flag. Only
 * after the thread is joined are its result or exception read and turned into one message.
 */
#include "desktop/export_animation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>
#include <thread>

#include "history/history.h"
#include "map/layer_table.h"
#include "model/load_error.h"
#include "model/text_encoding.h"
#include "toolkit/prompter.h"

namespace corvane::desktop {

namespace {

constexpr const char* kTitle = "Export Animation";

// Sizes as the command takes them.
constexpr int kSmallest = 16, kLargest = 16384;
constexpr int kShortestDelay = 10, kLongestDelay = 60000;

// Menu captions mark their shortcut letter with '&', which would show up in plain text: "&Names"
// becomes "Names".
QString menuText(const char* caption) { return QString(caption).remove('&'); }

QString layersText(const map::MapSwitches& switches) {
  QStringList names;
  for (const map::LayerEntry& e : map::layerTable()) {
    if (!switches.on[e.id]) continue;
    // Two switches of one layer (the names, coloured or white) are one name each.
    names << (e.menu.caption ? menuText(e.menu.caption) : QString(e.cliName));
  }
  return names.isEmpty() ? QString("none (the frames show the empty map)") : names.join(", ");
}

QString windowText(const model::ViewWindow& w) {
  return QString("Zoomed window (%1, %2) - (%3, %4)").arg(w.x0).arg(w.y0).arg(w.x1).arg(w.y1);
}

// Paths and the system's reasons are UTF-8; the message boxes show the program's Latin-1.
std::string shown(const std::string& utf8) { return model::utf8ToLatin1(utf8).value_or(utf8); }

// Expects the years in ascending order: 2400, 2401, 2405 gives "2400-2405", a single 2400 gives
// "2400". Gaps are not shown.
std::string rangeText(const std::vector<int>& years) {
  if (years.empty()) return {};
  const int first = years.front(), last = years.back();
  return std::to_string(first) + (last != first ? "-" + std::to_string(last) : "");
}

// The progress of the film. Its Cancel asks the film to stop; the dialog stays until the film
// has stopped and taken back what it wrote, so nothing of the window can be used meanwhile.
class FilmProgressDialog : public QProgressDialog {
 public:
  // Keeps a reference to the flag, so the flag has to outlive the dialog.
  FilmProgressDialog(QWidget* parent, std::atomic<bool>& cancel) : QProgressDialog(parent), cancel_(cancel) {
    setObjectName("AnimationProgress");
    setWindowTitle(kTitle);
    setWindowModality(Qt::ApplicationModal);
    // Shows the dialog without Qt's usual wait for a long operation.
    setMinimumDuration(0);
    // By default the dialog resets and hides itself on reaching its maximum, which would take it
    // away while the film is still being finished.
    setAutoReset(false);
    setAutoClose(false);
    // The dialog's own cancel hides it at once: the film's stop is waited for instead.
    disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
    connect(this, &QProgressDialog::canceled, this, [this] { stop(); });
  }
  // Escape and other ways of rejecting a dialog end here; without the override they would hide it
  // while the film still runs.
  void reject() override { stop(); }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Ignoring the event keeps the dialog open; the close box only asks for the stop.
    event->ignore();
    stop();
  }

 private:
  void stop() {
    // exchange() returns the old value, so just the first of several requests (button, Escape,
    // close box) goes on to change the label and disable the buttons.
    if (cancel_.exchange(true)) return;
    setLabelText("Cancelling...");
    for (QPushButton* b : findChildren<QPushButton*>()) b->setEnabled(false);
  }

  std::atomic<bool>& cancel_;
};

}  // namespace

// Starts from default switches and copies over the entries that qualify; a switch left out keeps
// its default, whatever the window shows.
map::MapSwitches filmLayers(const map::MapSwitches& shown) {
  map::MapSwitches layers;
  for (const map::LayerEntry& e : map::layerTable())
    if (e.cliName && e.id != map::kChanges) layers.on[e.id] = shown.on[e.id];
  return layers;
}

// ---- the dialog --------------------------------------------------------------------------

ExportAnimationDialog::ExportAnimationDialog(QWidget* parent, const AnimationChoice& offered,
                                             toolkit::Prompter& prompter, widgets::FolderAsker askFolder)
    : QDialog(parent), offered_(offered), prompter_(prompter), askFolder_(std::move(askFolder)) {
  setObjectName("ExportAnimation");
  setWindowTitle(kTitle);
  setModal(true);
  auto* form = new QFormLayout;

  from_ = new QComboBox(this);
  from_->setObjectName("cboFrom");
  to_ = new QComboBox(this);
  to_->setObjectName("cboTo");
  for (const int y : offered.years) {
    // The year is also stored as item data, which findData() below and choice() use instead of
    // parsing the text.
    from_->addItem(QString::number(y), y);
    to_->addItem(QString::number(y), y);
  }
  // findData() gives -1 for a year not in the list; the first year is chosen then.
  from_->setCurrentIndex(std::max(0, from_->findData(offered.from)));
  to_->setCurrentIndex(std::max(0, to_->findData(offered.to)));
  auto* years = new QHBoxLayout;
  years->addWidget(from_);
  years->addWidget(new QLabel("to", this));
  years->addWidget(to_);
  years->addStretch();
  form->addRow("Years from", years);

  QString layers = layersText(offered.switches);
  if (offered.changesLeftOut)
    layers += "\n(not the changes: each year would need a year of its own to compare with)";
  layers_ = new QLabel(layers, this);
  layers_->setObjectName("lblLayers");
  layers_->setWordWrap(true);
  form->addRow("Layers", layers_);

  fullMap_ = new QRadioButton("Full map", this);
  fullMap_->setObjectName("optFullMap");
  zoomedWindow_ = new QRadioButton(offered.zoomed ? windowText(*offered.zoomed) : QString("Zoomed window"), this);
  zoomedWindow_->setObjectName("optZoomed");
  // Without a zoom in force the button is disabled and the full map is chosen below, even if
  // useZoom was set.
  zoomedWindow_->setEnabled(offered.zoomed.has_value());
  (offered.zoomed && offered.useZoom ? zoomedWindow_ : fullMap_)->setChecked(true);
  auto* view = new QVBoxLayout;
  view->addWidget(fullMap_);
  view->addWidget(zoomedWindow_);
  form->addRow("View", view);

  size_ = new QSpinBox(this);
  size_->setObjectName("txtSize");
  // The range has to come before the value: a spin box starts with 0 to 99 and would cut an
  // offered 1024 down to 99.
  size_->setRange(kSmallest, kLargest);
  size_->setSuffix(" pixels");
  size_->setValue(offered.size);
  form->addRow("Size", size_);

  delay_ = new QSpinBox(this);
  delay_->setObjectName("txtDelay");
  delay_->setRange(kShortestDelay, kLongestDelay);
  delay_->setSingleStep(100);
  delay_->setSuffix(" ms a year");
  delay_->setValue(offered.delayMs);
  form->addRow("Delay", delay_);

  stamp_ = new QCheckBox("The year in the top left corner", this);
  stamp_->setObjectName("chkStamp");
  stamp_->setChecked(offered.stamp);
  legend_ = new QCheckBox("The races' names in the top right corner", this);
  legend_->setObjectName("chkLegend");
  legend_->setChecked(offered.legend);
  form->addRow("", stamp_);
  form->addRow("", legend_);

  frames_ = new QCheckBox("Also one PNG a year into", this);
  frames_->setObjectName("chkFrames");
  frames_->setChecked(!offered.framesDir.empty());
  framesDir_ = new QLineEdit(QFile::decodeName(offered.framesDir.c_str()), this);
  framesDir_->setObjectName("txtFramesDir");
  browse_ = new QPushButton("Browse...", this);
  browse_->setObjectName("cmdFramesDir");
  auto* frames = new QHBoxLayout;
  frames->addWidget(frames_);
  frames->addWidget(framesDir_, 1);
  frames->addWidget(browse_);
  form->addRow("", frames);
  // Keeps the folder box and its button usable only while the frames are wanted. It is called once
  // by hand because toggled reports changes, not the starting state.
  const auto followFrames = [this] {
    framesDir_->setEnabled(frames_->isChecked());
    browse_->setEnabled(frames_->isChecked());
  };
  followFrames();
  connect(frames_, &QCheckBox::toggled, this, followFrames);
  connect(browse_, &QPushButton::clicked, this, [this] { browseFrames(); });

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("Export...", QDialogButtonBox::AcceptRole);
  ok->setObjectName("cmdExport");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("cmdCancel");
  // Goes to the checks rather than straight to accept(), so a faulty choice leaves the dialog open
  // for correction.
  connect(ok, &QPushButton::clicked, this, [this] { exportClicked(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

AnimationChoice ExportAnimationDialog::choice() const {
  // Copying the offer first carries through what no control edits: the list of years, the switches
  // and the zoomed window.
  AnimationChoice c = offered_;
  c.from = from_->currentData().toInt();
  c.to = to_->currentData().toInt();
  c.useZoom = zoomedWindow_->isChecked();
  c.size = size_->value();
  c.delayMs = delay_->value();
  c.stamp = stamp_->isChecked();
  c.legend = legend_->isChecked();
  // An unticked box gives an empty folder even if the text is still there, and an empty folder
  // means no frames.
  c.framesDir =
      frames_->isChecked() ? QFile::encodeName(framesDir_->text().trimmed()).toStdString() : std::string();
  return c;
}

void ExportAnimationDialog::exportClicked() {
  const AnimationChoice c = choice();
  // Equal years pass and make a film of one year.
  if (c.from > c.to) {
    prompter_.message(
        "The first year " + std::to_string(c.from) + " comes after the last year " + std::to_string(c.to) + ".",
        kTitle, toolkit::MessageIcon::Warning);
    return;
  }
  // The check box has to be asked too, since choice() returns an empty folder both for no frames
  // and for a blank box.
  if (frames_->isChecked() && c.framesDir.empty()) {
    prompter_.message("Choose the folder for the PNG frames.", kTitle, toolkit::MessageIcon::Warning);
    return;
  }
  accept();
}

void ExportAnimationDialog::browseFrames() {
  const std::vector<std::string> chosen =
      askFolder_(this, {"Folder for the PNG frames", QFile::encodeName(framesDir_->text()).toStdString()});
  // An empty answer leaves the folder as it was; of several folders the first is taken.
  if (!chosen.empty()) framesDir_->setText(QFile::decodeName(chosen.front().c_str()));
}

// ---- the export --------------------------------------------------------------------------

bool exportAnimation(QWidget* parent, const film::FilmRequest& request, film::FilmHooks hooks,
                     toolkit::Prompter& prompter) {
  // Declared before the dialog that refers to it, so it is destroyed after it.
  std::atomic<bool> cancel{false};
  FilmProgressDialog progress(parent, cancel);
  const int count = static_cast<int>(request.years.size());
  const std::string range = rangeText(request.years);
  progress.setRange(0, count);
  progress.setValue(0);
  // Reads the first year directly, so the request must hold at least one year.
  progress.setLabelText(QString::fromStdString("Year " + std::to_string(request.years.front()) + " of " + range));
  progress.show();

  // hooks is this function's own copy; a cancel flag or progress hook set by the caller is
  // replaced here.
  hooks.cancel = &cancel;
  // Each frame drawn is shown by the window's thread; the dialog outlives the film.
  hooks.progress = [&progress, range, &cancel](const film::FilmProgress& p) {
    // Widgets may be touched only on the window's thread, so the update is queued there. The
    // progress record and the range are captured by value because the call runs later.
    QMetaObject::invokeMethod(
        &progress,
        [&progress, &cancel, p, range] {
          // An update queued before the cancel may arrive after it and would overwrite
          // "Cancelling...".
          if (cancel) return;
          progress.setValue(p.done);
          progress.setLabelText(p.writing
                                    ? QString("Writing the animation...")
                                    : QString::fromStdString("Year " + std::to_string(p.year) + " of " + range));
        },
        Qt::QueuedConnection);
  };
  QEventLoop waiting;
  // The film's thread writes these two and this thread reads them only after join(), so they need
  // no lock.
  film::FilmResult result;
  std::exception_ptr failure;
  std::thread film([&] {
    try {
      result = film::writeFilm(request, hooks);
    } catch (...) {
      // An exception that left the thread's function would end the program; it is kept and thrown
      // again on the window's thread.
      failure = std::current_exception();
    }
    // Queued, so that a film which ends before exec() starts still stops the loop: the call waits
    // in the event queue, where a direct quit() would be lost.
    QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
  });
  waiting.exec();
  film.join();
  // Taken away before the message, so the two dialogs do not stand over each other.
  progress.hide();

  std::string told;
  toolkit::MessageIcon icon = toolkit::MessageIcon::Information;
  bool written = false;
  try {
    // Throwing again here lets the handlers below sort the failures by type. Those for load and
    // history errors come first, as they can name the file.
    if (failure) std::rethrow_exception(failure);
    if (result.cancelled) {
      told = "The animation was cancelled; nothing was written.";
    } else {
      // Set only when the film neither failed nor was cancelled, which is what the caller gets
      // back as true.
      written = true;
      told = "The animation of " + std::to_string(count) + (count == 1 ? " year" : " years") + " (" + range +
             ") was saved to " + shown(request.outPath);
      if (!request.framesDir.empty()) told += ", its frames to " + shown(request.framesDir);
      told += ".";
      // Each remark from the film becomes a paragraph of its own after the outcome.
      for (const std::string& text : result.told) told += "\n\n" + text;
    }
  } catch (const model::LoadError& e) {
    // The line is named only when it is above 0.
    told = "The animation could not be made.\n\n" + shown(e.file()) +
           (e.line() > 0 ? ", line " + std::to_string(e.line()) : std::string()) + ":\n" + e.fault() +
           "\n\nNothing was written.";
    icon = toolkit::MessageIcon::Warning;
  } catch (const history::HistoryError& e) {
    told =
        "The animation could not be made.\n\n" + shown(e.file()) + ":\n" + e.fault() + "\n\nNothing was written.";
    icon = toolkit::MessageIcon::Warning;
  } catch (const std::exception& e) {
    told = "The animation could not be written: " + shown(e.what()) + "\n\nNothing was written.";
    icon = toolkit::MessageIcon::Warning;
  }
  prompter.message(told, kTitle, icon);
  return written;
}

}  // namespace corvane::desktop
