/*
 * Decides where reports and configurations are saved. Each kind of folder has a settings value
 * whose name doubles as its type, and kNoSetting there stands for the default folder. The getters
 * resolve that default on each call and the setters turn it back into kNoSetting, so a default
 * path is not frozen in the settings.
 */
#include "qo/shell/save_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "qo/shell/debug_log.h"
#include "qo/shell/registry_settings.h"

namespace qo::shell {
namespace {

const char* SubfolderOf(const QString& type) {
  if (type == QLatin1String(kReportFolderValue)) return kReportSubfolder;
  if (type == QLatin1String(kConfigFolderValue)) return kConfigSubfolder;
  return nullptr;
}

bool KnownType(const char* type, const char* caller) {
  if (type == nullptr) {
    LogPrintf("(CSetSavePath::%s) strType is NULL!\n", caller);
    return false;
  }
  if (SubfolderOf(QString::fromUtf8(type)) == nullptr) {
    LogPrintf("(CSetSavePath::%s) strType is wrong value (%s)\n", caller, type);
    return false;
  }
  return true;
}

// Empty text comes from an unknown type, kNoSetting from a value that is unset or unreadable.
bool IsDefaultSetting(const QString& value) { return value.isEmpty() || value == QLatin1String(kNoSetting); }

QString FolderInEffect(const char* type) {
  const QString stored = RegGetSavePath(type);
  return IsDefaultSetting(stored) ? DefaultSaveFolder(QString::fromLatin1(type)) : stored;
}

void StoreFolder(const char* type, const QString& folder) {
  // Both sides are cleaned so that "/a/b/" and "/a/b" count as the same folder.
  const bool isDefault = QDir::cleanPath(folder) == QDir::cleanPath(DefaultSaveFolder(QString::fromLatin1(type)));
  RegSetSavePath(type, isDefault ? QString() : folder);
}

}  // namespace

QString GetExePath() { return QDir::cleanPath(QCoreApplication::applicationDirPath()); }

QString DefaultSaveFolder(const QString& type) { return DefaultSaveFolder(type, GetExePath()); }

QString DefaultSaveFolder(const QString& type, const QString& programFolder) {
  const char* subfolder = SubfolderOf(type);
  if (subfolder == nullptr) return {};
  const QFileInfo program(programFolder);
  // The program's own folder serves only if this user can write to it; otherwise the default moves
  // to the user's data location. The path is only computed here, and the folder is not created.
  if (!programFolder.isEmpty() && program.isDir() && program.isWritable())
    return QDir(programFolder).filePath(QLatin1String(subfolder));
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(data).filePath(QStringLiteral("%1/%2/%3").arg(kMakerName, kProductName, QLatin1String(subfolder)));
}

QString RegGetSavePath(const char* type) {
  if (!KnownType(type, "RegGetSavePath")) return {};
  return ReadProgramSetting(QString::fromLatin1(type));
}

void RegSetSavePath(const char* type, const QString& path) {
  if (!KnownType(type, "RegSetSavePath")) return;
  // WriteProgramSetting refuses empty text and would leave the old folder stored, so the default
  // is written as kNoSetting.
  WriteProgramSetting(QString::fromLatin1(type), path.isEmpty() ? QString::fromLatin1(kNoSetting) : path);
}

QString ReportFolder() { return FolderInEffect(kReportFolderValue); }
QString ConfigFolder() { return FolderInEffect(kConfigFolderValue); }
void SetReportFolder(const QString& folder) { StoreFolder(kReportFolderValue, folder); }
void SetConfigFolder(const QString& folder) { StoreFolder(kConfigFolderValue, folder); }

}  // namespace qo::shell
