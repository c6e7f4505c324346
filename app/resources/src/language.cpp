/*
 * Switches the application's language by installing and removing Qt translators. The one
 * LanguageState owns the active translators and remembers the index. InstallLanguage first falls
 * back to English, then tries the new language, so a failed load leaves English in force.
 */
#include "qo/resources/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace qo::resources {
namespace {

struct LanguageState {
  std::unique_ptr<QTranslator> translator;
  // Qt's own texts (the standard dialog buttons) in the same language.
  std::unique_ptr<QTranslator> qtTranslator;
  int index = kLanguageEnglish;
};

void Remove(std::unique_ptr<QTranslator>& translator) {
  if (!translator) return;
  QCoreApplication::removeTranslator(translator.get());
  translator.reset();
}

LanguageState& State() {
  static LanguageState state;
  return state;
}

}  // namespace

QString TranslationResource(int index) {
  if (index == kLanguageSimplifiedChinese) return QStringLiteral(":/i18n/QoApps-2544-Kd_zh_CN.qm");
  return {};
}

QString QtTranslationFile(int index) {
  if (index != kLanguageSimplifiedChinese) return {};
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
}

bool InstallLanguage(int index) {
  LanguageState& state = State();
  Remove(state.translator);
  Remove(state.qtTranslator);
  state.index = kLanguageEnglish;
  const QString resource = TranslationResource(index);
  // English needs no file and succeeds; an unknown index has no file either and reports failure.
  if (resource.isEmpty()) return index == kLanguageEnglish;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(resource)) return false;
  QCoreApplication::installTranslator(translator.get());
  // installTranslator does not take ownership, so the object must be kept alive here while it is
  // installed.
  state.translator = std::move(translator);
  state.index = index;
  // Without Qt's file the standard buttons stay in English; the program's texts are translated.
  auto qtTranslator = std::make_unique<QTranslator>();
  // A failure here is tolerated and does not change the result.
  if (qtTranslator->load(QtTranslationFile(index))) {
    QCoreApplication::installTranslator(qtTranslator.get());
    state.qtTranslator = std::move(qtTranslator);
  }
  return true;
}

int InstalledLanguage() { return State().index; }

}  // namespace qo::resources
