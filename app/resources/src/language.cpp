#include "qo/resources/language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace qo::resources {
namespace {

struct LanguageState {
  std::unique_ptr<QTranslator> translator;
  int index = kLanguageEnglish;
};

LanguageState& State() {
  static LanguageState state;
  return state;
}

}  // namespace

QString TranslationResource(int index) {
  if (index == kLanguageSimplifiedChinese) return QStringLiteral(":/i18n/QoApps-2544-Kd_zh_CN.qm");
  return {};
}

bool InstallLanguage(int index) {
  LanguageState& state = State();
  if (state.translator) {
    QCoreApplication::removeTranslator(state.translator.get());
    state.translator.reset();
  }
  state.index = kLanguageEnglish;
  const QString resource = TranslationResource(index);
  if (resource.isEmpty()) return index == kLanguageEnglish;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(resource)) return false;
  QCoreApplication::installTranslator(translator.get());
  state.translator = std::move(translator);
  state.index = index;
  return true;
}

int InstalledLanguage() { return State().index; }

}  // namespace qo::resources
