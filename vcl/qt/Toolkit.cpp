// The application's side on Qt: starting the toolkit, its loop, error boxes and resources.

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <filesystem>

#include "vcl/qt/LongCommand.h"
#include "vcl/qt/QtControl.h"

namespace vcl::native {
namespace {

// Starts Qt, runs its event loop and takes it down, and puts the layer's message boxes, file
// dialogs, busy cursor and embedded resources on it. StartToolkit builds the one Toolkit, whose
// QApplication the loop, boxes and dialogs need, so they belong between StartToolkit and
// StopToolkit. Text comes in as the layer's String and is converted on the way to Qt; a chosen
// file goes back as a path, a cancelled dialog as nullopt.
struct Toolkit {
  explicit Toolkit(const std::string& name) : programName(name) {}
  std::string programName;
  int argc = 1;
  // QApplication keeps references to argc and argv, and argv points into programName's buffer, so
  // all three are declared before application: built first, destroyed last.
  char* argv[2] = {programName.data(), nullptr};
  QApplication application{argc, argv};
  QTranslator russian;
};

// Stopped by StopToolkit; what is still there at static destruction is left to the system.
Toolkit* toolkit = nullptr;
// A Qt message handler is a plain function and can capture nothing, so the program's name reaches
// FailOnFatal through here.
std::string startingProgram;

// One non-empty variable is enough, and no connection is tried. QT_QPA_PLATFORM counts by itself
// because a platform such as offscreen needs no display.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A toolkit that cannot start says so on one line and ends the program, instead of aborting.
void FailOnFatal(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Lesser messages are dropped while this handler is installed.
  if (type != QtFatalMsg) return;
  CannotStart(startingProgram,
              "cannot open a window: " + message.split('\n').front().toStdString());
}

// The faces the descriptions name are Windows faces. Liberation Sans has Arial's metrics; the
// narrow cut comes closest to the small bitmap face, so that captions keep their width.
void SubstituteWindowsFaces() {
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans Narrow");
  QFont::insertSubstitution("Arial", "Liberation Sans");
}

// The window speaks Russian, so the toolkit's own menus and dialogs do too, whatever the
// locale; without the translations installed they stay in English.
void SpeakRussian(QTranslator& translator) {
  if (translator.load(QLocale(QLocale::Russian), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Qt keeps only the pointer, so the translator has to live as long as Toolkit does.
    QApplication::installTranslator(&translator);
  }
}

}  // namespace

void StartToolkit(const std::string& programName) {
  if (!HasDisplay())
    CannotStart(programName, "no display to open a window on (DISPLAY is not set)");
  startingProgram = programName;
  // In place only while QApplication is constructed, where a missing platform plugin is fatal;
  // startingProgram has to be set by then.
  const QtMessageHandler previous = qInstallMessageHandler(FailOnFatal);
  toolkit = new Toolkit(programName);
  qInstallMessageHandler(previous);
  SubstituteWindowsFaces();
  if (QFile::exists(":/MAINICON")) QApplication::setWindowIcon(QIcon(":/MAINICON"));
  SpeakRussian(toolkit->russian);
}

void RunLoop() { QApplication::exec(); }

// Deleting null does nothing, so a call without a start, or a second one, is harmless.
void StopToolkit() {
  delete toolkit;
  toolkit = nullptr;
}

bool ToolkitStarted() { return toolkit != nullptr; }

// The link names the running executable whatever the working directory; if it cannot be read, a
// bare name is returned instead of an exception.
std::string ProgramPath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("lookalike") : path.string();
}

void ShowErrorBox(const String& title, const String& message) {
  QMessageBox box(QMessageBox::Critical, qt::ToQString(title), qt::ToQString(message),
                  QMessageBox::Ok);
  box.exec();
}

void ShowMessageBox(const String& title, const String& message) {
  QMessageBox::information(QApplication::activeWindow(), qt::ToQString(title),
                           qt::ToQString(message));
}

namespace {

// Filters "Text" with "*.txt" and "All" with "*" give "Text (*.txt);;All (*)", the form Qt's file
// dialogs parse.
QString FilterText(const std::vector<FileFilter>& filters) {
  QStringList kinds;
  for (const FileFilter& filter : filters) {
    kinds << qt::ToQString(filter.name) + " (" + qt::ToQString(filter.patterns) + ")";
  }
  return kinds.join(";;");
}

// Qt returns an empty string for a cancelled dialog. encodeName gives the bytes the file system
// uses; AskFileToSave decodes its suggestion the opposite way.
std::optional<std::filesystem::path> Chosen(const QString& file) {
  if (file.isEmpty()) return std::nullopt;
  return std::filesystem::path(QFile::encodeName(file).toStdString());
}

}  // namespace

std::optional<std::filesystem::path> AskFileToOpen(const String& title,
                                                   const std::vector<FileFilter>& filters) {
  return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), qt::ToQString(title),
                                             QString(), FilterText(filters)));
}

std::optional<std::filesystem::path> AskFileToSave(const String& title,
                                                   const std::vector<FileFilter>& filters,
                                                   const std::filesystem::path& suggested) {
  return Chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), qt::ToQString(title),
                                             QFile::decodeName(suggested.string().c_str()),
                                             FilterText(filters)));
}

// Escape and closing the box count as the cancel button, so whatever is not an explicit choice
// ends as Cancel and loses nothing.
SaveAnswer AskToSave(const String& title, const String& question) {
  QMessageBox box(QMessageBox::Question, qt::ToQString(title), qt::ToQString(question),
                  QMessageBox::NoButton, QApplication::activeWindow());
  QPushButton* save = box.addButton(QString::fromUtf8("Сохранить"), QMessageBox::AcceptRole);
  QPushButton* discard =
      box.addButton(QString::fromUtf8("Не сохранять"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QString::fromUtf8("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveAnswer::Save;
  if (box.clickedButton() == discard) return SaveAnswer::DontSave;
  return SaveAnswer::Cancel;
}

// Enter and Escape both mean going on: true comes back only when the stop button itself is chosen.
bool AskToStop(const String& title, const String& question) {
  QMessageBox box(QMessageBox::Question, qt::ToQString(title), qt::ToQString(question),
                  QMessageBox::NoButton, QApplication::activeWindow());
  QPushButton* stop = box.addButton(QString::fromUtf8("Остановить"), QMessageBox::AcceptRole);
  QPushButton* goOn = box.addButton(QString::fromUtf8("Продолжить"), QMessageBox::RejectRole);
  box.setDefaultButton(goOn);
  box.setEscapeButton(goOn);
  box.exec();
  return box.clickedButton() == stop;
}

void Beep() { QApplication::beep(); }

// Qt stacks override cursors, and SlicedPaste pushes onto the same stack, so each call needs
// exactly one EndBusyCursor.
void ShowBusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }

void EndBusyCursor() { QApplication::restoreOverrideCursor(); }

// Long loops call this between pieces of work, as ReadHtml does after each 10 ms wait; handlers
// that must not start meanwhile test LongCommand::Answering().
void KeepAnswering() { qt::LongCommand::KeepAnswering(); }

// The ":/" prefix looks only among resources compiled in. When the name is missing, bytes keeps
// its old value; an empty resource still returns true.
bool FindResource(const std::string& name, std::string& bytes) {
  QFile file(QString::fromStdString(":/" + name));
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll().toStdString();
  return true;
}

}  // namespace vcl::native
