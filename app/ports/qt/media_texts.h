#pragma once
// The texts the port settings page shows for its rules' English texts: string-table texts
// where the program has them, else the page's own translations.
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace qo::ports {

QString ShownText(const std::string& text);
QStringList ShownTexts(const std::vector<std::string>& texts);
// The text among `candidates` whose shown form is `shown`; empty when none.
std::string TextOfShown(const QString& shown, const std::vector<std::string>& candidates);
// A string-table text by number.
QString TableText(int id);

}  // namespace qo::ports
