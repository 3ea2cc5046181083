// File names between the window and the game libraries: the libraries take the system's bytes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

inline std::string PathToGame(const QString& path) { return QFile::encodeName(path).toStdString(); }

inline QString PathFromGame(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
