#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "vcl/Forms.h"
#include "vcl/qt/Native.h"

namespace vcl {
namespace {

TApplication theApplication;

struct {
  void* toolkit;
  void* forms;
} leftAtExit;

std::string ProgramName() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("lookalike") : path.filename().string();
}

// The program's file name up to its first dot, every letter after the first in lower case.
String DefaultTitle(const std::string& programName) {
  const QString name = QString::fromStdString(programName.substr(0, programName.find('.')));
  return FromQString(name.left(1) + name.mid(1).toLower());
}

bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A toolkit that cannot start says so on one line and ends the program, instead of aborting.
void FailOnFatal(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) return;
  std::fprintf(stderr, "%s: cannot open a window: %s\n", ProgramName().c_str(),
               qPrintable(message.split('\n').front()));
  std::_Exit(EXIT_FAILURE);
}

// The faces the descriptions name are Windows faces. Liberation Sans has Arial's metrics; the
// narrow cut comes closest to the small bitmap face, so that captions keep their width.
void SubstituteWindowsFaces() {
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans Narrow");
  QFont::insertSubstitution("Arial", "Liberation Sans");
}

String MessageOf(const std::exception_ptr& error) {
  if (!error) return u"Unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return FromQString(QString::fromUtf8(exception.what()));
  } catch (...) {
    return u"Unknown exception";
  }
}

}  // namespace

TApplication* Application = &theApplication;

struct TApplication::Toolkit {
  int argc = 1;
  std::string programName = ProgramName();
  char* argv[2] = {programName.data(), nullptr};
  QApplication application{argc, argv};
};

TApplication::TApplication() : TComponent(nullptr) {}

// Run and Finalize free the forms and the toolkit. What is still there at static destruction,
// when the toolkit's own globals may be gone already, is left to the system, reachable.
TApplication::~TApplication() {
  leftAtExit.toolkit = toolkit_.release();
  leftAtExit.forms = new std::vector<std::unique_ptr<TForm>>(std::move(forms_));
}

void TApplication::Initialize() {
  if (toolkit_) return;
  const std::string programName = ProgramName();
  if (!HasDisplay()) {
    std::fprintf(stderr, "%s: no display to open a window on (DISPLAY is not set)\n",
                 programName.c_str());
    std::_Exit(EXIT_FAILURE);
  }
  const QtMessageHandler previous = qInstallMessageHandler(FailOnFatal);
  toolkit_ = std::make_unique<Toolkit>();
  qInstallMessageHandler(previous);
  SubstituteWindowsFaces();
  title_ = DefaultTitle(programName);
  if (QFile::exists(":/MAINICON")) QApplication::setWindowIcon(QIcon(":/MAINICON"));
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  if (mainForm_ == nullptr) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  if (mainForm_ != nullptr) {
    mainForm_->Show();
    QApplication::exec();
  }
  Finalize();
}

void TApplication::Finalize() {
  mainForm_ = nullptr;
  forms_.clear();
  toolkit_.reset();
}

void TApplication::HandleException(TObject*) {
  const String message = MessageOf(std::current_exception());
  if (!toolkit_) {
    std::fprintf(stderr, "%s\n", qPrintable(ToQString(message)));
    return;
  }
  QMessageBox box(QMessageBox::Critical, ToQString(title_), ToQString(message), QMessageBox::Ok);
  box.exec();
}

void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept {
  if (!handler) return;
  try {
    handler(sender);
  } catch (...) {
    try {
      Application->HandleException(sender);
    } catch (...) {
      std::fputs("an error occurred while an error was being shown\n", stderr);
    }
  }
}

}  // namespace vcl
