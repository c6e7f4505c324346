/*
 * Keeps named text settings in the user's QSettings store, addressed by key paths with
 * backslashes. RegistryStrKey does the reading and writing and leaves its result in the record's
 * valueText: the text in effect, or kNoSetting on failure. ReadProgramSetting and
 * WriteProgramSetting wrap it for values directly under the program's key. A read can also write,
 * because a missing value is created on the way.
 */
#include "qo/shell/registry_settings.h"

#include <QSettings>
#include <QVariant>

#include "qo/shell/debug_log.h"

namespace qo::shell {
namespace {

QSettings OpenStore() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, kMakerName, kProductName); }

// The program's key is the store's root; anything below it, or any other key path, is a group.
QString GroupOf(const QString& keyPath) {
  const QString program = ProgramKeyPath();
  QString group = keyPath;
  if (group.compare(program, Qt::CaseInsensitive) == 0) return {};
  // QSettings separates groups with '/'. Below the program's key, "Sub\A" becomes the group
  // "Sub/A"; a path outside it keeps all its parts.
  if (group.startsWith(program + '\\', Qt::CaseInsensitive)) group = group.mid(program.size() + 1);
  return group.replace('\\', '/');
}

QString SettingKey(const RegistryRecord& record) {
  const QString group = GroupOf(record.keyPath);
  return group.isEmpty() ? record.valueName : group + '/' + record.valueName;
}

bool Stored(QSettings& store) {
  // setValue only changes memory at first; sync writes it out, so that status can report a failed
  // write.
  store.sync();
  return store.status() == QSettings::NoError;
}

}  // namespace

QString ProgramKeyPath() { return QStringLiteral("SOFTWARE\\%1\\%2").arg(kMakerName, kProductName); }

void RegistryStrKey(RegistryMode mode, RegistryRecord& record) {
  const bool reading = mode == RegistryMode::Read;
  // Writing empty text is refused and leaves the store untouched, so a caller that wants to clear
  // a setting has to write kNoSetting.
  if (record.keyPath.isEmpty() || record.valueName.isEmpty() || (!reading && record.valueText.isEmpty())) {
    record.valueText = kNoSetting;
    return;
  }
  // Set before the store is touched, so a read that finds no text returns kNoSetting and also
  // creates a missing value with it.
  if (reading) record.valueText = kNoSetting;

  const QByteArray name = record.valueName.toUtf8();
  QSettings store = OpenStore();
  if (store.status() != QSettings::NoError) {
    LogPrintf("(RegistryStrKey) Open \"\\%s\" failed\n", record.keyPath.toUtf8().constData());
    record.valueText = kNoSetting;
    return;
  }
  const QString key = SettingKey(record);
  const QVariant stored = store.value(key);
  if (stored.isValid() && stored.typeId() == QMetaType::QString) {
    if (reading) {
      record.valueText = stored.toString();
      LogPrintf("(RegistryStrKey) Read Success!!! %s: %s\n", name.constData(), record.valueText.toUtf8().constData());
      return;
    }
    store.setValue(key, record.valueText);
    const bool ok = Stored(store);
    LogPrintf(ok ? "(RegistryStrKey) Write Success!!! %s: %s\n" : "(RegistryStrKey) Write failed!!! %s: %s\n",
              name.constData(), record.valueText.toUtf8().constData());
    if (!ok) record.valueText = kNoSetting;
    return;
  }
  if (stored.isValid()) {
    // A value that is not one text (a hand-edited list, say) is no setting and stays as it is.
    LogPrintf("(RegistryStrKey) Read \"%s\" failed\n", name.constData());
    // Only a read leaves here; a write goes on and replaces the value with the record's text.
    if (reading) return;
  } else {
    LogPrintf("(RegistryStrKey) Read \"%s\" failed\n", name.constData());
  }
  // A missing value is created with the record's text ("-1" when reading).
  store.setValue(key, record.valueText);
  const QByteArray text = record.valueText.toUtf8();
  if (Stored(store)) {
    LogPrintf("(RegistryStrKey) Set %s: %s success\n", name.constData(), text.constData());
  } else {
    LogPrintf("(RegistryStrKey) Set %s: %s failed\n", name.constData(), text.constData());
    record.valueText = kNoSetting;
  }
}

QString ReadProgramSetting(const QString& valueName) {
  RegistryRecord record{ProgramKeyPath(), valueName, {}};
  RegistryStrKey(RegistryMode::Read, record);
  return record.valueText;
}

QString WriteProgramSetting(const QString& valueName, const QString& text) {
  RegistryRecord record{ProgramKeyPath(), valueName, text};
  RegistryStrKey(RegistryMode::Write, record);
  // Gives back the text just written, or kNoSetting if the write was refused or failed.
  return record.valueText;
}

void DeleteProgramSubkey(const QString& subkey) {
  // Without this test an empty name would lead to the empty group, and QSettings::remove with an
  // empty key deletes everything in the store's current group, here its root.
  if (subkey.isEmpty()) return;
  QSettings store = OpenStore();
  store.remove(GroupOf(ProgramKeyPath() + '\\' + subkey));
  store.sync();
}

}  // namespace qo::shell
