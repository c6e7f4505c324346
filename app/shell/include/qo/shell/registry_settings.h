#pragma once
// The program's settings store: one text value per name, kept with QSettings in user scope
// (organisation "Korvane", application "QoApps-2544-Kd"). The program's own key is the root
// of that store; other key paths become groups. Every failure yields the text "-1", which
// callers take to mean that no setting exists; reading a missing value creates it as "-1".
#include <QString>

namespace qo::shell {

inline constexpr char kMakerName[] = "Korvane";
inline constexpr char kProductName[] = "QoApps-2544-Kd";
// The failure text of RegistryStrKey.
inline constexpr char kNoSetting[] = "-1";

// Value names of the program's key.
inline constexpr char kLanguageValue[] = "Language";
inline constexpr char kReportFolderValue[] = "ReportFolder";
inline constexpr char kConfigFolderValue[] = "ConfigFolder";
// Absolute path of the chassis server's executable (default: QoServerAP beside the program).
inline constexpr char kServerPathValue[] = "ServerPath";

struct RegistryRecord {
  QString keyPath;    // "SOFTWARE\Korvane\QoApps-2544-Kd" or a subkey of it
  QString valueName;
  QString valueText;  // input for writing, output for reading
};

enum class RegistryMode { Write = 0, Read = 1 };

// The program's key path, "SOFTWARE\Korvane\QoApps-2544-Kd".
QString ProgramKeyPath();

// Reads (mode Read) or writes (mode Write) one text value. On every failure valueText becomes
// "-1". An empty key path or value name, or writing an empty text, changes nothing. Values are
// kept whole whatever their length. Every access is logged with LogPrintf.
void RegistryStrKey(RegistryMode mode, RegistryRecord& record);

// Shorthands for values of the program's key.
QString ReadProgramSetting(const QString& valueName);
QString WriteProgramSetting(const QString& valueName, const QString& text);
// Removes a subkey of the program's key with everything under it (old versions' leftovers).
void DeleteProgramSubkey(const QString& subkey);

}  // namespace qo::shell
