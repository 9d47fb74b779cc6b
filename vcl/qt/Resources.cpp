/*
 * Reads a whole resource from Qt's built-in resource tree, throwing EReadError if it cannot be
 * opened.
 */
#include "vcl/Resources.h"

#include <QFile>

#include "vcl/Streaming.h"

namespace vcl {

std::string ReadResource(const std::string& name) {
  QFile file(QString::fromStdString(":/" + name));
  if (!file.open(QIODevice::ReadOnly)) throw EReadError("no resource named " + name);
  return file.readAll().toStdString();
}

}  // namespace vcl
