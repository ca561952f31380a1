// File names between Qt and the rest of the program, which keeps a name as the bytes the file system
// takes: Qt's text of a name becomes those bytes by the encoding of file names that Qt uses for the
// locale, and back, so that a name that is no valid text in that encoding still reaches its file.
#pragma once

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace vt {

inline std::string FileSystemName(const QString& path) { return QFile::encodeName(path).toStdString(); }

inline QString FromFileSystemName(std::string_view name)
{
  return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

} // namespace vt
