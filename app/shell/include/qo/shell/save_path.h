#pragma once
// The program's two save folders: reports and chart pictures go to the report folder,
// configuration files to the configuration folder. Each is the default folder or one the user
// chose; the choice is stored as the settings "ReportFolder" and "ConfigFolder", where a
// missing, empty or "-1" value means the default. Folders carry no trailing separator; join
// file names to them with QDir::filePath.
#include <QString>

namespace qo::shell {

inline constexpr char kReportSubfolder[] = "Report";
inline constexpr char kConfigSubfolder[] = "Config";

// The folder of the running program (no trailing separator).
QString GetExePath();

// The default folder of a type ("ReportFolder" or "ConfigFolder"): its subfolder beside the
// program, or in the user's data folder when the program's folder is not writable. Empty for
// any other type.
QString DefaultSaveFolder(const QString& type);
QString DefaultSaveFolder(const QString& type, const QString& programFolder);

// The stored setting of a type; empty (and logged) for a null or unknown type.
QString RegGetSavePath(const char* type);
// Stores path as the setting of a type; a null or empty path stores "-1" (the default).
void RegSetSavePath(const char* type, const QString& path);

// The folders in effect: the chosen folder, or the default one.
QString ReportFolder();
QString ConfigFolder();
// Store a chosen folder; the default folder or an empty path stores "-1".
void SetReportFolder(const QString& folder);
void SetConfigFolder(const QString& folder);

}  // namespace qo::shell
